/*
 * Sets a pooled coin up from its config row and flies it to the runner on demand. create takes a
 * coin from CoinCache and init gives it a row and a picture; flyToPlayer then marks the start
 * point, and each move looks up the runner through the parent and lets moveToward place the coin.
 */
#include "play/Coin.h"

#include "data/CoinConfigManager.h"
#include "data/DataManager.h"
#include "engine/platform/Log.h"
#include "engine/draw/Sprite.h"
#include "play/CoinCache.h"
#include "play/MapLayer.h"
#include "play/Player.h"
#include "play/NodeCast.h"

using namespace engine;

Coin* Coin::create(int code) {
    Coin* coin = CoinCache::getInstance()->construct();
    if (coin->init(code)) return coin;
    // A coin that failed init goes back to the free list, so the next create can use it again.
    CoinCache::getInstance()->destruct(coin);
    return nullptr;
}

void Coin::destroy(Coin* coin) { CoinCache::getInstance()->destruct(coin); }

Coin::~Coin() = default;

bool Coin::init(int code) {
    if (!CollisionBox::init()) return false;
    m_flying = false;
    m_flyTime = 0.f;
    m_info = nullptr;
    // A pooled coin starts its new use alive.
    setDie(false);
    const CoinConfigManager* table = DataManager::getInstance()->getCoinConfigManager();
    if (table) {
        m_info = table->getCoinInfo(code);
        if (!m_info) m_info = table->getCoinInfo(1);
    }
    // A pooled coin of the same icon keeps its picture: nothing but this
    // function ever changes it, so it is as a new one would be.
    if (m_sprite && m_info && m_sprite->getParent() == this && getChildrenCount() == 1 && !m_sprite->isMissingFrame() &&
        m_sprite->getFrameName() == m_info->icon) {
        setWidth(m_info->width);
        setHeight(m_info->height);
        return true;
    }
    // The old picture goes before the row is checked, so a coin that fails below returns to the
    // pool without one.
    if (m_sprite) {
        m_sprite->removeFromParent();
        m_sprite.reset();
    }
    if (!m_info) {
        log("Coin: no row for code %d nor for code 1", code);
        return false;
    }
    m_sprite = Sprite::createWithSpriteFrameName(m_info->icon);
    // A missing frame leaves an empty picture; the coin still plays its part.
    if (!m_sprite) m_sprite = Sprite::create();
    // Bottom centre, to match the point CollisionBox measures its box from.
    m_sprite->setAnchorPoint(Vec2(0.5f, 0.f));
    m_sprite->setPosition(Vec2(0.f, 0.f));
    addChild(m_sprite);
    setWidth(m_info->width);
    setHeight(m_info->height);
    return true;
}

void Coin::flyToPlayer() {
    m_flying = true;
    m_flyStart = getPosition();
}

void Coin::move(float dt) {
    if (!m_flying) return;
    auto* world = nodeAs<MapLayer>(getParent());
    moveToward(dt, world ? world->getPlayer() : nullptr);
}

void Coin::moveToward(float dt, const CollisionBox* runner) {
    if (!m_flying) return;
    m_flyTime += dt;
    if (!runner) return;
    // Lines up the two centres: a runner 100 high and a coin 40 high give an offset of 30, so both
    // centres lie 50 above the runner's feet.
    const Vec2 target(runner->getPositionX(), runner->getPositionY() + (runner->getHeight() - getHeight()) / 2.f);
    if (m_flyTime >= kFlySeconds) {
        setPosition(target);
        return;
    }
    // The start stays fixed while the target is read anew each call, so the path bends after a
    // moving runner. At 0.1 s the fraction is 0.25, a quarter of the way.
    const float f = m_flyTime / kFlySeconds;
    setPosition(Vec2(m_flyStart.x + (target.x - m_flyStart.x) * f, m_flyStart.y + (target.y - m_flyStart.y) * f));
}

int Coin::getScore() const { return m_info ? m_info->score : 0; }

int Coin::getEnergy() const { return m_info ? m_info->energy : 0; }
