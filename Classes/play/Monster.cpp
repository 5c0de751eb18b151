#include "play/Monster.h"

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/MonsterConfigManager.h"

using namespace engine;

Monster* Monster::create(int code, const Vec2& position) {
    auto* monster = new Monster();
    if (monster->init(code, position)) {
        monster->autorelease();
        return monster;
    }
    delete monster;
    return nullptr;
}

bool Monster::init(int code, const Vec2& position) {
    if (!CollisionBox::init()) return false;
    const MonsterConfigManager* table = DataManager::getInstance()->getMonsterConfigManager();
    m_info = table ? table->getMonsterInfo(code) : nullptr;
    if (!m_info) return false;
    m_mapPosition = position;
    setPosition(Vec2(position.x + m_info->startoffsetx, position.y + m_info->startoffsety));
    setWidth(m_info->width);
    setHeight(m_info->height);
    return true;
}

void Monster::active() {
    m_state = MonsterStateAppearing;
    m_timer = 0.f;
}

void Monster::dumpState(nlohmann::json& out) const {
    CollisionBox::dumpState(out);
    out["code"] = m_info ? m_info->code : 0;
    out["monsterState"] = m_state;
}
