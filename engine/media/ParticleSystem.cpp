/*
 * Turns particle definition maps into range-checked ParticleDefinitions and simulates emitters
 * from them. create() goes through the definition cache and createWithDictionary() parses
 * directly; both end in initWithDefinition(), which allocates the store for the full particle
 * count. update() then emits, steps the particles with advance() and lets removeDead() close the
 * gaps, while collectQuads() turns the survivors into quads. The store holds particles in groups
 * of four, each field as four adjacent floats, and the first count_ slots are the live ones.
 * Randomness comes from a generator seeded by the label, so the order of draws is part of the
 * result.
 */
#include "engine/media/ParticleSystem.h"
#include "engine/media/MediaCaches.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

// Sane ranges: beyond them a value is a typo or an attack, and would overflow
// the arithmetic of the simulation or the rasteriser.
constexpr float kMaxSeconds = 1e5f;   // durations
constexpr float kMaxLife = 1e3f;      // a particle living longer is a broken file
constexpr float kMaxDistance = 1e5f;  // positions, speeds, accelerations, sizes
constexpr float kMaxDegrees = 1e6f;
// The blend factor GL_ONE as a destination: additive light.
constexpr int kBlendOne = 1;

// Reads numbers, clamping what lies outside its range and noting each key.
struct Reader {
    // Held by reference, so the map has to outlive the Reader.
    const ValueMap& map;
    std::vector<std::string> clamped;

    // A missing key gives the default without a note, and a NaN gives the default with one.
    // Anything else out of range, infinities included, goes to the nearer limit: a distance of 2e5
    // becomes 1e5.
    float number(const char* key, float dflt, float lo, float hi) {
        auto it = map.find(key);
        if (it == map.end()) return dflt;
        const float v = it->second.asFloat();
        if (std::isnan(v)) {
            clamped.emplace_back(key);
            return dflt;
        }
        if (v < lo || v > hi) {
            clamped.emplace_back(key);
            return std::clamp(v, lo, hi);
        }
        return v;
    }
    // Negative values are allowed, since variances pass through here too and are multiplied by a
    // number from -1 to 1.
    float distance(const char* key, float dflt = 0.f) { return number(key, dflt, -kMaxDistance, kMaxDistance); }
    float unit(const char* key, float dflt) { return number(key, dflt, 0.f, 1.f); }
    Color4F colour(const char* prefix, float dflt) {
        const std::string p(prefix);
        return {unit((p + "Red").c_str(), dflt), unit((p + "Green").c_str(), dflt), unit((p + "Blue").c_str(), dflt),
                unit((p + "Alpha").c_str(), dflt)};
    }
};

// Needs a current ParticleDefinitionCache, as the pointer is used unchecked.
std::map<std::string, std::shared_ptr<const ParticleDefinition>>& cache() {
    return ParticleDefinitionCache::getInstance()->entries;
}

// Keeps the slash so that a file name can be appended directly: "fx/fire.plist" gives "fx/", and
// "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

// max(0, v) with a NaN read as 0; a zero keeps its sign.
inline float notNegative(float v) { return v >= 0.f ? v : 0.f; }

// A colour channel clamped to [0, 1] as std::clamp(v, 0, 1) does, to the bit
// (a NaN, a negative zero included).
inline float clampUnit(float v) { return v < 0.f ? 0.f : (1.f < v ? 1.f : v); }
inline Color4F clampColour(const Color4F& c) {
    return {clampUnit(c.r), clampUnit(c.g), clampUnit(c.b), clampUnit(c.a)};
}

#if defined(__SSE__)
// The same four particles at a time. max(0, v), then min(1, v), in this
// operand order are clampUnit's comparisons; notNegative keeps v where
// v >= 0 holds, else +0.
inline __m128 clampUnit4(__m128 v) { return _mm_min_ps(_mm_set1_ps(1.f), _mm_max_ps(_mm_setzero_ps(), v)); }
// The comparison gives a mask of all ones or all zeros per lane. A NaN compares false, so its lane
// becomes +0 as in the scalar version.
inline __m128 notNegative4(__m128 v) { return _mm_and_ps(_mm_cmpge_ps(v, _mm_setzero_ps()), v); }
// v + d dt of four particles.
inline __m128 stepped(const float* v, const float* d, __m128 dt) {
    return _mm_add_ps(_mm_loadu_ps(v), _mm_mul_ps(_mm_loadu_ps(d), dt));
}
#endif

// Without radial and tangential acceleration a particle's pull is the
// gravity to the bit: each acceleration is then a zero of either sign, so the
// sum (+-0) + (+-0) + g is g, unless g is a negative zero.
bool gravityOnly(const ParticleDefinition& d) {
    auto negativeZero = [](float v) { return v == 0.f && std::signbit(v); };
    return d.radialAccel == 0.f && d.radialAccelVar == 0.f && d.tangentialAccel == 0.f && d.tangentialAccelVar == 0.f &&
           !negativeZero(d.gravity.x) && !negativeZero(d.gravity.y);
}

// A stable seed from a name (FNV-1a), never 0 (xorshift's fixed point).
uint64_t seedOf(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    // Relies on unsigned arithmetic wrapping at 64 bits. The same label gives the same seed, so
    // two systems made from one file draw the same numbers.
    for (unsigned char ch : name) h = (h ^ ch) * 1099511628211ull;
    return h ? h : 1;
}

}  // namespace

// Picks the cheapest stepping loop that still gives the exact result. It is asked once, at
// initialisation.
ParticleSystem::Motion ParticleSystem::motionOf(const ParticleDefinition& d) {
    if (d.emitterType != 0) return Motion::RADIAL;
    return gravityOnly(d) ? Motion::GRAVITY_ONLY : Motion::GRAVITY;
}

// Upper bound of the life emit() can draw. The variance may be negative, so its size counts: life
// 1 with variance -0.5 gives 1.5.
float ParticleDefinition::longestLife() const { return std::fmax(0.f, life + std::fabs(lifeVar)); }

// Returns null only when fewer than one particle is allowed; other bad values are clamped and
// logged together in one line. `dir` is put directly before the texture name, so it must be empty
// or end in a slash.
std::shared_ptr<const ParticleDefinition> ParticleSystem::parseDefinition(const ValueMap& map, const std::string& label,
                                                                          const std::string& dir) {
    Reader in{map, {}};
    const float maxParticles = in.number("maxParticles", 0.f, 0.f, static_cast<float>(kMaxParticles));
    // A value such as 0.9 is rejected too, because the cast below would turn it into 0 particles.
    if (!(maxParticles >= 1.f)) {
        log("particles: %s: not a particle definition (no positive maxParticles)", label.c_str());
        return nullptr;
    }
    auto def = std::make_shared<ParticleDefinition>();
    def->maxParticles = static_cast<int>(maxParticles);
    def->duration = in.number("duration", DURATION_INFINITY, -1.f, kMaxSeconds);
    // A negative duration of any size means endless: -0.5 passes the range check and is replaced
    // here. A duration of 0 is finite.
    if (def->duration < 0.f) def->duration = DURATION_INFINITY;
    def->life = in.number("particleLifespan", 0.f, 0.f, kMaxLife);
    def->lifeVar = in.number("particleLifespanVariance", 0.f, -kMaxLife, kMaxLife);
    // Rounds to one of two kinds, so 0.5 and above is radial and anything lower is gravity.
    def->emitterType = in.number("emitterType", 0.f, 0.f, 1.f) >= 0.5f ? 1 : 0;
    def->sourceVar = {in.distance("sourcePositionVariancex"), in.distance("sourcePositionVariancey")};
    def->angle = in.number("angle", 0.f, -kMaxDegrees, kMaxDegrees);
    def->angleVar = in.number("angleVariance", 0.f, -kMaxDegrees, kMaxDegrees);
    def->speed = in.distance("speed");
    def->speedVar = in.distance("speedVariance");
    def->gravity = {in.distance("gravityx"), in.distance("gravityy")};
    def->radialAccel = in.distance("radialAcceleration");
    def->radialAccelVar = in.distance("radialAccelVariance");
    def->tangentialAccel = in.distance("tangentialAcceleration");
    def->tangentialAccelVar = in.distance("tangentialAccelVariance");
    // A radial particle starts at maxRadius and travels to minRadius over its life. Nothing
    // requires the first to be the larger; swapped values move it outwards.
    def->startRadius = in.distance("maxRadius");
    def->startRadiusVar = in.distance("maxRadiusVariance");
    def->endRadius = in.distance("minRadius");
    def->endRadiusVar = in.distance("minRadiusVariance");
    def->rotatePerSecond = in.number("rotatePerSecond", 0.f, -kMaxDegrees, kMaxDegrees);
    def->rotatePerSecondVar = in.number("rotatePerSecondVariance", 0.f, -kMaxDegrees, kMaxDegrees);
    def->startColor = in.colour("startColor", 1.f);
    def->startColorVar = in.colour("startColorVariance", 0.f);
    def->endColor = in.colour("finishColor", 1.f);
    def->endColorVar = in.colour("finishColorVariance", 0.f);
    def->startSize = in.number("startParticleSize", 0.f, 0.f, kMaxDistance);
    def->startSizeVar = in.distance("startParticleSizeVariance");
    // A negative value, also the result of a missing key, tells emit() to keep the start size for
    // the whole life.
    def->endSize = in.number("finishParticleSize", -1.f, -1.f, kMaxDistance);
    def->endSizeVar = in.distance("finishParticleSizeVariance");
    def->startSpin = in.number("rotationStart", 0.f, -kMaxDegrees, kMaxDegrees);
    def->startSpinVar = in.number("rotationStartVariance", 0.f, -kMaxDegrees, kMaxDegrees);
    def->endSpin = in.number("rotationEnd", 0.f, -kMaxDegrees, kMaxDegrees);
    def->endSpinVar = in.number("rotationEndVariance", 0.f, -kMaxDegrees, kMaxDegrees);
    // The cast drops the fraction before the comparison. A missing key gives 771 and therefore no
    // additive blending.
    def->additive = static_cast<int>(in.number("blendFuncDestination", 771.f, 0.f, 1e5f)) == kBlendOne;
    // Without an explicit rate, a full system renews itself over one life; a
    // life of 0 lives by its variance, so the longest life stands in.
    const float rate = in.number("emissionRate", 0.f, 0.f, 1e7f);
    const float life = def->life > 0.f ? def->life : def->longestLife();
    // With 100 particles and no rate, a life of 2 gives 50 per second, and a life of 0 with
    // variance 0.5 gives 200. If both are 0 the rate stays 0 and the system emits nothing.
    def->emissionRate = rate > 0.f ? rate : (life > 0.f ? static_cast<float>(def->maxParticles) / life : 0.f);
    if (!in.clamped.empty()) {
        std::string keys;
        for (const auto& k : in.clamped) keys += (keys.empty() ? "" : ", ") + k;
        log("particles: %s: out-of-range values clamped: %s", label.c_str(), keys.c_str());
    }
    auto tex = map.find("textureFileName");
    if (tex != map.end() && !tex->second.asString().empty()) {
        FileUtils* files = FileUtils::getInstance();
        const std::string name = tex->second.asString();
        // The definition's own folder wins over a plain search for the name. If both fail the path
        // stays empty and the definition is still usable.
        std::string path = files->fullPathForFilename(dir + name);
        if (path.empty()) path = files->fullPathForFilename(name);
        if (path.empty())
            log("particles: %s: texture %s not found; drawn as coloured quads", label.c_str(), name.c_str());
        def->texturePath = path;
    }
    return def;
}

// The key is the name as given, so two spellings of one file are read and kept separately.
std::shared_ptr<const ParticleDefinition> ParticleSystem::definitionFor(const std::string& plistFile) {
    auto& c = cache();
    auto it = c.find(plistFile);
    // May be null, for a file that failed before.
    if (it != c.end()) return it->second;
    FileUtils* files = FileUtils::getInstance();
    std::shared_ptr<const ParticleDefinition> def;
    if (!files->isFileExist(plistFile)) log("particles: %s: file not found", plistFile.c_str());
    else def = parseDefinition(files->getValueMapFromFile(plistFile), plistFile, folderOf(plistFile));
    c.emplace(plistFile, def);  // a failure too: looked up and logged once
    return def;
}

// Live systems keep their definition through their own shared pointer. Files that failed are
// forgotten as well and will be tried again.
void ParticleSystem::purgeCache() { cache().clear(); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto def = definitionFor(plistFile);
    if (!def) return nullptr;
    return initAutoreleasedBy(new ParticleSystem(),
                              [&](ParticleSystem& ps) { return ps.initWithDefinition(std::move(def), plistFile); });
}

// Bypasses the cache and parses on each call. The label serves three purposes: log lines, the
// folder searched for the texture, and the random seed.
ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& definition, const std::string& label) {
    auto def = parseDefinition(definition, label, folderOf(label));
    if (!def) return nullptr;
    return initAutoreleasedBy(new ParticleSystem(),
                              [&](ParticleSystem& ps) { return ps.initWithDefinition(std::move(def), label); });
}

bool ParticleSystem::initWithDefinition(std::shared_ptr<const ParticleDefinition> def, const std::string& label) {
    if (!Node::init()) return false;
    def_ = std::move(def);
    file_ = label;
    // Also sets the size of the store, rounded up to whole groups: 10 particles need (10 + 3) / 4
    // = 3 groups. The store does not grow later, so update() must not emit beyond this count.
    totalParticles_ = def_->maxParticles;
    duration_ = def_->duration;
    emissionRate_ = def_->emissionRate;
    seed_ = seedOf(label);
    random_ = seed_;
    // Zeroed: the lanes past the live particles are stepped too.
    store_.assign((static_cast<size_t>(totalParticles_) + 3) / 4 * kGroupFloats, 0.f);
    count_ = 0;
    motion_ = motionOf(*def_);
    scheduleUpdate();
    return true;
}

// Returns a float from -1 to 1. The top 53 bits of r are centred on zero: 0 gives -1 and 2^52
// gives 0, while the highest values round up to exactly 1. Each call advances random_, so an added
// or removed call changes everything drawn after it.
float ParticleSystem::random11() {
    // xorshift64*: cheap, and the same sequence on every machine.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    const uint64_t r = random_ * 2685821657736338717ull;
    // (r >> 11) 2^-52 - 1, exactly ((r >> 11) - 2^52) 2^-52: either way one
    // rounding to a float, and a power of two scales a float exactly.
    const int64_t m = static_cast<int64_t>(r >> 11) - (int64_t{1} << 52);
    return static_cast<float>(m) * 0x1p-52f;
}

// Restarts from the stored seed, so the same time steps replay the same effect. Live particles
// vanish at once because count_ becomes 0; their old values stay in the store until overwritten.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    random_ = seed_;
    count_ = 0;
}

// Ends emission only. update() goes on stepping the particles already alive until they run out.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

// Where the emitter is now, in the space that the position type keeps particles in. emit() stores
// it as the particle's start, and collectQuads() has to undo it to match.
Vec2 ParticleSystem::reference() const {
    switch (positionType_) {
        case PositionType::FREE: return getNodeToWorldTransform().apply(Vec2(0.f, 0.f));
        case PositionType::RELATIVE: return getPosition();
        case PositionType::GROUPED: break;
    }
    return Vec2(0.f, 0.f);
}

// Writes one new particle behind the live ones. The caller must have checked that there is room.
// The order of the random11() calls is fixed by the statements and by the braced lists, which are
// evaluated left to right.
void ParticleSystem::emit(const Vec2& at) {
    const ParticleDefinition& d = *def_;
    Particle p;
    p.timeToLive = notNegative(d.life + d.lifeVar * random11());
    p.start = at;
    p.pos = {d.sourceVar.x * random11(), d.sourceVar.y * random11()};
    // Divisor for the rates of change below. A life of 0 would divide by zero, so 1 stands in;
    // such a particle is dropped by the advance() of the same update.
    const float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    auto vary = [this](const Color4F& c, const Color4F& v) {
        return clampColour(
            {c.r + v.r * random11(), c.g + v.g * random11(), c.b + v.b * random11(), c.a + v.a * random11()});
    };
    p.colour = vary(d.startColor, d.startColorVar);
    const Color4F end = vary(d.endColor, d.endColorVar);
    // Change per second: alpha from 1 to 0 over a life of 2 gives -0.5. The end colour is clamped
    // first, so the rate aims at a colour that can be reached.
    p.deltaColour = {(end.r - p.colour.r) / life, (end.g - p.colour.g) / life, (end.b - p.colour.b) / life,
                     (end.a - p.colour.a) / life};
    p.size = notNegative(d.startSize + d.startSizeVar * random11());
    // This branch draws no random number, so a definition without an end size follows a different
    // sequence from here on.
    if (d.endSize < 0.f) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = notNegative(d.endSize + d.endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = d.startSpin + d.startSpinVar * random11();
    // From 0 to 90 degrees over 3 seconds gives 30 degrees per second.
    p.deltaRotation = (d.endSpin + d.endSpinVar * random11() - p.rotation) / life;
    // The direction of flight for a gravity emitter, the starting place on the circle for a radial
    // one.
    const float angle = radians(d.angle + d.angleVar * random11());
    if (d.emitterType == 0) {
        const float speed = d.speed + d.speedVar * random11();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = d.radialAccel + d.radialAccelVar * random11();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVar * random11();
    } else {
        // advance() computes a radial particle's position from angle and radius, so the scatter
        // put in p.pos above is overwritten in the same update.
        const float startRadius = d.startRadius + d.startRadiusVar * random11();
        const float endRadius = d.endRadius + d.endRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Despite its name the field holds radians per second, to match p.angle.
        p.degreesPerSecond = radians(d.rotatePerSecond + d.rotatePerSecondVar * random11());
    }
    put(count_++, p);
}

// Scatters one particle into its lane. Fields of the same particle lie four floats apart, hence
// the factor 4. A new field has to be added here and in getParticle().
void ParticleSystem::put(int i, const Particle& p) {
    float* q = slot(i);
    q[POS_X * 4] = p.pos.x, q[POS_Y * 4] = p.pos.y, q[START_X * 4] = p.start.x, q[START_Y * 4] = p.start.y;
    q[VELOCITY_X * 4] = p.velocity.x, q[VELOCITY_Y * 4] = p.velocity.y;
    q[RADIAL_ACCEL * 4] = p.radialAccel, q[TANGENTIAL_ACCEL * 4] = p.tangentialAccel;
    q[ANGLE * 4] = p.angle, q[DEGREES_PER_SECOND * 4] = p.degreesPerSecond;
    q[RADIUS * 4] = p.radius, q[DELTA_RADIUS * 4] = p.deltaRadius;
    q[RED * 4] = p.colour.r, q[GREEN * 4] = p.colour.g, q[BLUE * 4] = p.colour.b, q[ALPHA * 4] = p.colour.a;
    q[DELTA_RED * 4] = p.deltaColour.r, q[DELTA_GREEN * 4] = p.deltaColour.g;
    q[DELTA_BLUE * 4] = p.deltaColour.b, q[DELTA_ALPHA * 4] = p.deltaColour.a;
    q[SIZE * 4] = p.size, q[DELTA_SIZE * 4] = p.deltaSize;
    q[ROTATION * 4] = p.rotation, q[DELTA_ROTATION * 4] = p.deltaRotation;
    q[TIME_TO_LIVE * 4] = p.timeToLive;
}

// The inverse of put(), gathering one lane back into a Particle.
ParticleSystem::Particle ParticleSystem::getParticle(int i) const {
    const float* q = slot(i);
    Particle p;
    p.pos = {q[POS_X * 4], q[POS_Y * 4]};
    p.start = {q[START_X * 4], q[START_Y * 4]};
    p.velocity = {q[VELOCITY_X * 4], q[VELOCITY_Y * 4]};
    p.radialAccel = q[RADIAL_ACCEL * 4];
    p.tangentialAccel = q[TANGENTIAL_ACCEL * 4];
    p.angle = q[ANGLE * 4];
    p.degreesPerSecond = q[DEGREES_PER_SECOND * 4];
    p.radius = q[RADIUS * 4];
    p.deltaRadius = q[DELTA_RADIUS * 4];
    p.colour = {q[RED * 4], q[GREEN * 4], q[BLUE * 4], q[ALPHA * 4]};
    p.deltaColour = {q[DELTA_RED * 4], q[DELTA_GREEN * 4], q[DELTA_BLUE * 4], q[DELTA_ALPHA * 4]};
    p.size = q[SIZE * 4];
    p.deltaSize = q[DELTA_SIZE * 4];
    p.rotation = q[ROTATION * 4];
    p.deltaRotation = q[DELTA_ROTATION * 4];
    p.timeToLive = q[TIME_TO_LIVE * 4];
    return p;
}

void ParticleSystem::update(float dt) {
    // Turns away zero, negative, infinite and NaN steps; a NaN would otherwise spread through the
    // stored values and stay there.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    if (active_) {
        if (getParticleCount() < totalParticles_) {
            // The fraction carries over between updates. At 50 per second and steps of 0.016 s the
            // counter reads 0.8, then 1.6, which emits one particle and leaves 0.6.
            emitCounter_ += emissionRate_ * static_cast<double>(dt);
            if (emitCounter_ >= 1.0) {
                // Worked out once for the batch, and only when something is due, since a free
                // emitter needs its world transform.
                const Vec2 at = reference();
                while (getParticleCount() < totalParticles_ && emitCounter_ >= 1.0) {
                    emit(at);
                    emitCounter_ -= 1.0;
                }
            }
            // A full system drops its backlog, so no burst follows when places become free.
            if (getParticleCount() >= totalParticles_) emitCounter_ = 0.0;
        }
        elapsed_ += dt;
        // Checked after emission, so the last step still emits. The small tolerance absorbs
        // rounding in the summed time, which could cost one extra step.
        if (duration_ >= 0.f && elapsed_ >= duration_ - 1e-6) stopSystem();
    }
    // The motion is chosen once per update, which keeps the test out of the particle loop.
    switch (motion_) {
        case Motion::GRAVITY_ONLY: advance<Motion::GRAVITY_ONLY>(dt); break;
        case Motion::GRAVITY: advance<Motion::GRAVITY>(dt); break;
        case Motion::RADIAL: advance<Motion::RADIAL>(dt); break;
    }
}

// Steps the live particles by dt, a group of four at a time. With SSE the fields common to the
// motions go through vectors, and so does the whole gravity-only case; the other motions then
// place their particles one by one. Without SSE the scalar loop does everything. Both routes must
// keep the same arithmetic in the same order to give the same result.
template <ParticleSystem::Motion kMotion>
void ParticleSystem::advance(float dt) {
    const int n = count_;
    if (n == 0) return;
    // Born at the start of the step, so new particles age by this step's dt
    // too. Those that run out are stepped with the rest and dropped after.
    int firstDead = n;
    const Vec2 gravity = def_->gravity;
    // With no radial or tangential acceleration the pull is the gravity
    // alone, the same number for every particle.
    const Vec2 pull(gravity.x * dt, gravity.y * dt);
    float* g = store_.data();
    // Only the last group may be short.
    const int whole = n & ~3, lastLanes = (1 << (n - whole)) - 1;
    // For n = 10, whole is 8, the group at i = 8 has 2 lanes and lastLanes is binary 11. When n is
    // a multiple of 4 the mask is 0 but goes unused.
    for (int i = 0; i < n; i += 4, g += kGroupFloats) {
        const int lanes = i < whole ? 4 : n - whole;
#if defined(__SSE__)
        const __m128 step = _mm_set1_ps(dt);
        const __m128 life = _mm_sub_ps(_mm_loadu_ps(g + TIME_TO_LIVE * 4), step);
        _mm_storeu_ps(g + TIME_TO_LIVE * 4, life);
        // One bit per lane that has run out. Bit 2 set in the group at i = 4 makes particle 6 the
        // first dead. The limit must equal the one in removeDead().
        if (int dead = _mm_movemask_ps(_mm_cmple_ps(life, _mm_set1_ps(1e-6f)))) [[unlikely]] {
            // Lanes beyond the last live particle hold zeros or leftovers, which would otherwise
            // count as dead.
            if (i >= whole) dead &= lastLanes;
            // Only the first is remembered, because removeDead() tests the later ones itself.
            if (dead && firstDead == n) firstDead = i + __builtin_ctz(static_cast<unsigned>(dead));
        }
        _mm_storeu_ps(g + RED * 4, clampUnit4(stepped(g + RED * 4, g + DELTA_RED * 4, step)));
        _mm_storeu_ps(g + GREEN * 4, clampUnit4(stepped(g + GREEN * 4, g + DELTA_GREEN * 4, step)));
        _mm_storeu_ps(g + BLUE * 4, clampUnit4(stepped(g + BLUE * 4, g + DELTA_BLUE * 4, step)));
        _mm_storeu_ps(g + ALPHA * 4, clampUnit4(stepped(g + ALPHA * 4, g + DELTA_ALPHA * 4, step)));
        _mm_storeu_ps(g + SIZE * 4, notNegative4(stepped(g + SIZE * 4, g + DELTA_SIZE * 4, step)));
        _mm_storeu_ps(g + ROTATION * 4, stepped(g + ROTATION * 4, g + DELTA_ROTATION * 4, step));
        if constexpr (kMotion == Motion::GRAVITY_ONLY) {
            const __m128 vx = _mm_add_ps(_mm_loadu_ps(g + VELOCITY_X * 4), _mm_set1_ps(pull.x));
            const __m128 vy = _mm_add_ps(_mm_loadu_ps(g + VELOCITY_Y * 4), _mm_set1_ps(pull.y));
            _mm_storeu_ps(g + VELOCITY_X * 4, vx);
            _mm_storeu_ps(g + VELOCITY_Y * 4, vy);
            _mm_storeu_ps(g + POS_X * 4, _mm_add_ps(_mm_loadu_ps(g + POS_X * 4), _mm_mul_ps(vx, step)));
            _mm_storeu_ps(g + POS_Y * 4, _mm_add_ps(_mm_loadu_ps(g + POS_Y * 4), _mm_mul_ps(vy, step)));
            // This motion is complete for all four lanes, so the scalar loop below is skipped.
            continue;
        }
#endif
        for (int k = 0; k < lanes; ++k) {
            float* q = g + k;
#if !defined(__SSE__)
            float& ttl = q[TIME_TO_LIVE * 4];
            ttl -= dt;
            if (firstDead == n && ttl <= 1e-6f) firstDead = i + k;
            // Relies on red, green, blue and alpha being adjacent fields in that order, and their
            // deltas likewise.
            for (int c = 0; c < 4; ++c) q[(RED + c) * 4] = clampUnit(q[(RED + c) * 4] + q[(DELTA_RED + c) * 4] * dt);
            q[SIZE * 4] = notNegative(q[SIZE * 4] + q[DELTA_SIZE * 4] * dt);
            q[ROTATION * 4] += q[DELTA_ROTATION * 4] * dt;
#endif
            float &x = q[POS_X * 4], &y = q[POS_Y * 4];
            if constexpr (kMotion == Motion::RADIAL) {
                float &angle = q[ANGLE * 4], &radius = q[RADIUS * 4];
                angle += q[DEGREES_PER_SECOND * 4] * dt;
                // Stops at the centre instead of coming out on the other side.
                radius = notNegative(radius + q[DELTA_RADIUS * 4] * dt);
                // The minus signs put angle 0 on the left: a radius of 10 gives x = -10.
                x = -std::cos(angle) * radius;
                y = -std::sin(angle) * radius;
            } else {
                float &vx = q[VELOCITY_X * 4], &vy = q[VELOCITY_Y * 4];
                if constexpr (kMotion == Motion::GRAVITY_ONLY) {
                    vx += pull.x;
                    vy += pull.y;
                } else {
                    // x and y are measured from the particle's own start, so the radial pull
                    // points away from where it was emitted. At (3, 4) the length is 5, radial is
                    // (0.6, 0.8) and tangential (-0.8, 0.6). Exactly at the start there is no
                    // direction and gravity acts alone.
                    const float len = std::sqrt(x * x + y * y);
                    const Vec2 radial = len > 0.f ? Vec2(x / len, y / len) : Vec2(0.f, 0.f);
                    const Vec2 tangential(-radial.y, radial.x);
                    const float ra = q[RADIAL_ACCEL * 4], ta = q[TANGENTIAL_ACCEL * 4];
                    vx += (radial.x * ra + tangential.x * ta + gravity.x) * dt;
                    vy += (radial.y * ra + tangential.y * ta + gravity.y) * dt;
                }
                // Uses the velocity just updated, as the vector branch does; swapping the two
                // steps would change the paths.
                x += vx * dt;
                y += vy * dt;
            }
        }
    }
    if (firstDead < n) removeDead(firstDead);
}

namespace {
// Every field of one particle's slot to another's.
template <size_t... F>
inline void copySlot(float* to, const float* from, std::index_sequence<F...>) {
    ((to[F * 4] = from[F * 4]), ...);
}
}  // namespace

// Closes the gaps left by dead particles so that the live ones again fill slots 0 to count_ - 1.
// `first` is the lowest dead index, which is why the slots before it need no test.
void ParticleSystem::removeDead(int first) {
    int end = count_;
    for (int i = first; i < end;) {
#if defined(__SSE__)
        // A whole group of live particles is passed at once.
        if (i % 4 == 0 && i + 4 <= end &&
            !_mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(slot(i) + TIME_TO_LIVE * 4), _mm_set1_ps(1e-6f)))) {
            i += 4;
            continue;
        }
#endif
        // After a copy, i stays where it is, because the particle moved in may be dead too. With 5
        // particles and 1 and 4 dead, slot 4 goes to 1, is found dead and is replaced by slot 3;
        // 0, 3 and 2 remain.
        float* q = slot(i);
        if (!(q[TIME_TO_LIVE * 4] <= 1e-6f)) {
            ++i;
            continue;
        }
        // Order is not drawn on, so the last one fills the gap.
        if (i != --end) copySlot(q, slot(end), std::make_index_sequence<FIELD_COUNT>{});
    }
    count_ = end;
}

// Replaces the contents of `out` with one quad per visible particle, corners in world space.
void ParticleSystem::collectQuads(const AffineTransform& nodeToWorld, uint8_t opacity, std::vector<Quad>& out) const {
    out.clear();
    // Free particles are kept in world space already. The others are kept in
    // the position type's space: moved by where the emitter is now, they are
    // in node space, and the node's transform takes them to the world.
    const bool inWorld = positionType_ == PositionType::FREE;
    // For a relative emitter this cancels the node's own movement. A particle born at x = 100
    // while the emitter is now at 130 lies at -30 in node space, and an unscaled, unrotated node's
    // transform brings it back to 100. A grouped particle has a start of 0 and simply follows the
    // node.
    const Vec2 now = positionType_ == PositionType::RELATIVE ? getPosition() : Vec2(0.f, 0.f);
    const float fade = opacity / 255.f;
    for (int i = 0; i < count_; ++i) {
        // Only the fields drawn, straight from the group.
        const float* q = slot(i);
        const float size = q[SIZE * 4], alpha = q[ALPHA * 4];
        // A particle without size or alpha would add nothing to the picture.
        if (size <= 0.f || alpha <= 0.f) continue;
        const Vec2 centre(q[START_X * 4] + q[POS_X * 4] - now.x, q[START_Y * 4] + q[POS_Y * 4] - now.y);
        const float half = size / 2.f;
        // Spin is clockwise in degrees, as a node's rotation.
        const float r = radians(-q[ROTATION * 4]), c = std::cos(r) * half, s = std::sin(r) * half;
        // The corners of the turned square, in order around it. With no rotation s is 0, and a
        // size of 8 gives (-4, -4), (4, -4), (4, 4) and (-4, 4).
        const Vec2 offsets[4] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
        Quad quad;
        for (int k = 0; k < 4; ++k) {
            const Vec2 corner(centre.x + offsets[k].x, centre.y + offsets[k].y);
            // Free particles skip the transform, so the node's scale and rotation do not affect
            // their size or spin.
            quad.corners[k] = inWorld ? corner : nodeToWorld.apply(corner);
        }
        // The node's opacity scales alpha alone; red, green and blue are passed on as they are.
        quad.colour = {q[RED * 4], q[GREEN * 4], q[BLUE * 4], alpha * fade};
        out.push_back(quad);
    }
}

void ParticleSystem::draw(RenderList& list, const AffineTransform& transform) {
    // Hands over the system itself with the transform and opacity that collectQuads() takes, not
    // finished quads. An empty system adds no entry.
    if (count_ > 0) list.add(DrawKind::PARTICLES, this, transform, getOpacity());
}

}  // namespace engine
