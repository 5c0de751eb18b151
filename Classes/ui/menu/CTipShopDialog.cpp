#include "ui/menu/CTipShopDialog.h"

#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"

using namespace engine;

CTipShopDialog* CTipShopDialog::create(int code) {
    auto* dialog = new CTipShopDialog();
    if (dialog->initWithCode(code)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

CTipShopDialog::~CTipShopDialog() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CTipShopDialog::initWithCode(int code) {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    m_code = code;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { runAction(RemoveSelf::create()); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
