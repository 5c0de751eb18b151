// An ice shot of the runner, aimed at one target: a monster, an obstacle or
// the bonus-stage rival. Shots at monsters and obstacles home in on their
// target every frame (the heading is set outright, with no turn limit); shots
// at the rival fly straight, so that it can dodge them. A shot has no
// lifetime of its own: the world marks it dead when it hits or leaves the
// view, and sweeps it away.
//
// Angles are degrees clockwise from +x in [0, 360), converted with the
// five-digit factor 0.017453 rather than pi / 180 in full.
#pragma once
#include "engine/core/Ref.h"
#include "play/CollisionBox.h"

enum AttackUnitType {
    AttackUnitTypeObstacle = 1,
    AttackUnitTypeMonster = 2,
    AttackUnitTypeRival = 3,
};

class AttackUnit : public CollisionBox {
public:
    static constexpr float kWidth = 43.f;
    static constexpr float kHeight = 15.f;
    static constexpr float kRadiansPerDegree = 0.017453f;

    // Null when init fails. `big` picks the picture only.
    static AttackUnit* create(CollisionBox* target, int type, bool big, bool homing);
    AttackUnit() = default;
    ~AttackUnit() override;

    void update(float dt) override;
    virtual bool init(CollisionBox* target, int type, bool big, bool homing);

    CollisionBox* getTarget() const { return m_target.get(); }
    int getType() const { return m_type; }
    bool isHoming() const { return m_homing; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    // Sets speedX and the speed with it.
    void setSpeedX(float speedX);
    void setSpeedY(float speedY) { m_speedY = speedY; }
    float getSpeedX() const { return m_speedX; }
    float getSpeedY() const { return m_speedY; }
    float getAngle() const { return m_angle; }
    // Heading and picture turned along the current velocity (straight shots).
    void adjustAngle();
    // The trail that follows the shot; the previous one is let go.
    void setEffect(engine::Node* effect);
    engine::Node* getEffect() const { return m_trail.get(); }
    engine::Node* getAnimation() const { return m_animation.get(); }

    // Adds 360 while below 0 and takes 360 away while 360 or more.
    static float normaliseDegrees(float degrees);

protected:
    using CollisionBox::init;

private:
    int m_type = 0;
    bool m_homing = false;
    float m_speed = 0.f;
    float m_angle = 0.f;
    float m_speedX = 0.f;
    float m_speedY = 0.f;
    engine::RefPtr<CollisionBox> m_target;
    engine::RefPtr<engine::Node> m_animation;
    engine::RefPtr<engine::Node> m_trail;
};
