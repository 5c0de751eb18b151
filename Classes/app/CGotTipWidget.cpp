/*
 * Builds a dimmed popup from two text lines and closes it on the end of a touch. createWithInfo()
 * hands over an autoreleased popup or null, and initWithInfo() stores the data and registers the
 * touch listener. close() then queues the callback and the removal as one action sequence, so the
 * callback runs while the popup is still in place.
 */
#include "app/CGotTipWidget.h"

#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/draw/Label.h"

using namespace engine;

CGotTipWidget* CGotTipWidget::createWithInfo(const std::string& title, const std::string& caption,
                                             const Awards& awards, std::function<void()> onClose) {
    // The popup joins the autorelease pool only after a successful init, so the failure path still
    // owns it and deletes it directly.
    auto* tip = new CGotTipWidget();
    if (tip->initWithInfo(title, caption, awards, std::move(onClose))) {
        tip->autorelease();
        return tip;
    }
    delete tip;
    return nullptr;
}

CGotTipWidget::~CGotTipWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CGotTipWidget::initWithInfo(const std::string& title, const std::string& caption, const Awards& awards,
                                 std::function<void()> onClose) {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    m_title = title;
    m_caption = caption;
    m_awards = awards;
    m_onClose = std::move(onClose);
    auto* heading = Label::createWithTTF(title, "fonts/gamefont.ttf", 30);
    heading->setPosition(Vec2(640, 420));
    addChild(heading);
    auto* line = Label::createWithTTF(caption, "fonts/gamefont.ttf", 24);
    line->setPosition(Vec2(640, 300));
    addChild(line);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming every touch is what makes onTouchEnded arrive here, and with swallowing on it keeps
    // the touch from listeners behind the popup.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { close(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void CGotTipWidget::close() {
    // The popup can still get touches until the sequence removes it; this flag keeps a second one
    // from running onClose again.
    if (m_closing) return;
    m_closing = true;
    // The action holds its own copy of the callback, so it does not read the popup's members when
    // it runs. An empty callback is skipped.
    auto onClose = m_onClose;
    runAction(Sequence::create({CallFunc::create([onClose] {
                                    if (onClose) onClose();
                                }),
                                RemoveSelf::create()}));
}
