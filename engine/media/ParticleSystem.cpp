#include "engine/media/ParticleSystem.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

float numberOf(const ValueMap& m, const char* key, float dflt) {
    auto it = m.find(key);
    if (it == m.end()) return dflt;
    const float v = it->second.asFloat();
    return std::isfinite(v) ? v : dflt;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(plistFile)) {
        log("particles: %s: file not found", plistFile.c_str());
        return nullptr;
    }
    return createWithDictionary(fu->getValueMapFromFile(plistFile), plistFile);
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& definition, const std::string& label) {
    auto* ps = new ParticleSystem();
    if (!ps->initWithDictionary(definition, label)) {
        delete ps;
        return nullptr;
    }
    ps->autorelease();
    return ps;
}

bool ParticleSystem::initWithDictionary(const ValueMap& def, const std::string& label) {
    if (!Node::init()) return false;
    file_ = label;
    const float maxParticles = numberOf(def, "maxParticles", 0.f);
    if (!(maxParticles >= 1.f)) {
        log("particles: %s: not a particle definition (no positive maxParticles)", label.c_str());
        return false;
    }
    totalParticles_ = static_cast<int>(std::fmin(maxParticles, static_cast<float>(kMaxParticles)));
    duration_ = numberOf(def, "duration", DURATION_INFINITY);
    if (duration_ < 0.f) duration_ = DURATION_INFINITY;
    life_ = std::fmax(0.f, numberOf(def, "particleLifespan", 0.f));
    lifeVar_ = numberOf(def, "particleLifespanVariance", 0.f);
    const float rate = numberOf(def, "emissionRate", 0.f);
    if (rate > 0.f)
        emissionRate_ = rate;
    else
        emissionRate_ = life_ > 0.f ? static_cast<float>(totalParticles_) / life_ : 0.f;
    scheduleUpdate();
    return true;
}

float ParticleSystem::getParticleLife() const { return std::fmax(0.f, life_ + std::fabs(lifeVar_)); }

void ParticleSystem::resetSystem() {
    active_ = true;
    now_ = 0.0;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    deaths_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::update(float dt) {
    if (!(dt > 0.f)) return;
    const double life = getParticleLife();
    if (active_) {
        if (getParticleCount() < totalParticles_) {
            emitCounter_ += emissionRate_ * static_cast<double>(dt);
            // Born at the start of the step, so they age by this step's dt.
            while (getParticleCount() < totalParticles_ && emitCounter_ >= 1.0) {
                deaths_.push_back(now_ + life);
                emitCounter_ -= 1.0;
            }
            if (getParticleCount() >= totalParticles_) emitCounter_ = 0.0;
        }
        elapsed_ += dt;
        if (duration_ >= 0.f && elapsed_ >= duration_ - 1e-6) stopSystem();
    }
    now_ += dt;
    while (!deaths_.empty() && deaths_.front() <= now_ + 1e-9) deaths_.pop_front();
}

void ParticleSystem::draw(RenderList& list, const AffineTransform& transform) {
    if (!deaths_.empty()) list.add(DrawKind::PARTICLES, this, transform, getOpacity());
}

void ParticleSystem::dumpState(nlohmann::json& out) const {
    Node::dumpState(out);
    out["file"] = file_;
    out["active"] = active_;
    out["particles"] = getParticleCount();
}

}  // namespace engine
