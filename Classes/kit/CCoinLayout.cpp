/*
 * Shows the coin and diamond balances as two counters and keeps them current by polling the
 * profile. buildCounter() makes the nodes without laying out their contents; updateTicketNode2()
 * reads the balance and, only when it differs from the number last shown, sets the text and lays
 * everything out. A timer calls it twice a second through updateView() and refrush(), so a changed
 * balance needs no notification. The coin counter's place depends on the diamond counter's width.
 */
#include "kit/CCoinLayout.h"

#include <algorithm>
#include <string>

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "kit/PopupKit.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;
using engine::ui::Widget;

namespace {

constexpr float kCounterHeight = 65.f;
constexpr float kMiddle = 32.5f;
const Vec2 kRightEdge(1250.f, 654.f);
// The gap between the two counters.
constexpr float kCounterGap = 30.f;
// Kept between the value and the icon or the plus button.
constexpr float kValueMargin = 3.f;
constexpr int kShopTabDiamond = 1;
constexpr int kShopTabCoin = 2;

}  // namespace

CCoinLayout* CCoinLayout::create(bool withCounters) { return createAutoreleased<CCoinLayout>(withCounters); }

// The timer's callback holds this, so it must not outlive the layer.
CCoinLayout::~CCoinLayout() { unscheduleAllCallbacks(); }

bool CCoinLayout::init(bool withCounters) {
    if (!Layer::init()) return false;
    // No balance has been shown yet: -1 lets a first value of 0 past the equality test, so it
    // still gets its text and layout.
    m_shownCoin = m_shownDiamond = -1;
    if (withCounters) {
        m_coinCounter = buildCounter(TAG_COIN, "jinbi_01.png");
        m_coinPlus = static_cast<ui::Button*>(m_coinCounter->getChildByTag(TAG_PLUS));
        updateTicketNode2(m_coinCounter);
        addChild(m_coinCounter, 0, TAG_COIN);
        // Comes after the coin counter is added, because laying out the diamonds looks that
        // counter up by tag and moves it to its place.
        m_diamondCounter = buildCounter(TAG_DIAMOND, "zuanshi_01.png");
        m_diamondPlus = static_cast<ui::Button*>(m_diamondCounter->getChildByTag(TAG_PLUS));
        updateTicketNode2(m_diamondCounter);
        addChild(m_diamondCounter, 0, TAG_DIAMOND);
    }
    schedule([this](float dt) { updateView(dt); }, 0.5f, "CCoinLayout::updateView");
    return true;
}

ui::Layout* CCoinLayout::buildCounter(int tag, const char* icon) {
    auto* counter = ui::Layout::create();
    counter->setTag(tag);
    // Anchored at the right edge, so a wider counter grows to the left.
    counter->setAnchorPoint(Vec2(1.f, 0.f));
    counter->setPosition(kRightEdge);
    counter->addChild(Sprite::createWithSpriteFrameName(icon), 0, TAG_ICON);
    Label* value = Label::createWithTTF("", "fonts/gamefont.ttf", 30);
    value->setTextColor(Color4B(244, 238, 210, 255));
    value->setAnchorPoint(Vec2(0.5f, 0.5f));
    counter->addChild(value, 0, TAG_VALUE);
    auto* plus = ui::Button::create("start/jia_01.png", "start/jia_02.png", "", Widget::TextureResType::PLIST);
    plus->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { touchShop(sender, type); });
    counter->addChild(plus, 0, TAG_PLUS);
    counter->addChild(Scale9Sprite::createWithSpriteFrameName("shuzidi_01.png"), -1, TAG_FRAME);
    return counter;
}

void CCoinLayout::updateView(float) { refrush(3); }

// The value 2 stands for coins and 1 for diamonds, so 3 refreshes both. In a layer built without
// counters the lookups find nothing and the calls return at once.
void CCoinLayout::refrush(int flags) {
    if (flags & 2) updateTicketNode2(getChildByTag(TAG_COIN));
    if (flags & 1) updateTicketNode2(getChildByTag(TAG_DIAMOND));
}

void CCoinLayout::updateTicketNode2(Node* counter) {
    if (!counter) return;
    const UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    const bool diamonds = counter->getTag() == TAG_DIAMOND;
    const int value = user ? (diamonds ? user->getDiamond() : user->getCoin()) : 0;
    int& shown = diamonds ? m_shownDiamond : m_shownCoin;
    if (value == shown) return;
    shown = value;
    ++m_redraws;

    Node* icon = counter->getChildByTag(TAG_ICON);
    auto* label = static_cast<Label*>(counter->getChildByTag(TAG_VALUE));
    Node* plus = counter->getChildByTag(TAG_PLUS);
    Node* frame = counter->getChildByTag(TAG_FRAME);
    label->setString(std::to_string(value));
    const float iconWidth = icon->getContentSize().width;
    const float plusWidth = plus->getContentSize().width;
    const float natural = 15.f + label->getContentSize().width + iconWidth + plusWidth;
    const float width = natural <= kNarrowWidth ? kNarrowWidth : kWideWidth;
    counter->setContentSize(Size(width, kCounterHeight));
    frame->setContentSize(Size(width - 30.f, 53.f));
    frame->setPosition(Vec2(width / 2.f, kMiddle));
    icon->setPosition(Vec2(iconWidth / 2.f, kMiddle));
    plus->setPosition(Vec2(width - plusWidth / 2.f, kMiddle));
    // Centred, so the wider neighbour limits both halves: at width 240 with an icon of 50 and a
    // button of 40, the text may take 2 * (120 - 50 - 3) = 134.
    label->setPosition(Vec2(width / 2.f, kMiddle));
    // The width stops at 240: a longer value shrinks to the room between the icon and the plus button.
    popupkit::fitWidth(label, 2.f * (width / 2.f - std::max(iconWidth, plusWidth) - kValueMargin));

    // At a diamond width of 240 the coins' right edge lands at 1250 - 240 - 30 = 980. A change of
    // the coin width alone moves nothing else.
    if (diamonds) {
        if (Node* coins = getChildByTag(TAG_COIN)) coins->setPositionX(counter->getPositionX() - width - kCounterGap);
    }
}

void CCoinLayout::touchShop(Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    Util::playSound("sound/key");
    // Only the diamond button is compared; any other sender opens the coin tab.
    const int tab = sender == m_diamondPlus ? kShopTabDiamond : kShopTabCoin;
    CUiManage::getInstance()->show(UI_POPUP_SHOP, UI_OPERATOR_SHOW, &tab);
}
