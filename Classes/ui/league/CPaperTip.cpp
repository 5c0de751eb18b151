/*
 * Shows the props in CPaperWidget::Stools and adds them to the player's tools on the first touch.
 * The static vector is read twice, in init for the icons and in grant for the props, so it must be
 * filled before the popup is created and stay unchanged until the touch. Touches arrive from the
 * layer's listener and from a button as large as the frame. Both lead to touchBt, where m_granted
 * lets one through.
 */
#include "ui/league/CPaperTip.h"

#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/PropConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "ui/league/CPaperWidget.h"

using namespace engine;

namespace {

const Size kFrame{465, 280};

Node* bottomCentred(Node* node, const Vec2& at) {
    node->setAnchorPoint(Vec2(0.5f, 0));
    node->setPosition(at);
    return node;
}

}  // namespace

CPaperTip* CPaperTip::create() { return initAutoreleased(new CPaperTip()); }

CPaperTip::~CPaperTip() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CPaperTip::init() {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    // A touch ending anywhere, on the frame or outside it, takes the reward.
    popupkit::swallowAllTouches(this)->onTouchEnded = [this](Touch*, Event*) { touchBt(this, TouchType::ENDED); };

    Scale9Sprite* frame = popupkit::makePlate("di_01.png", kFrame);
    frame->setPosition(Vec2(640, 360));
    addChild(frame);
    m_button = ui::Button::create();
    // The button has no texture to take a size from, so it must stop adapting to its content for
    // the size set next to hold.
    m_button->ignoreContentAdaptWithSize(false);
    m_button->setContentSize(kFrame);
    m_button->setPosition(Vec2(kFrame.width / 2, kFrame.height / 2));
    m_button->setTouchEnabled(true);
    m_button->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
    frame->addChild(m_button);

    frame->addChild(bottomCentred(popupkit::makePlate("di_02.png", Size(385, 170)), Vec2(232.5f, 30)));
    frame->addChild(bottomCentred(Sprite::createWithSpriteFrameName("happyTip.png"), Vec2(232.5f, 215)));
    frame->addChild(bottomCentred(popupkit::makeText("获得以下奖品", 18), Vec2(232.5f, 155)));
    frame->addChild(bottomCentred(popupkit::makeText("点击任意位置继续操作", 18), Vec2(232.5f, 45)));

    const PropConfigManager* props = DataManager::getInstance()->getPropConfigManager();
    std::vector<Sprite*> icons;
    // The icons are measured first, because the row can't be centred until its full width is
    // known. Each counts its width plus 10: three icons 80 wide make 270, so the row starts at
    // (465 - 270) / 2 = 97.5. A prop without config gets no icon and leaves no gap.
    float rowWidth = 0;
    for (int id : CPaperWidget::Stools) {
        const _prop* prop = props->getPropInfo(id);
        if (!prop) continue;
        Sprite* icon = Sprite::createWithSpriteFrameName(prop->icon);
        icons.push_back(icon);
        rowWidth += icon->getContentSize().width + 10;
    }
    float x = (kFrame.width - rowWidth) / 2;
    for (Sprite* icon : icons) {
        icon->setAnchorPoint(Vec2(0, 0));
        icon->setPosition(Vec2(x, 75));
        frame->addChild(icon);
        x += icon->getContentSize().width + 10;
    }
    return true;
}

void CPaperTip::touchBt(Ref*, TouchType type) {
    // Closing takes a moment, and a touch in that time, or the same touch coming in by the other
    // route, must not grant the props again.
    if (!popupkit::isEnded(type) || m_granted) return;
    grant();
}

void CPaperTip::grant() {
    // Set before anything is given out, so any later call of touchBt stops at its check.
    m_granted = true;
    Util::playSound("sound/key");
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    for (int id : CPaperWidget::Stools) user->addGameTool(id, 1, true);
    popupkit::closeSoon(this);
}
