/*
 * Builds the nodes dialogs are put together from and holds a few rules their screens share: how a
 * tab press is judged, how wide content shrinks and how a countdown is written. Nothing is
 * remembered between calls. The make functions return a node for the caller to add, whereas
 * addTabPage attaches its page itself and switchTab updates the caller's own pointer to the chosen
 * box.
 */
#include "kit/PopupKit.h"

#include <cstdio>

#include "engine/ui/Layout.h"

#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/Node.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

using namespace engine;

namespace popupkit {

EventListenerTouchOneByOne* swallowAllTouches(Node* owner) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Swallowing works on claimed touches only, so this has to return true for every one.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

void closeSoon(Node* node) { node->runAction(Sequence::create(DelayTime::create(kCloseDelay), RemoveSelf::create())); }

Label* makeText(const std::string& text, float size, const Color3B& colour) {
    Label* label = Label::createWithTTF(text, kFont, size);
    label->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    return label;
}

ui::Button* makeButton(const std::string& normal, const std::string& pressed) {
    return ui::Button::create(normal, pressed, "", ui::Widget::TextureResType::PLIST);
}

Scale9Sprite* makePlate(const std::string& frame, const Size& size) {
    Scale9Sprite* plate = Scale9Sprite::createWithSpriteFrameName(frame);
    plate->setContentSize(size);
    return plate;
}

ui::Layout* makePlateLayout(const std::string& frame, const Size& size) {
    ui::Layout* layout = ui::Layout::create();
    layout->setBackGroundImage(frame, ui::Widget::TextureResType::PLIST);
    layout->setBackGroundImageScale9Enabled(true);
    layout->setContentSize(size);
    return layout;
}

ui::Layout* addTabPage(Node* frame, const Size& size, bool shown) {
    ui::Layout* page = ui::Layout::create();
    page->setContentSize(size);
    page->setPosition(Vec2(15, 15));
    page->setVisible(shown);
    frame->addChild(page);
    return page;
}

Node* placed(Node* node, const Vec2& anchor, const Vec2& at) {
    node->setAnchorPoint(anchor);
    node->setPosition(at);
    return node;
}

void fitWidth(Node* node, float room) {
    const float width = node->getContentSize().width;
    // A width of 300 in a room of 150 gives scale 0.5. A room of zero or less gives 1, not a
    // vanished or mirrored node. The scale is set outright, so repeated calls do not add up, but
    // any scale set earlier is lost.
    node->setScale(width > room && room > 0.f ? room / width : 1.f);
}

bool switchTab(ui::CheckBox* touched, ui::CheckBox*& chosen) {
    if (!touched) return false;
    if (touched == chosen) {
        // The press has just cleared this box; flipping it again restores the selection.
        touched->setSelected(!touched->isSelected());
        return false;
    }
    Util::playSound("sound/key");
    // The pointer may still be null, before a first tab was chosen.
    if (chosen) chosen->setSelected(false);
    // Writes through the reference, so the next press is compared with this box.
    chosen = touched;
    return true;
}

std::string countdownText(int left) {
    const int minutes = left / 60;
    const int seconds = left - 60 * minutes;
    // The zeros are part of the format: 65 gives "01:05", 59 gives "00:59", 600 gives "10:00" and
    // 754 gives "12:34". The %2d parts only meet values of 10 or more here, so they add no blank.
    const char* format = left < 600 ? (seconds <= 9 ? "0%d:0%d" : "0%d:%2d") : (seconds <= 9 ? "%2d:0%d" : "%2d:%2d");
    char text[64];
    std::snprintf(text, sizeof text, format, minutes, seconds);
    return text;
}

}  // namespace popupkit
