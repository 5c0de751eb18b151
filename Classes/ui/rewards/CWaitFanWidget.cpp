/*
 * Adds the countdown and the recovery button to the common look of CFanDialog. One handler serves
 * the buttons, and the tag of the sender decides whether the purchase popup opens before this one
 * closes. The countdown keeps no time of its own: every 0.2 s updataView works it out from the
 * static times in CFantuanLayout.
 */
#include "ui/rewards/CWaitFanWidget.h"

#include "kit/PopupKit.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "ui/rewards/CBuyFan.h"
#include "ui/rewards/CFantuanLayout.h"

using namespace engine;

CWaitFanWidget* CWaitFanWidget::create() { return createAutoreleased<CWaitFanWidget>(); }

bool CWaitFanWidget::init() {
    // The same handler goes to initLook and to the action button, so both lead to touchBt.
    const Handler handler = [this](Ref* sender, ui::Widget::TouchEventType type) { touchBt(sender, type); };
    if (!initLook(handler)) return false;

    addFrameText("离恢复体力还有", Vec2(80.f, 65.f), Vec2(0.f, 0.5f));
    Sprite* plate = Sprite::createWithSpriteFrameName("start/daojishi_01.png");
    plate->setAnchorPoint(Vec2(0.f, 0.5f));
    plate->setPosition(265.f, 65.f);
    getFrame()->addChild(plate);
    m_timeLabel = popupkit::makeText("", 24);
    m_timeLabel->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(m_timeLabel);

    addIconAndHeadline("正在努力修复体力");
    addActionButton("start/lijihuifu_01.png", "start/lijihuifu_02.png", handler);

    // Fills the label at once; otherwise it would stay blank until the first scheduled call.
    updataView(0.f);
    schedule([this](float dt) { updataView(dt); }, 0.2f, "updataView");
    return true;
}

void CWaitFanWidget::updataView(float) {
    const int elapsed = CFantuanLayout::sCur_STime - CFantuanLayout::sCilcle_STime;
    // With a cycle of 300 s, 130 s elapsed leaves 170. At exactly 300 the remainder is 0 and a
    // full 300 is shown, so the countdown goes from 1 back to the full cycle without showing 0.
    const int left = CFantuanLayout::kCycleSeconds - elapsed % CFantuanLayout::kCycleSeconds;
    m_timeLabel->setString(popupkit::countdownText(left));
}

void CWaitFanWidget::touchBt(Ref* sender, ui::Widget::TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    auto* node = dynamic_cast<Node*>(sender);
    if (node && node->getTag() == kActionTag) {
        // The purchase popup joins the running scene, because this popup is about to close.
        if (Scene* running = Director::getInstance()->getRunningScene())
            if (CBuyFan* buy = CBuyFan::create()) running->addChild(buy);
    }
    popupkit::closeSoon(this);
}
