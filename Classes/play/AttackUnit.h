// An ice shot of the runner. This is the part the world needs to hold, sweep
// and report shots: its target, type and speed. Aiming, flight and the trail
// come with the ice shots.
#pragma once
#include "play/CollisionBox.h"

namespace engine {
class Node;
}

enum AttackUnitType {
    AttackUnitTypeObstacle = 1,
    AttackUnitTypeMonster = 2,
    AttackUnitTypeRival = 3,
};

class AttackUnit : public CollisionBox {
public:
    static constexpr float kWidth = 43.f;
    static constexpr float kHeight = 15.f;

    static AttackUnit* create(CollisionBox* target, int type, bool big, bool homing);
    ~AttackUnit() override;
    virtual bool init(CollisionBox* target, int type, bool big, bool homing);

    CollisionBox* getTarget() const { return m_target; }
    int getType() const { return m_type; }
    bool isBig() const { return m_big; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    // The trail that follows the shot (retained).
    void setEffect(engine::Node* effect);
    engine::Node* getEffect() const { return m_effect; }

protected:
    using CollisionBox::init;
    AttackUnit() = default;

private:
    CollisionBox* m_target = nullptr;  // retained
    int m_type = 0;
    bool m_big = false;
    bool m_homing = false;
    float m_speed = 0.f;
    engine::Node* m_effect = nullptr;  // retained
};
