#include "play/StatusLayer.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

using namespace engine;

StatusLayer* StatusLayer::create() {
    auto* layer = new StatusLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StatusLayer::init() { return Layer::init(); }

void StatusLayer::setLife(int life, bool fast) {
    m_life = life;
    m_lifeFast = fast;
}

void StatusLayer::clearEnergy(float seconds) { m_energyClearSeconds = seconds; }

void StatusLayer::clearEnergy() {
    m_energy = 0.f;
    m_energyClearSeconds = 0.f;
}

void StatusLayer::showIncentiveProgress() {
    m_incentiveShown = true;
    m_incentiveProgress = 0.f;
}

void StatusLayer::showRoleAddition(int role, int roleLevel) {
    m_additionRole = role;
    m_additionLevel = roleLevel;
}

void StatusLayer::showScore(int score, float x, float y, bool bonus) { m_scores.push_back({score, x, y, bonus}); }

void StatusLayer::showDistance(int metres) {
    log("StatusLayer::showDistance ------------------------> %d", metres);
    m_distances.push_back(metres);
}

void StatusLayer::dumpState(nlohmann::json& out) const {
    Layer::dumpState(out);
    out["score"] = m_score;
    out["life"] = m_life;
    out["maxLife"] = m_maxLife;
    out["energy"] = dumpNumber(m_energy);
    out["maxEnergy"] = dumpNumber(m_maxEnergy);
    out["incentiveShown"] = m_incentiveShown;
    out["incentiveProgress"] = dumpNumber(m_incentiveProgress);
}
