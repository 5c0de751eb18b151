#include "play/ShowEffect.h"

bool ShowEffect::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void ShowEffect::update(float dt) {
    Node::update(dt);
    if (isOver()) removeFromParent();
}
