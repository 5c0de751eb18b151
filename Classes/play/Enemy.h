// The bonus stage's rival: a second runner of a rival-table role that enters
// from a screen edge, runs up to its place ahead of the player's runner and
// keeps pace there. Some of the small shots fired at it it dodges, by a jump
// or a roll timed to meet the shot. It never attacks, never uses a skill and
// never ends the run.
#pragma once
#include "engine/core/Types.h"
#include "play/Player.h"

struct _enemy;
class AttackUnit;

class Enemy : public Player {
public:
    // side 0 enters from the left edge, 1 from the right. Null when init fails.
    static Enemy* create(int code, int side, float speed, const engine::Vec2& position);
    ~Enemy() override = default;

    // The runner frame, then the pin beside the player's runner once in place.
    void move(float dt) override;
    virtual bool init(int code, int side, float speed, const engine::Vec2& position);

    // A small shot was fired while this rival lives: with the row's `avoid`
    // chance, a roll (high shot) or a jump (low shot) timed to meet it. A
    // shot over its head is ignored.
    void haveAttack(AttackUnit* shot);
    // A full jump when running or rolling.
    void tryJump();

    _enemy* getEnemyInfo() const { return m_enemyInfo; }
    int getSide() const { return m_side; }
    bool isInPlace() const { return m_inPlace != 0; }
    float getSlotOffset() const { return m_slotOffset; }
    // Dodges decided and not yet made, and dodges made, by kind.
    int getPendingDodges() const { return m_pendingDodges; }
    int getRollDodges() const { return m_rollDodges; }
    int getJumpDodges() const { return m_jumpDodges; }

protected:
    using Player::init;
    Enemy() = default;

private:
    int m_side = 0;
    int m_inPlace = 0;
    float m_slotOffset = 0.f;
    _enemy* m_enemyInfo = nullptr;
    int m_pendingDodges = 0;
    int m_rollDodges = 0;
    int m_jumpDodges = 0;
};
