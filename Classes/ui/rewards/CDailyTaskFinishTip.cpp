/*
 * Shows a fixed gift on the shared reward panel and pays it on the first tap. init sets the
 * amounts and passes grantAndClose to the panel as its callback. grantAndClose pays the stored
 * amounts once and schedules the removal, so nothing is credited until the player taps.
 */
#include "ui/rewards/CDailyTaskFinishTip.h"

#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Layout.h"
#include "ui/rewards/RewardPanel.h"

using namespace engine;

CDailyTaskFinishTip* CDailyTaskFinishTip::create() { return engine::createAutoreleased<CDailyTaskFinishTip>(); }

CDailyTaskFinishTip::~CDailyTaskFinishTip() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CDailyTaskFinishTip::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    engine::ui::Layout* panel = RewardPanel::build(this, [this] { grantAndClose(); });
    RewardPanel::caption(panel, "每日任务完成奖励", 24, Vec2(232.5f, 215));
    m_coins = 0;
    m_diamonds = 10;
    // The panel shows a single item, and coins would take precedence. With 0 coins and 10 diamonds
    // set above, the diamond branch runs.
    if (m_coins > 0) RewardPanel::singleItem(panel, "jinbi_01.png", m_coins);
    else RewardPanel::singleItem(panel, "zuanshi_01.png", m_diamonds);
    RewardPanel::caption(panel, "点击任意位置继续操作", 18, Vec2(232.5f, 45));
    return true;
}

void CDailyTaskFinishTip::grantAndClose() {
    Util::playSound("sound/key");
    // Stands after the sound, so a repeated tap during the 0.2 s before removal still clicks but
    // pays nothing more.
    if (m_granted) return;
    m_granted = true;
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    if (m_coins > 0) user->addCoin(m_coins, true, false);
    if (m_diamonds > 0) user->addDiamond(m_diamonds, true, false);
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
