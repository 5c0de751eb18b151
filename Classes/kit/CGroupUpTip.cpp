/*
 * Shows the promotion tip: init plays the level-up sound, builds the panel and reads the player's
 * group once to choose the badge. Touches outside and on the panel both lead to doClose, which
 * plays the key sound, opens a pending pay offer and removes the tip after 0.2 s. The pending
 * offer is carried by the static SnShowPay, shared by all instances, so it has to be set before
 * the tip is closed.
 */
#include "kit/CGroupUpTip.h"

#include <string>

#include "kit/PopupKit.h"
#include "kit/TipLayer.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;
using engine::ui::Widget;

namespace {

const Color3B kTextColour(95, 52, 2);
constexpr const char* kFont = "fonts/gamefont.ttf";

// With this anchor x is the child's centre and y its bottom edge. The callers pass 240, half the
// panel's width of 480.
void placeBottomMiddle(Node* parent, Node* child, float x, float y) {
    child->setAnchorPoint(Vec2(0.5f, 0.f));
    child->setPosition(Vec2(x, y));
    parent->addChild(child);
}

Label* tipText(const std::string& text) {
    Label* label = Label::createWithTTF(text, kFont, 18);
    label->setTextColor(Color4B(kTextColour.r, kTextColour.g, kTextColour.b, 255));
    return label;
}

}  // namespace

int CGroupUpTip::SnShowPay = 0;

CGroupUpTip* CGroupUpTip::create() { return createAutoreleased<CGroupUpTip>(); }

// The touch listener's callback captures a raw this, so listeners registered for this node must
// not outlive it.
CGroupUpTip::~CGroupUpTip() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CGroupUpTip::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    popupkit::swallowAllTouches(this)->onTouchEnded = [this](Touch*, Event*) { doClose(); };
    // Tied to creation, not to being added to a scene: a tip that is created early is heard early.
    Util::playSound("sound/levelup");

    auto* panel = ui::Layout::create();
    panel->setBackGroundImage("di_01.png", Widget::TextureResType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(480.f, 310.f));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(Vec2(640.f, 360.f));
    addChild(panel);

    // An invisible hit area over the whole panel.
    auto* button = ui::Button::create();
    button->setScale9Enabled(true);
    button->setContentSize(panel->getContentSize());
    button->setPosition(Vec2(240.f, 155.f));
    button->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { touchBt(sender, type); });
    panel->addChild(button);

    Scale9Sprite* inner = Scale9Sprite::createWithSpriteFrameName("di_02.png");
    inner->setContentSize(Size(385.f, 200.f));
    placeBottomMiddle(panel, inner, 240.f, 30.f);
    placeBottomMiddle(panel, Sprite::createWithSpriteFrameName("happyTip.png"), 240.f, 245.f);
    placeBottomMiddle(panel, tipText("晋级为"), 240.f, 185.f);

    const UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    // Groups count from 10 and badge files from 01: group 10 gives "signin/01.png", group 13 gives
    // "signin/04.png". Without a profile, group 10 is assumed, so a valid frame name is still
    // built.
    const int badge = (user ? user->getGroup() : 10) - 9;
    placeBottomMiddle(panel, Sprite::createWithSpriteFrameName("signin/0" + std::to_string(badge) + ".png"), 240.f,
                      115.f);
    placeBottomMiddle(panel, tipText("点击任意位置继续操作"), 240.f, 45.f);
    return true;
}

// Acts on the release only; the other touch phases would close the tip too early or more than
// once.
void CGroupUpTip::touchBt(Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) doClose();
}

void CGroupUpTip::doClose() {
    Util::playSound("sound/key");
    // The flag is cleared before the offer opens, so a second touch within the 0.2 s delay does
    // not open it again. The offer opens at once, while this tip is still on screen.
    if (SnShowPay == 1) {
        SnShowPay = 0;
        tiplayer::openPayOffer();
    }
    runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(), nullptr));
}
