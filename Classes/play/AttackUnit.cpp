#include "play/AttackUnit.h"

using namespace engine;

AttackUnit* AttackUnit::create(CollisionBox* target, int type, bool big, bool homing) {
    auto* shot = new AttackUnit();
    if (shot->init(target, type, big, homing)) {
        shot->autorelease();
        return shot;
    }
    delete shot;
    return nullptr;
}

AttackUnit::~AttackUnit() {
    if (m_target) m_target->release();
    if (m_effect) m_effect->release();
}

bool AttackUnit::init(CollisionBox* target, int type, bool big, bool homing) {
    if (!CollisionBox::init()) return false;
    m_target = target;
    if (m_target) m_target->retain();
    m_type = type;
    m_big = big;
    m_homing = homing;
    setWidth(kWidth);
    setHeight(kHeight);
    return true;
}

void AttackUnit::setEffect(Node* effect) {
    if (effect) effect->retain();
    if (m_effect) m_effect->release();
    m_effect = effect;
}
