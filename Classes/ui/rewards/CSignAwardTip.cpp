/*
 * Works out the sign-in reward for the current day, shows it, and pays it on the first tap before
 * opening the next popup. init takes the day from CSignInWidget::m_accDay, so that must be set
 * before the tip is created. It looks up the row, adds the VIP bonus and keeps the totals in
 * members. The panel's callback and touchBt both end in btCallBack, where one flag guards the
 * payment and the step that follows.
 */
#include "ui/rewards/CSignAwardTip.h"

#include <string>

#include "bus/CUiManage.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/SignInConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "kit/CChangeName.h"
#include "ui/rewards/CSignInWidget.h"
#include "ui/rewards/RewardPanel.h"

using namespace engine;
using engine::ui::Layout;
using TexType = engine::ui::Widget::TextureResType;

namespace {

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

// The sign-in bonus of the player's best VIP kind, in percent.
float vipBonus() {
    // The VIP value is a set of bits and bit 2 is tested first: a value of 3 uses the bonus of
    // kind 2 alone, and the two are not added up. With neither bit set, or no entry for the kind,
    // the bonus is 0.
    const AHashConfigManager* hash = DataManager::getInstance()->getAHashConfigManager();
    const int vip = user()->getVip();
    const VipInfo* info = (vip & 2) ? hash->getVipInfo(2) : (vip & 1) ? hash->getVipInfo(1) : nullptr;
    return info ? static_cast<float>(info->signInBonus) : 0.f;
}

}  // namespace

CSignAwardTip* CSignAwardTip::create() { return initAutoreleased(new CSignAwardTip()); }

CSignAwardTip::~CSignAwardTip() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CSignAwardTip::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    Layout* panel = RewardPanel::build(this, [this] { btCallBack(); });
    RewardPanel::caption(panel, "每日登陆奖励", 24, Vec2(232.5f, 215));

    const auto& rows = DataManager::getInstance()->getSignInConfigManager()->getSignInInfos();
    const int day = CSignInWidget::m_accDay;
    // The day is an index from 0. One outside the table leaves both amounts at 0, and btCallBack
    // then pays nothing but still moves on.
    if (day >= 0 && day < static_cast<int>(rows.size())) {
        m_coins = rows[day].AwardCoin;
        m_diamonds = rows[day].AwardDiamond;
    }
    const float p = vipBonus();
    // The bonus is cut to whole units before it is added: 150 coins at 20 percent become 180, and
    // 15 diamonds at 10 percent gain 1.5, cut to 1, and become 16.
    m_coins += static_cast<int>(static_cast<float>(m_coins) * p / 100.f);
    m_diamonds += static_cast<int>(static_cast<float>(m_diamonds) * p / 100.f);
    // The panel has room for one item, so coins take precedence; the diamonds show when there are
    // no coins.
    if (m_coins > 0) RewardPanel::singleItem(panel, "jinbi_01.png", m_coins);
    else RewardPanel::singleItem(panel, "zuanshi_01.png", m_diamonds);
    RewardPanel::caption(panel, "点击任意位置继续操作", 18, Vec2(232.5f, 45));
    return true;
}

void CSignAwardTip::touchBt(Ref*, TouchType type) {
    if (type == TouchType::ENDED) btCallBack();
}

void CSignAwardTip::btCallBack() {
    if (m_granted) return;
    // Set before paying, as the tip takes another 0.2 s to go and a second tap must neither pay
    // again nor open another popup.
    m_granted = true;
    Util::playSound("sound/key");
    if (m_coins > 0) user()->addCoin(m_coins, true, false);
    if (m_diamonds > 0) user()->addDiamond(m_diamonds, true, false);
    if (user()->getGuideStep() > 3) {
        CUiManage::getInstance()->show(UI_POPUP_DAILY_RANK);
    } else if (CChangeName* dialog = CChangeName::create()) {
        if (Scene* running = engine::Director::getInstance()->getRunningScene()) {
            // Added to the scene so that the dialog stays when this tip is removed; it grows from
            // half to full size in 0.2 s.
            running->addChild(dialog);
            dialog->setScale(0.5f);
            dialog->runAction(ScaleTo::create(0.2f, 1.0f));
        }
    }
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
