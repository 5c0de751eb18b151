/*
 * Drives a rival runner from its entry off screen to a fixed place relative to the player's
 * runner. init takes role, level and life from the rival's table row and sets the start position;
 * move then runs each frame, first as an ordinary runner and, once the place is reached, with x
 * pinned to it. haveAttack works beside this: it decides at once whether and how to dodge a shot,
 * but leaves the roll or jump to a delayed action on this node.
 */
#include "play/Enemy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/DataManager.h"
#include "data/EnemyConfigManager.h"
#include "data/GlobalConfigManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/platform/Log.h"
#include "play/AttackUnit.h"
#include "play/MapLayer.h"
#include "play/PlayerAnimation.h"
#include "play/NodeCast.h"

using namespace engine;

Enemy* Enemy::create(int code, int side, float speed, const Vec2& position) {
    return initAutoreleased(new Enemy(), code, side, speed, position);
}

bool Enemy::init(int code, int side, float speed, const Vec2& position) {
    const EnemyConfigManager* table = DataManager::getInstance()->getEnemyConfigManager();
    // The row is kept by pointer, since haveAttack reads its `avoid` value later.
    m_enemyInfo = table ? table->getEnemyInfo(code) : nullptr;
    if (!m_enemyInfo) {
        log("Enemy: rival %d has no row", code);
        return false;
    }
    if (!Player::init(m_enemyInfo->role, m_enemyInfo->level, 1001, 1)) return false;
    const _global* global = getGlobalInfo();
    const float playerx = global ? global->playerx : 0.f;
    m_side = side;
    m_slotOffset = global ? global->enemyx - global->playerx : 0.f;
    if (PlayerAnimation* figure = getAnimation()) figure->setColor(Color3B(150, 150, 255));
    // Not running yet: speedX takes the new speed at the first landing.
    setSpeed(speed);
    // Half a width beyond the edge: for a width of 100, side 1 adds 1330 and the other side -50.
    // The sum below takes `position` as that of a runner standing at playerx.
    const float edge = side == 1 ? 1280.f + getWidth() / 2.f : -getWidth() / 2.f;
    setPosition(Vec2(position.x - playerx + edge, position.y));
    setLifeTop(m_enemyInfo->life);
    setLife(m_enemyInfo->life);
    return true;
}

void Enemy::move(float dt) {
    // Runs first, so that the pin below has the last word on x in this frame.
    Player::move(dt);
    auto* world = nodeAs<MapLayer>(getParent());
    Player* runner = world ? world->getPlayer() : nullptr;
    if (!runner) return;
    const float place = runner->getPositionX() + m_slotOffset;
    if (m_inPlace) {
        // A rival without life is no longer pinned, and its x is then left to Player::move.
        if (getLife() > 0) setPositionX(place);
        return;
    }
    // An inequality, because a frame's step can pass the exact place; the pin takes up the
    // overshoot in the next frame.
    const bool reached = m_side == 1 ? getPositionX() <= place : getPositionX() >= place;
    if (reached) {
        setSpeed(runner->getSpeed());
        // Set directly as well, since setSpeed alone would take effect only at a landing.
        setSpeedX(runner->getSpeed());
        m_inPlace = 1;
    }
}

void Enemy::haveAttack(AttackUnit* shot) {
    const _global* global = getGlobalInfo();
    if (!shot || !global || !m_enemyInfo) return;
    if (shot->getPositionY() > global->standheight + 165.f) return;
    // The remainder is 0 to 99, so an `avoid` of 30 lets 30 of 100 values through, 0 none and 100
    // all.
    if (static_cast<int>(lrand48() % 100) >= m_enemyInfo->avoid) return;
    const float h = shot->getPositionY() - 160.f;
    // The time in seconds a jump stays up, 2 * speed / gravity: 1000 and -2500 give 0.8. Zero
    // gravity gives 0 instead of a division by zero.
    const float jumpLength = global->gravity != 0.f ? std::fabs(2.f * global->jumpspeed / global->gravity) : 0.f;
    const float closing = shot->getSpeed() - getSpeedX();
    // A shot that never closes in needs no dodge.
    if (closing <= 0.f) return;
    // How far the shot gains during one jump. With 0.8 s and a closing speed of 750 that is 600; a
    // gap of 615, h of 40 and rand1 of 0 then give a delay of (615 - 40 - 200) / 750 = 0.5 s. A
    // larger rand1 starts the dodge earlier.
    const float closed = jumpLength * closing;
    const float rand1 = Util::randf();
    // A shot already too close is met at once.
    const float delay =
        std::max(0.f, ((getPositionX() - shot->getPositionX()) - h - closed / 3.f - (closed / 6.f) * rand1) / closing);
    ++m_pendingDodges;
    if (h > global->rollheight + 5.f) {
        // The jump's time plus a random share of a sixth of it: 0.8 s becomes about 0.87 s at a
        // random value of 0.5.
        const float seconds = (closed + (closed / 6.f) * Util::randf()) / closing;
        runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, seconds] {
                                       --m_pendingDodges;
                                       ++m_rollDodges;
                                       roll(seconds);
                                   })));
    } else {
        runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] {
                                       --m_pendingDodges;
                                       ++m_jumpDodges;
                                       tryJump();
                                   })));
    }
}

void Enemy::tryJump() {
    // Tested when the delay is over, as the state may have changed since the shot was fired.
    if (getState() == PlayerStateRun || getState() == PlayerStateRoll) jump(1.f, 1.f, true);
}
