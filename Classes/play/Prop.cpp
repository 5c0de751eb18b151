#include "play/Prop.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/GlobalConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/Util.h"
#include "engine/platform/Log.h"

using namespace engine;

Prop* Prop::create(int code) {
    auto* prop = new Prop();
    if (prop->init(code)) {
        prop->autorelease();
        return prop;
    }
    delete prop;
    return nullptr;
}

bool Prop::init(int code) {
    if (!CollisionBox::init()) return false;
    DataManager* data = DataManager::getInstance();
    if (const GlobalConfigManager* global = data->getGlobalConfigManager()) m_globalInfo = global->getGlobalInfo();
    const PropConfigManager* table = data->getPropConfigManager();
    m_info = table ? table->getPropInfo(code) : nullptr;
    if (!m_info) return false;
    if (m_info->type == PROP_RANDOM) {
        const std::vector<std::string> pieces = Util::spilt(m_info->parm, "#");
        if (pieces.empty()) {
            log("Prop: random prop %d has no pieces to pick from", code);
            return false;
        }
        const int picked = Util::stoi(pieces[static_cast<size_t>(lrand48()) % pieces.size()]);
        m_info = table->getPropInfo(picked);
        if (!m_info) return false;
    }
    setWidth(m_info->width);
    setHeight(m_info->height);
    return true;
}

void Prop::onTake(Player* runner) { setDie(true); }

void Prop::dropOut(float velocityX, float velocityY) {
    m_falling = 1;
    m_dropped = true;
    m_velocityX = velocityX;
    m_velocityY = velocityY;
}

void Prop::dumpState(nlohmann::json& out) const {
    CollisionBox::dumpState(out);
    out["code"] = m_info ? m_info->code : 0;
}
