// A quad particle system made from a definition ".plist" (the usual emitter
// keys of particle editors: "maxParticles", "duration", "particleLifespan"
// and its variance, "emitterType", speeds, angles, gravity, radial and
// tangential acceleration, radii, start and finish colour, size and spin with
// their variances, "textureFileName", "blendFuncDestination").
//
// - While active it emits at the emission rate ("emissionRate", else
//   maxParticles / lifespan), never holding more than maxParticles; a finite
//   system (duration >= 0) stops emitting once it has been active for its
//   duration; duration -1 emits until stopSystem().
// - Each particle lives lifespan + variance x [-1, 1] (never below 0), so a
//   finite effect is over (inactive, no particles) at most duration + the
//   longest life after it started. A definition with a lifespan of 0 lives by
//   its variance alone and emits as if every particle had the longest life.
// - Particles move in gravity mode (direction, speed, gravity, radial and
//   tangential acceleration) or radial mode (a radius shrinking from start
//   to end while turning); positions are kept where the position type says
//   (free: the world, relative: the parent's space, grouped: the node's).
// - Every random draw comes from the system's own seeded source, restarted by
//   resetSystem(), so a run replays bit for bit.
//
// Definitions are parsed once per file and cached (a file that cannot be used
// is looked up and logged once); numbers are read finite and clamped to sane
// ranges, with one log line naming the file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/platform/Value.h"

namespace engine {

// What a definition file says, bounded.
struct ParticleDefinition {
    int maxParticles = 0;
    float duration = -1.f;
    float life = 0.f, lifeVar = 0.f;
    float emissionRate = 0.f;           // particles per second (derived when the file has none)
    int emitterType = 0;                // 0 gravity, 1 radial
    Vec2 sourceVar;                     // spread of the birth point around the emitter
    float angle = 0.f, angleVar = 0.f;  // degrees, 0 = right, counter-clockwise
    // Gravity mode.
    float speed = 0.f, speedVar = 0.f;
    Vec2 gravity;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
    // Radial mode.
    float startRadius = 0.f, startRadiusVar = 0.f;
    float endRadius = 0.f, endRadiusVar = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;
    // Looks.
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 1}, endColorVar{0, 0, 0, 0};
    float startSize = 0.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f;  // -1: the start size throughout
    float startSpin = 0.f, startSpinVar = 0.f, endSpin = 0.f, endSpinVar = 0.f;
    bool additive = false;    // blended by adding light (destination factor GL_ONE)
    std::string texturePath;  // full path; empty: drawn as plain coloured quads

    // The longest life a particle can get.
    float longestLife() const;
};

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float DURATION_INFINITY = -1.f;
    // Larger definitions are clamped to this many particles.
    static constexpr int kMaxParticles = 100000;

    // One live particle. `pos` is relative to `start`, the emitter's place at
    // birth in the position type's space. The system keeps its particles
    // field by field; getParticle assembles one.
    struct Particle {
        Vec2 pos, start;
        Vec2 velocity;  // gravity mode
        float radialAccel = 0.f, tangentialAccel = 0.f;
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;  // radial mode
        Color4F colour, deltaColour;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        float timeToLive = 0.f;
    };

    // One particle as drawn: a square turned by `rotation`, in world space.
    struct Quad {
        Vec2 corners[4];  // lower-left, lower-right, upper-right, upper-left
        Color4F colour;   // the node's opacity included
    };

    // nullptr (one log line) when the file is missing, not a property list,
    // or not a particle definition (no positive "maxParticles").
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDictionary(const ValueMap& definition, const std::string& label);
    // The cached definition of a file; nullptr when it cannot be used.
    static std::shared_ptr<const ParticleDefinition> definitionFor(const std::string& plistFile);
    // Drops the cache (systems already made keep their definitions).
    static void purgeCache();
    // Parses and bounds a definition; `dir` is the folder the texture is looked up in.
    static std::shared_ptr<const ParticleDefinition> parseDefinition(const ValueMap& definition,
                                                                     const std::string& label, const std::string& dir);

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    // Starts again: active, time 0, no particles, the random source restarted.
    void resetSystem();
    // Stops emitting; the live particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return count_; }
    bool isFull() const { return getParticleCount() >= totalParticles_; }

    int getTotalParticles() const { return totalParticles_; }
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getLife() const { return def_->life; }
    float getLifeVar() const { return def_->lifeVar; }
    // Particles per second.
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0.f ? perSecond : 0.f; }
    // The longest life a particle is given.
    float getParticleLife() const { return def_->longestLife(); }
    const std::string& getDefinitionFile() const { return file_; }
    const ParticleDefinition& getDefinition() const { return *def_; }
    // The i-th live particle (0 <= i < getParticleCount()), in drawing
    // order; one that runs out is replaced by the last.
    Particle getParticle(int i) const;

    // The live particles as world-space quads, for a node drawn by `nodeToWorld`.
    void collectQuads(const AffineTransform& nodeToWorld, uint8_t opacity, std::vector<Quad>& out) const;

    // Advances the simulation by dt seconds (the per-frame update).
    void update(float dt) override;

    void draw(RenderList& list, const AffineTransform& transform) override;

private:
    // How particles move, fixed by the definition.
    enum class Motion {
        GRAVITY_ONLY,  // gravity mode with no radial or tangential acceleration
        GRAVITY,
        RADIAL,
    };

    ParticleSystem() = default;
    static Motion motionOf(const ParticleDefinition& d);
    bool initWithDefinition(std::shared_ptr<const ParticleDefinition> def, const std::string& label);
    void emit(const Vec2& reference);
    // The emitter's place in the position type's space.
    Vec2 reference() const;
    float random11();  // uniform in [-1, 1]
    template <Motion kMotion>
    void advance(float dt);
    // Drops the particles that have run out from `first` on, the last one
    // filling each gap.
    void removeDead(int first);
    void put(int i, const Particle& p);

    // The particles are kept in groups of four: each field's four values side
    // by side, so that a step takes four particles at once.
    enum Field : int {
        POS_X,
        POS_Y,
        START_X,
        START_Y,
        VELOCITY_X,
        VELOCITY_Y,
        RADIAL_ACCEL,
        TANGENTIAL_ACCEL,
        ANGLE,
        DEGREES_PER_SECOND,
        RADIUS,
        DELTA_RADIUS,
        RED,
        GREEN,
        BLUE,
        ALPHA,
        DELTA_RED,
        DELTA_GREEN,
        DELTA_BLUE,
        DELTA_ALPHA,
        SIZE,
        DELTA_SIZE,
        ROTATION,
        DELTA_ROTATION,
        TIME_TO_LIVE,
        FIELD_COUNT
    };
    static constexpr int kGroupFloats = FIELD_COUNT * 4;
    // Particle i's first field; its others follow every four floats.
    float* slot(int i) { return store_.data() + slot0(i); }
    const float* slot(int i) const { return store_.data() + slot0(i); }
    static size_t slot0(int i) {
        const auto k = static_cast<size_t>(i);
        return k / 4 * kGroupFloats + k % 4;
    }

    std::shared_ptr<const ParticleDefinition> def_;
    std::string file_;
    PositionType positionType_ = PositionType::FREE;
    Motion motion_ = Motion::GRAVITY;
    int totalParticles_ = 0;
    float duration_ = DURATION_INFINITY;
    float emissionRate_ = 0.f;

    bool active_ = true;
    double elapsed_ = 0.0;      // active time since the last reset
    double emitCounter_ = 0.0;  // fractional particles owed
    uint64_t seed_ = 0;         // from the file name: each effect looks its own
    uint64_t random_ = 0;
    // Groups of four for totalParticles_, made once; the lanes past the
    // last particle are stepped with the rest and never used.
    std::vector<float> store_;
    int count_ = 0;
};

}  // namespace engine
