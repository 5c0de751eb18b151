/*
 * Moves a shot each frame, either re-aimed at its target or along the velocity it was given. A
 * homing shot keeps m_speed as its length and gets its velocity anew from the angle, while a
 * straight one uses m_speedX and m_speedY as set. Angles grow clockwise but y grows upwards, so y
 * changes sign in the conversions.
 */
#include "play/AttackUnit.h"

#include <cmath>

#include "play/ShowEffect.h"
#include "play/ShowEffectSpine.h"

using namespace engine;

AttackUnit* AttackUnit::create(CollisionBox* target, int type, bool big, bool homing) {
    return createAutoreleased<AttackUnit>(target, type, big, homing);
}

AttackUnit::~AttackUnit() {
    // The trail is the world's child: it stops emitting and goes once its
    // particles have died out.
    if (auto* trail = dynamic_cast<ShowEffect*>(m_trail.get())) trail->stop();
}

bool AttackUnit::init(CollisionBox* target, int type, bool big, bool homing) {
    if (!CollisionBox::init()) return false;
    m_type = type;
    m_homing = homing;
    m_target = target;
    setWidth(kWidth);
    setHeight(kHeight);
    const char* json = big ? "spine/effect/ColdBig.json" : "spine/effect/Cold.json";
    const char* atlas = big ? "spine/effect/ColdBig.atlas" : "spine/effect/Cold.atlas";
    m_animation = ShowEffectSpine::create(json, atlas, "animation", true);
    if (m_animation) {
        m_animation->setPosition(Vec2(0.f, 8.f));
        addChild(m_animation.get());
    }
    scheduleUpdate();
    return true;
}

// Infinity must be caught first, since taking 360 from it changes nothing and the loop would not
// end. Examples: -45 gives 315, 720 gives 0.
float AttackUnit::normaliseDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.f;
    while (degrees < 0.f) degrees += 360.f;
    while (degrees >= 360.f) degrees -= 360.f;
    return degrees;
}

void AttackUnit::setSpeedX(float speedX) {
    m_speedX = speedX;
    m_speed = speedX;
}

void AttackUnit::adjustAngle() {
    // With speedX and speedY both 100 the quotient is about -45, which becomes about 315: up and
    // to the right.
    m_angle = normaliseDegrees(std::atan2(-m_speedY, m_speedX) / kRadiansPerDegree);
    if (m_animation) m_animation->setRotation(m_angle);
}

void AttackUnit::setEffect(Node* effect) { m_trail = effect; }

void AttackUnit::update(float dt) {
    CollisionBox* target = m_target.get();
    // Once the target is dead this block is skipped and the shot flies on with its last velocity.
    if (m_homing && target && !target->getDie()) {
        const float dx = target->getPositionX() - getPositionX();
        const float dy = target->getCenterY() - getCenterY();
        m_angle = normaliseDegrees(std::atan2(-dy, dx) / kRadiansPerDegree);
        if (m_animation) m_animation->setRotation(m_angle);
        const float radians = m_angle * kRadiansPerDegree;
        m_speedX = m_speed * std::cos(radians);
        m_speedY = -m_speed * std::sin(radians);
    }
    setPosition(Vec2(getPositionX() + m_speedX * dt, getPositionY() + m_speedY * dt));
    // Done after the move, so the trail does not lag a frame behind.
    if (m_trail) m_trail->setPosition(getCenter());
}
