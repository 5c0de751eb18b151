/*
 * Shows a text node that removes itself through an action queued at init.
 */
#include "app/CTxtTipWidget.h"

#include "app/PopupKit.h"
#include "engine/core/Action.h"
#include "engine/draw/Label.h"

using namespace engine;

CTxtTipWidget* CTxtTipWidget::createWithStr(const std::string& text, const Vec2& position) {
    auto* tip = new CTxtTipWidget();
    if (tip->initWithStr(text, position)) {
        tip->autorelease();
        return tip;
    }
    delete tip;
    return nullptr;
}

bool CTxtTipWidget::initWithStr(const std::string& text, const Vec2& position) {
    if (!Node::init()) return false;
    m_text = text;
    setPosition(position);
    addChild(Label::createWithTTF(text, popupkit::kFont, 24));
    // The 3.2 s count only while the node is running in a scene, so the wait starts once the
    // caller has added it.
    runAction(Sequence::create(DelayTime::create(3.2f), RemoveSelf::create()));
    return true;
}
