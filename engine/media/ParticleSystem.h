// A particle system made from a definition ".plist" (the usual emitter
// keys: "maxParticles", "duration", "particleLifespan",
// "particleLifespanVariance", optionally "emissionRate").
//
// Headless, particles have no positions or colours: the system simulates
// only how many are alive, deterministically, so that "stopped and no live
// particles" comes true at the right time:
// - while active it emits at the emission rate (the definition's
//   "emissionRate", else maxParticles / lifespan), never holding more than
//   maxParticles;
// - every particle lives the longest life the definition allows,
//   lifespan + |lifespan variance| (so an effect is never cut short);
// - a finite system (duration >= 0) stops emitting once it has been active
//   for its duration; duration -1 emits until stopSystem().
// So a finite effect is over (inactive, no particles) about duration + the
// longest life after it started, and a stopped one the longest life after
// stopSystem(). The system starts active when created and advances in its
// per-frame update while it is running (in a displayed scene).
#pragma once
#include <deque>
#include <string>

#include "engine/core/Node.h"
#include "engine/platform/Value.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float DURATION_INFINITY = -1.f;
    // Larger definitions are clamped to this many particles.
    static constexpr int kMaxParticles = 100000;

    // nullptr (one log line) when the file is missing, not a property list,
    // or not a particle definition (no positive "maxParticles").
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDictionary(const ValueMap& definition, const std::string& label);

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    // Starts again: active, time 0, no particles.
    void resetSystem();
    // Stops emitting; the live particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(deaths_.size()); }
    bool isFull() const { return getParticleCount() >= totalParticles_; }

    int getTotalParticles() const { return totalParticles_; }
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getLife() const { return life_; }
    float getLifeVar() const { return lifeVar_; }
    // Particles per second.
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0.f ? perSecond : 0.f; }
    // The life every particle is given.
    float getParticleLife() const;
    const std::string& getDefinitionFile() const { return file_; }

    // Advances the simulation by dt seconds (the per-frame update).
    void update(float dt) override;

    void draw(RenderList& list, const AffineTransform& transform) override;
    void dumpState(nlohmann::json& out) const override;

private:
    ParticleSystem() = default;
    bool initWithDictionary(const ValueMap& definition, const std::string& label);

    std::string file_;
    PositionType positionType_ = PositionType::FREE;
    int totalParticles_ = 0;
    float duration_ = DURATION_INFINITY;
    float life_ = 0.f;
    float lifeVar_ = 0.f;
    float emissionRate_ = 0.f;

    bool active_ = true;
    double now_ = 0.0;          // simulated time since the last reset
    double elapsed_ = 0.0;      // active time since the last reset
    double emitCounter_ = 0.0;  // fractional particles owed
    std::deque<double> deaths_; // one entry per live particle, in order
};

}  // namespace engine
