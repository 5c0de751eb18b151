// An enemy creature placed by a segment's "monster" object. This is the part
// the world needs to place, wake and target monsters: a monster is placed at
// its start offset and woken by the world; its gliding in, following and
// attack flight (its own per-frame update) and its figure come with the
// monster behaviour.
#pragma once
#include "engine/core/Types.h"
#include "play/CollisionBox.h"

struct _monster;

enum MonsterState {
    MonsterStateAsleep = 0,
    MonsterStateAppearing = 1,
    MonsterStateFollowing = 2,
    MonsterStateAttacking = 3,
};

class Monster : public CollisionBox {
public:
    // Null when the code has no row.
    static Monster* create(int code, const engine::Vec2& position);
    ~Monster() override = default;
    virtual bool init(int code, const engine::Vec2& position);

    // Wakes the monster: state appearing, timer 0.
    void active();
    bool isActive() const { return m_state != MonsterStateAsleep; }
    int getState() const { return m_state; }
    const engine::Vec2& getMapPosition() const { return m_mapPosition; }

    _monster* getInfo() const { return m_info; }
    bool isTarget() const { return m_target; }
    void setTarget(bool target) { m_target = target; }

    void dumpState(nlohmann::json& out) const override;

protected:
    using CollisionBox::init;
    Monster() = default;

private:
    bool m_target = false;
    int m_state = MonsterStateAsleep;
    float m_timer = 0.f;
    engine::Vec2 m_mapPosition;
    _monster* m_info = nullptr;
};
