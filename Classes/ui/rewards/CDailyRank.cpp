/*
 * Shows the league table as a scrolling list and hands over to the award popup when the button is
 * tapped. init builds a fixed frame, fills the list with one row per entry of the profile's rank
 * table, and queues a delayed action that moves the list by the distance scrollFor returns. That
 * distance relies on the row height and margin set in init, and on the rows standing in rank
 * order. touchBt acts once: it hides this popup, shows the next one and then removes itself.
 */
#include "ui/rewards/CDailyRank.h"

#include <string>

#include "kit/PopupKit.h"
#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "kit/CNewListview.h"
#include "kit/LeagueRow.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::CheckBox;
using engine::ui::Layout;
using engine::ui::ScrollView;
using TexType = engine::ui::Widget::TextureResType;

namespace {

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

}  // namespace

CDailyRank* CDailyRank::create() { return initAutoreleased(new CDailyRank()); }

CDailyRank::~CDailyRank() { getEventDispatcher()->removeEventListenersForTarget(this); }

// One row takes 95 units, its height of 90 plus the margin of 5, so these figures must change
// together with the list's margin and row size in init. Rank 3 gives 95 and rank 10 gives 760,
// which leaves one row visible above the player's. Rank 29 or 30 gives 26.7 * 95 = 2536.5. A rank
// of 0 or less gives 0.
float CDailyRank::scrollFor(int rank) {
    float r = static_cast<float>(rank);
    if (r <= 2) return 0.f;
    if (r > 28) r = 28.7f;
    return (r - 2) * (90 + 5);
}

bool CDailyRank::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    popupkit::swallowAllTouches(this);

    Layout* panel = Layout::create();
    panel->setBackGroundImage("kuang_05.png", TexType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(660, 480));
    panel->setAnchorPoint(Vec2(0.5f, 0));
    panel->setPosition(Vec2(640, 105));
    addChild(panel);
    const std::string header = "signin/meirujingsai_02.png";
    // A check box used as a plain heading: all five state pictures are the same, so its look does
    // not change when it is touched.
    CheckBox* head = CheckBox::create(header, header, header, header, header, TexType::PLIST);
    head->setAnchorPoint(Vec2(0, 0));
    head->setPosition(Vec2(25, 480 - 25 - head->getContentSize().height));
    panel->addChild(head, 100);
    Layout* inner = Layout::create();
    inner->setBackGroundImage("kuang_06.png", TexType::PLIST);
    inner->setBackGroundImageScale9Enabled(true);
    // The sizes nest with even borders: 610 plus 25 on each side makes the panel's 660, and the
    // list's 590 x 335 plus 10 on each side makes this 610 x 355.
    inner->setContentSize(Size(610, 355));
    inner->setPosition(Vec2(25, 25));
    panel->addChild(inner);

    m_list = CNewListview::create();
    m_list->setContentSize(Size(590, 335));
    m_list->setBounceEnabled(true);
    m_list->setItemsMargin(5);
    m_list->setPosition(Vec2(10, 10));
    m_list->addEventListener([](Ref*, ScrollView::EventType type) {
        if (type == ScrollView::EventType::SCROLL_TO_TOP || type == ScrollView::EventType::SCROLL_TO_BOTTOM)
            Util::playSound("sound/turn");
    });
    inner->addChild(m_list);
    // Rows are added in table order, which scrollFor takes to be rank order.
    for (const _rankInfo& row : user()->getRankInfo()) m_list->pushBackCustomItem(createLeagueRow(row, Size(590, 90)));

    Sprite* title = Sprite::createWithSpriteFrameName("signin/meirijingsaichengjifabiao_01.png");
    title->setPosition(Vec2(640, 675));
    addChild(title);
    Sprite* badge = Sprite::createWithSpriteFrameName("signin/0" + std::to_string(user()->getGroup() - 9) + ".png");
    badge->setPosition(Vec2(640, 620));
    addChild(badge);
    m_ok = Button::create("signin/quedin_01.png", "signin/quedin_02.png", "", TexType::PLIST);
    m_ok->setPosition(Vec2(640, 50));
    m_ok->setTouchEnabled(true);
    m_ok->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
    addChild(m_ok);

    // The rank read now, when the popup is built.
    const int rank = user()->getRankNum();
    // Copied to a local so that the delayed action captures just the list and the rank. The list
    // is refreshed before it is moved, and a distance of 0 leaves it at the top.
    CNewListview* list = m_list;
    // The popup's own action: it runs only while the popup lives.
    runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([list, rank] {
                                    list->refreshView();
                                    const float dy = scrollFor(rank);
                                    if (dy > 0) list->t_moveChildren(0, dy);
                                })}));
    return true;
}

void CDailyRank::touchBt(Ref*, TouchType type) {
    if (type != TouchType::ENDED || m_done) return;
    // Blocks further taps during the 0.2 s before removal, which would otherwise open the award
    // popup again.
    m_done = true;
    Util::playSound("sound/key");
    setVisible(false);
    CUiManage::getInstance()->show(UI_POPUP_DAILY_AWARD);
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
