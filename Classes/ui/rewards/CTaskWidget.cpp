/*
 * Wraps a CTaskView in a dimmed layer that keeps touches from what lies below and adds a close
 * button to it. Closing sends the refresh message first and removes the layer 0.2 s later, so the
 * receiver is told while the dialog still exists.
 */
#include "ui/rewards/CTaskWidget.h"

#include "kit/PopupKit.h"
#include "bus/CUiManage.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "ui/rewards/CTaskView.h"

using namespace engine;
using engine::ui::Button;
using TexType = engine::ui::Widget::TextureResType;

CTaskWidget* CTaskWidget::create() { return engine::createAutoreleased<CTaskWidget>(); }

// The touch listener set up in init is tied to this layer and is taken off with it.
CTaskWidget::~CTaskWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CTaskWidget::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    popupkit::swallowAllTouches(this);

    m_view = CTaskView::create();
    m_view->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_view->setPosition(Vec2(640, 360));
    addChild(m_view);
    m_close = Button::create("guanbi_01.png", "guanbi_02.png", "", TexType::PLIST);
    const Size view = m_view->getContentSize(), button = m_close->getContentSize();
    // The button is a child of the view, so this is in the view's coordinates: a 60 x 60 button in
    // the 542 x 460 view is centred at (502, 420), 10 from the top and right edges.
    m_close->setPosition(Vec2(view.width - button.width / 2 - 10, view.height - button.height / 2 - 10));
    m_close->setTouchEnabled(true);
    m_close->addTouchEventListener([this](Ref* s, TouchType t) { touchClose(s, t); });
    m_view->addChild(m_close);
    return true;
}

void CTaskWidget::touchClose(Ref*, TouchType type) {
    // m_closing lets the message go out once, even if the button is tapped again before the layer
    // is gone.
    if (type != TouchType::ENDED || m_closing) return;
    m_closing = true;
    Util::playSound("sound/key");
    // The message data lives on the stack, so a receiver may not keep the pointer after this
    // function returns.
    MSGDATA data(MSGDATA_TASK_CLOSED, nullptr);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &data);
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
