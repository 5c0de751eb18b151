/*
 * Supplies the shared pieces of the reward tips as functions that keep no state. A tip calls build
 * first, since the other functions add their nodes to the panel it returns, in that panel's 465 x
 * 280 coordinates. Reward pictures then go in through itemLine for a group or singleItem for one.
 */
#include "ui/rewards/RewardPanel.h"

#include "kit/PopupKit.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/draw/Label.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using TexType = engine::ui::Widget::TextureResType;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

Label* brown(const std::string& text, float size) {
    Label* l = Label::createWithTTF(text, "fonts/gamefont.ttf", size);
    l->setTextColor(Color4B(95, 52, 2, 255));
    return l;
}

}  // namespace

// Both touch paths hold their own copy of onTap, and it runs on every tap, so a caller that must
// act only once has to guard against repeats itself.
Layout* RewardPanel::build(LayerColor* tip, std::function<void()> onTap) {
    popupkit::swallowAllTouches(tip)->onTouchEnded = [onTap](Touch*, Event*) { onTap(); };

    Layout* panel = Layout::create();
    panel->setBackGroundImage("di_01.png", TexType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(465, 280));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(Vec2(640, 360));
    tip->addChild(panel);
    // A button without a picture covers the whole panel and handles taps on it; the layer's
    // listener above handles those beside it.
    Button* hit = Button::create();
    hit->setScale9Enabled(true);
    hit->setContentSize(Size(465, 280));
    hit->setPosition(Vec2(232.5f, 140));
    hit->setTouchEnabled(true);
    hit->addTouchEventListener([onTap](Ref*, TouchType t) {
        if (t == TouchType::ENDED) onTap();
    });
    panel->addChild(hit);
    Scale9Sprite* inner = Scale9Sprite::createWithSpriteFrameName("di_02.png");
    inner->setContentSize(Size(385, 170));
    inner->setAnchorPoint(Vec2(0.5f, 0));
    inner->setPosition(Vec2(232.5f, 30));
    panel->addChild(inner);
    return panel;
}

Label* RewardPanel::caption(Layout* panel, const std::string& text, float size, const Vec2& at) {
    Label* l = brown(text, size);
    l->setAnchorPoint(Vec2(0.5f, 0));
    l->setPosition(at);
    panel->addChild(l);
    return l;
}

void RewardPanel::prizeTexts(Layout* panel) {
    Sprite* happy = Sprite::createWithSpriteFrameName("happyTip.png");
    happy->setAnchorPoint(Vec2(0.5f, 0));
    happy->setPosition(Vec2(232.5f, 215));
    panel->addChild(happy);
    caption(panel, "获得以下奖品", 18, Vec2(232.5f, 155));
    caption(panel, "点击任意位置继续操作", 18, Vec2(232.5f, 45));
}

// Works in two passes, because the starting x depends on the total width, which is known only once
// every picture and label has been made. An empty list adds nothing.
void RewardPanel::itemLine(Layout* panel, const std::vector<std::pair<std::string, int>>& items) {
    std::vector<std::pair<Sprite*, Label*>> nodes;
    float total = 0.f;
    for (const auto& [picture, count] : items) {
        Sprite* icon = Sprite::createWithSpriteFrameName(picture);
        Label* label = brown("x" + std::to_string(count), 18);
        icon->setAnchorPoint(Vec2(0, 0));
        label->setAnchorPoint(Vec2(0, 0));
        // Each pair takes its two widths plus 5 between them and 10 after. A 40-wide picture with
        // a 20-wide count takes 75.
        total += icon->getContentSize().width + 5 + label->getContentSize().width + 10;
        nodes.emplace_back(icon, label);
    }
    // Two such pairs make 150 and start at 157.5, with the second picture at 232.5. The total
    // includes the 10 after the last pair.
    float x = (465 - total) / 2;
    for (auto& [icon, label] : nodes) {
        icon->setPosition(Vec2(x, 75));
        panel->addChild(icon);
        x += icon->getContentSize().width + 5;
        label->setPosition(Vec2(x, 75));
        panel->addChild(label);
        x += label->getContentSize().width + 10;
    }
}

void RewardPanel::singleItem(Layout* panel, const std::string& picture, int count) {
    Sprite* icon = Sprite::createWithSpriteFrameName(picture);
    Label* label = brown("x" + std::to_string(count), 18);
    icon->setAnchorPoint(Vec2(0, 0));
    label->setAnchorPoint(Vec2(0, 0));
    // Each width is cut to whole pixels before adding: 100.6 and 24.9 give 124.
    const int total = static_cast<int>(icon->getContentSize().width) + static_cast<int>(label->getContentSize().width);
    // With that total and the gap of 35 the picture starts at (465 - 159) / 2 = 153; integer
    // division drops any half.
    const int x = (465 - total - 35) / 2;
    icon->setPosition(Vec2(static_cast<float>(x), 95));
    label->setPosition(Vec2(x + icon->getContentSize().width + 35, 115));
    panel->addChild(icon);
    panel->addChild(label);
}
