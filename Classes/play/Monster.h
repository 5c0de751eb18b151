// An enemy creature placed by a segment's "monster" object. It sleeps until
// the world wakes it, then glides from its start offset into its map place,
// follows the runner at the row's active distance ahead while closing in
// vertically, and finally attacks: type 1 flies along a straight line with a
// sideways wobble, type 2 is launched and runs under gravity over the
// segment's platforms, any other type stays where it is. It moves in its own
// per-frame update, outside the world step; the world wakes, tests, scores
// and removes it.
#pragma once
#include "engine/core/Types.h"
#include "play/CollisionBox.h"

namespace engine {
class SkeletonAnimation;
}
struct _monster;
struct _global;

enum MonsterState {
    MonsterStateAsleep = 0,
    MonsterStateAppearing = 1,
    MonsterStateFollowing = 2,
    MonsterStateAttacking = 3,
};

class Monster : public CollisionBox {
public:
    // Null when the code has no row (or there is no tuning row).
    static Monster* create(int code, const engine::Vec2& position);
    ~Monster() override;
    void update(float dt) override;
    virtual bool init(int code, const engine::Vec2& position);

    // Wakes the monster: state appearing, timer 0, the wake effect.
    void active();
    bool isActive() const { return m_state != MonsterStateAsleep; }
    int getState() const { return m_state; }
    float getTimer() const { return m_timer; }
    const engine::Vec2& getMapPosition() const { return m_mapPosition; }
    float getVelocityX() const { return m_velocityX; }
    float getVelocityY() const { return m_velocityY; }

    // One frame of the attack of a flying or a running monster.
    void moveFly(float dt);
    void moveRun(float dt);

    _monster* getInfo() const { return m_info; }
    bool isTarget() const { return m_target; }
    void setTarget(bool target) { m_target = target; }
    engine::SkeletonAnimation* getFigure() const { return m_figure; }

protected:
    using CollisionBox::init;
    Monster() = default;

private:
    bool m_target = false;
    int m_state = MonsterStateAsleep;
    float m_timer = 0.f;
    float m_velocityX = 0.f;
    float m_velocityY = 0.f;
    float m_phase = 0.f;
    float m_baseX = 0.f;
    float m_baseY = 0.f;
    engine::Vec2 m_mapPosition;
    _monster* m_info = nullptr;
    _global* m_globalInfo = nullptr;
    engine::RefPtr<engine::SkeletonAnimation> m_figure;  // null without a file
};
