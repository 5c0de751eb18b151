/*
 * Builds the got-items popup as one node tree and tears it down again. createWithInfo passes its
 * arguments to initWithInfo, which lays out a fixed panel and then picks one of two bodies: a row
 * of pictures and counts from addItemRow, or the message text. The row gets its frames from
 * pictureOf and its numbers from shownCount, which both split the award id the same way. The
 * full-screen touch listener and the panel's button both end in doClose, which delays, removes the
 * node and then calls m_onClose.
 */
#include "kit/CGotTipWidget.h"

#include <algorithm>
#include <cstdio>

#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/PropConfigManager.h"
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

namespace {

constexpr float kPanelWidth = 465.f;
constexpr float kPanelHeight = 280.f;
// Panel-relative height of the item row: pictures are centred on it, counts are placed below it by
// half the tallest picture.
constexpr float kRowY = 115.f;
// Longest list drawn as items; the row is one line with no wrapping or scaling, so longer lists
// fall back to the message.
constexpr size_t kMaxItems = 4;
const Color4B kTextColour(95, 52, 2, 255);

// The last two decimal digits of an award id; the digits before them are the object id. 312 is
// kind 12, object 3.
enum AwardKind { kRole = 10, kSkill = 11, kCurrency = 12, kTool = 13, kVip = 99 };

Label* text(const std::string& s) {
    Label* label = Label::createWithTTF(s, "fonts/gamefont.ttf", 18);
    label->setTextColor(kTextColour);
    return label;
}

// The pattern must take exactly one int. The result is cut to 63 characters, which matters if a
// longer path pattern is added.
std::string formatted(const char* pattern, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

}  // namespace

CGotTipWidget* CGotTipWidget::createWithInfo(const std::string& title, const std::string& message,
                                             const AwardList& awards, std::function<void()> onClose) {
    return initAutoreleasedWith(new CGotTipWidget(), &CGotTipWidget::initWithInfo, title, message, awards,
                                std::move(onClose));
}

// Ids split as kind = id % 100 and object = id / 100, so 212 gives kind 12, object 2 and
// "jinbi_01.png". An empty result is a normal answer, and addItemRow then uses a sprite without a
// frame.
std::string CGotTipWidget::pictureOf(int awardId) {
    const int kind = awardId % 100;
    const int object = awardId / 100;
    switch (kind) {
        case kRole: return formatted("start/roleImg_%d.png", object);
        case kSkill: return formatted("image/skill/%d.png", object);
        case kCurrency:
            if (object == 2) return "jinbi_01.png";
            if (object == 3) return "roleskill/qian_roleskill.png";
            // Every currency object other than 2 and 3 lands here, so 112 shows this picture and
            // so does an object id with no case of its own.
            return "zuanshi_01.png";
        case kTool: {
            const PropConfigManager* props = DataManager::getInstance()->getPropConfigManager();
            // Tool pictures come from configuration; a missing manager or an unknown tool yields
            // "" instead of a null dereference.
            const _prop* prop = props ? props->getPropInfo(object) : nullptr;
            return prop ? prop->icon : std::string();
        }
        case kVip:
            if (object == 1) return "start/vip.png";
            if (object == 2) return "start/svip.png";
            return "";
        default: return "";
    }
}

// Roles, skills and VIP awards show 1 whatever count was passed, so (199, 30) reads "x1" while
// (212, 30) reads "x30". Only the label is affected; the list itself is left as it was.
int CGotTipWidget::shownCount(int awardId, int count) {
    const int kind = awardId % 100;
    return kind == kRole || kind == kSkill || kind == kVip ? 1 : count;
}

bool CGotTipWidget::initWithInfo(const std::string& title, const std::string& message, const AwardList& awards,
                                 std::function<void()> onClose) {
    // Black at alpha 153 of 255, a 60% dim over what lies behind. The base must be initialised
    // before children are added, and a failure here stops the setup.
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    m_onClose = std::move(onClose);

    // Modal: every touch is swallowed, and any touch closes.
    popupkit::swallowAllTouches(this)->onTouchEnded = [this](Touch*, Event*) { doClose(); };

    auto* panel = ui::Layout::create();
    panel->setBackGroundImage("di_01.png", ui::Widget::TextureResType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(kPanelWidth, kPanelHeight));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(Vec2(640.f, 360.f));
    addChild(panel);

    // The button has no image of its own and covers the whole panel, so a touch on the panel
    // reaches touchCB.
    auto* hit = ui::Button::create();
    hit->setScale9Enabled(true);
    hit->setContentSize(Size(kPanelWidth, kPanelHeight));
    hit->setPosition(Vec2(kPanelWidth / 2.f, kPanelHeight / 2.f));
    hit->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) { touchCB(sender, type); });
    panel->addChild(hit);

    Scale9Sprite* inner = Scale9Sprite::createWithSpriteFrameName("di_02.png");
    inner->setContentSize(Size(385.f, 170.f));
    inner->setAnchorPoint(Vec2(0.5f, 0.f));
    inner->setPosition(Vec2(kPanelWidth / 2.f, 30.f));
    panel->addChild(inner);

    Sprite* happy = Sprite::createWithSpriteFrameName("happyTip.png");
    happy->setAnchorPoint(Vec2(0.5f, 0.f));
    happy->setPosition(Vec2(kPanelWidth / 2.f, 215.f));
    panel->addChild(happy);

    // An empty list has nothing to draw and more than kMaxItems would not suit the single row, so
    // both show the message. The title appears only with items and the message only without them:
    // 4 awards show the title, 5 show the message.
    if (!awards.empty() && awards.size() <= kMaxItems) {
        Label* heading = text(title);
        heading->setAnchorPoint(Vec2(0.5f, 0.f));
        heading->setPosition(Vec2(kPanelWidth / 2.f, 155.f));
        panel->addChild(heading);
        addItemRow(panel, awards);
    } else {
        Label* body = text(message);
        body->setAnchorPoint(Vec2(0.5f, 0.f));
        body->setPosition(Vec2(kPanelWidth / 2.f, 125.f));
        panel->addChild(body);
    }

    Label* hint = text("点击任意位置继续操作");
    hint->setAnchorPoint(Vec2(0.5f, 0.f));
    hint->setPosition(Vec2(kPanelWidth / 2.f, 45.f));
    panel->addChild(hint);
    return true;
}

// Works in two passes because the row is centred: the first creates the sprites and labels and
// adds up their widths, the second places them from the resulting left edge. The vectors keep the
// award order, and index i is the same award in both. Repeated ids are not merged.
void CGotTipWidget::addItemRow(Node* panel, const AwardList& awards) {
    std::vector<Sprite*> pictures;
    std::vector<Label*> counts;
    float rowWidth = 0.f;
    float tallest = 0.f;
    for (const auto& [awardId, count] : awards) {
        const std::string frame = pictureOf(awardId);
        Sprite* picture = frame.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(frame);
        Label* label = text(formatted("x%d", shownCount(awardId, count)));
        // Each item takes picture + 5 + count + 10. These gaps must match the steps of x in the
        // second loop, or the row drifts off centre.
        rowWidth += picture->getContentSize().width + 5.f + label->getContentSize().width + 10.f;
        tallest = std::max(tallest, picture->getContentSize().height);
        pictures.push_back(picture);
        counts.push_back(label);
    }
    // Every count sits on the bottom line of the tallest picture.
    const int halfTallest = static_cast<int>(tallest) / 2;
    // The 10 after the last count is part of rowWidth. One item with a picture 60 wide and a count
    // 20 wide gives 95, so x starts at (465 - 95) / 2 = 185 and the count lands at 250.
    float x = (kPanelWidth - rowWidth) / 2.f;
    for (size_t i = 0; i < pictures.size(); ++i) {
        pictures[i]->setAnchorPoint(Vec2(0.f, 0.5f));
        pictures[i]->setPosition(Vec2(x, kRowY));
        panel->addChild(pictures[i]);
        x += pictures[i]->getContentSize().width + 5.f;
        counts[i]->setAnchorPoint(Vec2(0.f, 0.f));
        // The half height is a whole number: a tallest picture of 81 gives 40, so the counts stand
        // at 115 - 40 = 75.
        counts[i]->setPosition(Vec2(x, kRowY - static_cast<float>(halfTallest)));
        panel->addChild(counts[i]);
        x += counts[i]->getContentSize().width + 10.f;
    }
}

// Began, moved and cancelled events are ignored, so a press that is cancelled leaves the popup
// open.
void CGotTipWidget::touchCB(Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::ENDED) doClose();
}

// May be called again during the delay: the sound replays and another sequence is queued, but the
// first one to finish removes the node.
void CGotTipWidget::doClose() {
    Util::playSound("sound/key");
    // Removal stops this sequence and any later one, so onClose runs once.
    runAction(Sequence::create(DelayTime::create(0.2f), Hide::create(), CallFunc::create([this] {
                                   if (!getParent()) return;
                                   // Copied to a local so the call below does not read a member of
                                   // a node that has just been removed. The popup leaves its
                                   // parent first, so the callback already runs without it on
                                   // screen.
                                   std::function<void()> onClose = m_onClose;
                                   const RefPtr<CGotTipWidget> keep(this);  // alive until the callback returns
                                   removeFromParentAndCleanup(true);
                                   if (onClose) onClose();
                               })));
}
