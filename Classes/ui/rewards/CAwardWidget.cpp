/*
 * Shows three eggs that share one handler and opens the prize popup on the first release. touchBt
 * sets m_tapped, hides this layer, adds the prize popup to the running scene and removes the layer
 * 0.2 s later. The prize itself is drawn while CAwardTipWidget is being created, not here.
 */
#include "ui/rewards/CAwardWidget.h"

#include "kit/PopupKit.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "ui/rewards/CAwardTipWidget.h"

using namespace engine;
using engine::ui::Button;
using TexType = engine::ui::Widget::TextureResType;

CAwardWidget* CAwardWidget::create() { return initAutoreleased(new CAwardWidget()); }

CAwardWidget::~CAwardWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CAwardWidget::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    popupkit::swallowAllTouches(this);

    Sprite* board = Sprite::createWithSpriteFrameName("rand/zacaidan_01.png");
    board->setAnchorPoint(Vec2(0, 1));
    board->setPosition(Vec2(379, 416));
    addChild(board);
    const struct {
        const char* picture;
        Vec2 at;
    } eggs[] = {
        {"rand/caidan_01.png", {465, 518}}, {"rand/caidan_02.png", {587, 495}}, {"rand/caidan_03.png", {710, 525}}};
    // The anchor (0, 1) makes each position in the table the egg's upper-left corner.
    for (int i = 0; i < 3; ++i) {
        Button* egg = Button::create(eggs[i].picture, "", "", TexType::PLIST);
        egg->setAnchorPoint(Vec2(0, 1));
        egg->setPosition(eggs[i].at);
        egg->setTouchEnabled(true);
        egg->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
        addChild(egg);
        m_eggs[i] = egg;
    }
    return true;
}

void CAwardWidget::touchBt(Ref*, TouchType type) {
    if (type != TouchType::ENDED || m_tapped) return;
    // Set before anything else happens, so a second release during the 0.2 s wait cannot open
    // another prize popup.
    m_tapped = true;
    Util::playSound("sound/key");
    setVisible(false);
    if (CAwardTipWidget* tip = CAwardTipWidget::create()) {
        if (Scene* running = Director::getInstance()->getRunningScene()) {
            // The prize popup hangs from the scene, because as a child of this layer it would be
            // hidden now and removed with it. It grows from half size to full size in 0.2 s.
            running->addChild(tip);
            tip->setScale(0.5f);
            tip->runAction(ScaleTo::create(0.2f, 1.0f));
        }
    }
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
