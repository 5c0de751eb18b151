#include "play/Enemy.h"

#include "data/DataManager.h"
#include "data/EnemyConfigManager.h"
#include "data/GlobalConfigManager.h"
#include "engine/platform/Log.h"
#include "play/MapLayer.h"
#include "play/PlayerAnimation.h"

using namespace engine;

Enemy* Enemy::create(int code, int side, float speed, const Vec2& position) {
    auto* enemy = new Enemy();
    if (enemy->init(code, side, speed, position)) {
        enemy->autorelease();
        return enemy;
    }
    delete enemy;
    return nullptr;
}

bool Enemy::init(int code, int side, float speed, const Vec2& position) {
    const EnemyConfigManager* table = DataManager::getInstance()->getEnemyConfigManager();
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
    const float edge = side == 1 ? 1280.f + getWidth() / 2.f : -getWidth() / 2.f;
    setPosition(Vec2(position.x - playerx + edge, position.y));
    setLifeTop(m_enemyInfo->life);
    setLife(m_enemyInfo->life);
    return true;
}

void Enemy::move(float dt) {
    Player::move(dt);
    auto* world = dynamic_cast<MapLayer*>(getParent());
    Player* runner = world ? world->getPlayer() : nullptr;
    if (!runner) return;
    const float place = runner->getPositionX() + m_slotOffset;
    if (m_inPlace) {
        if (getLife() > 0) setPositionX(place);
        return;
    }
    const bool reached = m_side == 1 ? getPositionX() <= place : getPositionX() >= place;
    if (reached) {
        setSpeed(runner->getSpeed());
        setSpeedX(runner->getSpeed());
        m_inPlace = 1;
    }
}

void Enemy::haveAttack(AttackUnit* shot) {}

void Enemy::tryJump() {
    if (getState() == PlayerStateRun || getState() == PlayerStateRoll) jump(1.f, 1.f, true);
}
