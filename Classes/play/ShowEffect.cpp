/*
 * Runs an effect's life: init() or restartNode() schedules the update, which polls isOver(),
 * detaches a finished effect and returns a pooled one to the pool.
 */
#include "play/ShowEffect.h"

#include "play/EffectPool.h"

bool ShowEffect::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void ShowEffect::update(float dt) {
    Node::update(dt);
    if (!isOver()) return;
    removeFromParent();
    if (m_pooled)
        if (EffectPool* pool = EffectPool::getInstance()) pool->giveBack(this);
}

void ShowEffect::restartNode() {
    setPosition(0.f, 0.f);
    setScale(1.f);
    setRotation(0.f);
    setVisible(true);
    scheduleUpdate();
}
