#include "play/Obstacle.h"

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/ObstacleConfigManager.h"

using namespace engine;

Obstacle* Obstacle::create(int code, const Vec2& position, const Size& size) {
    auto* obstacle = new Obstacle();
    if (obstacle->init(code, position, size)) {
        obstacle->autorelease();
        return obstacle;
    }
    delete obstacle;
    return nullptr;
}

bool Obstacle::init(int code, const Vec2& position, const Size& size) {
    if (!CollisionBox::init()) return false;
    const ObstacleConfigManager* table = DataManager::getInstance()->getObstacleConfigManager();
    m_info = table ? table->getObstacleInfo(code) : nullptr;
    if (!m_info) return false;
    setWidth(m_info->width);
    setHeight(m_info->height);
    setPosition(position);
    return true;
}

void Obstacle::active() { m_active = true; }

void Obstacle::collision(Player* runner) {}

void Obstacle::dumpState(nlohmann::json& out) const {
    CollisionBox::dumpState(out);
    out["code"] = m_info ? m_info->code : 0;
    out["active"] = m_active;
}
