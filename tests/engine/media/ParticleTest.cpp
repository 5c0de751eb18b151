// Particle systems: definitions, the deterministic live count, and when a
// finite or a stopped infinite system is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/LayerColor.h"
#include "engine/media/MediaSupport.h"
#include "engine/media/ParticleSystem.h"
#include "engine/video/VideoSystem.h"

using namespace engine;

namespace {

// Steps particle systems by fixed amounts of time and compares their counts, lives, positions and
// colours with values worked out by hand. Definitions come from fixture files or from key/number
// maps. Most tests call update directly, without a scene, and read the result through getParticle
// or collectQuads; the drawing tests at the end go through the Director and an offscreen picture
// instead. Several comparisons are exact, so the order of the arithmetic in the expected values
// matters as well as their size.
constexpr float kFrame = 1.f / 60.f;

// A definition from key/number pairs.
ValueMap definition(std::initializer_list<std::pair<const char*, float>> numbers) {
    // A key given twice keeps its last value. Keys left out stay out of the map, so the particle
    // system decides what they mean.
    ValueMap def;
    for (const auto& [key, value] : numbers) def[key] = Value(value);
    return def;
}

class ParticleTest : public media_test::MediaAssetsTest {
protected:
    void SetUp() override {
        MediaAssetsTest::SetUp();
        // Systems created by file name come from a cache that also remembers failures. Without
        // this, a test that counts the log lines for a missing file would depend on which tests
        // ran before it.
        ParticleSystem::purgeCache();
    }
    static void step(ParticleSystem& p, int frames) {
        // Calls update itself, so no scene is needed and each call is exactly one frame of time.
        for (int i = 0; i < frames; ++i) p.update(kFrame);
    }
    // The one live particle's centre in world space.
    static Vec2 centre(const ParticleSystem& p) {
        std::vector<ParticleSystem::Quad> quads;
        p.collectQuads(p.getNodeToWorldTransform(), 255, quads);
        // Only a single particle has a clear centre. NAN makes every EXPECT_NEAR on the result
        // fail, so a missing or an extra particle cannot pass for a position.
        if (quads.size() != 1) return Vec2(NAN, NAN);
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even when the
        // quad is rotated.
        return Vec2((quads[0].corners[0].x + quads[0].corners[2].x) / 2.f,
                    (quads[0].corners[0].y + quads[0].corners[2].y) / 2.f);
    }

    // Both halves are needed: a stopped system may still have particles to age, and an active one
    // has none before its first emission.
    static bool over(const ParticleSystem& p) { return !p.isActive() && p.getParticleCount() == 0; }

    // Frames stepped until the system is over, or -1 after `limit`.
    static int framesUntilOver(ParticleSystem& p, int limit = 1000) {
        // Counts from 1 because the check follows the update: 1 means that a single step ended it,
        // and is also the answer for a system that was over already. The default limit is about
        // 16.7 s.
        for (int i = 1; i <= limit; ++i) {
            p.update(kFrame);
            if (over(p)) return i;
        }
        return -1;
    }
};

TEST_F(ParticleTest, ReadsTheDefinition) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/finite.plist"));
    ASSERT_TRUE(p) << logs.joined();
    EXPECT_EQ(p->getTotalParticles(), 20);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(p->getLife(), 1.f);
    EXPECT_FLOAT_EQ(p->getLifeVar(), 0.25f);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20.f);  // maxParticles / lifespan
    // The longest life, 1 + 0.25, and not the mean that the emission rate is worked out from.
    EXPECT_FLOAT_EQ(p->getParticleLife(), 1.25f);
    EXPECT_TRUE(p->isActive());
    // Creation emits nothing; the first particles come with the first updates.
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleTest, PositionTypeIsKept) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/forever.plist"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::FREE);
    // Set by number and read back as a number, so each of the three values has to survive the
    // round trip.
    for (int t : {1, 2, 0}) {
        p->setPositionType(static_cast<ParticleSystem::PositionType>(t));
        EXPECT_EQ(static_cast<int>(p->getPositionType()), t);
    }
}

TEST_F(ParticleTest, CreationFailsCleanly) {
    for (const char* file : {"particle/missing.plist", "particle/nomax.plist", "particle/garbage.plist"}) {
        SCOPED_TRACE(file);
        // Cleared for each file, so that the counts below belong to this one alone.
        logs.lines.clear();
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
        // At least one line in all, because other parts may log the failure too, but exactly one
        // with the particle prefix.
        EXPECT_GE(logs.lines.size(), 1u);
        EXPECT_EQ(logs.count("particles:"), 1u) << logs.joined();
    }
}

TEST_F(ParticleTest, FiniteSystemIsOverWithinDurationPlusTheLongestLife) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/finite.plist"));
    ASSERT_TRUE(p);
    // Emits 20 per second for 0.5 s: 10 particles, never over 20; each lives
    // 1 +- 0.25 s, so none has died yet.
    int frames = 0;
    for (; frames < 30; ++frames) {
        p->update(kFrame);
        EXPECT_LE(p->getParticleCount(), 20);
    }
    // 30 frames of 1/60 s are the whole duration of 0.5 s, so the emitter stops within the last of
    // these steps and not one later.
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 10);
    // The last particle was born in frame 30: over between its shortest and
    // its longest life after that (0.75 s and 1.25 s).
    const int more = framesUntilOver(*p);
    // 0.75 s are 45 frames, and one is given up as slack. The upper bound counts the 75 frames of
    // 1.25 s from the end of frame 29, where the frame that bore the last particle began.
    EXPECT_GE(frames + more, 30 + 44);
    EXPECT_LE(frames + more, 29 + 75);
}

TEST_F(ParticleTest, LifeOfZeroLivesByItsVariance) {
    ValueMap def;
    def["maxParticles"] = Value(20.f);
    def["duration"] = Value(0.2f);
    def["particleLifespan"] = Value(0.f);
    def["particleLifespanVariance"] = Value(0.6f);
    RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(def, "zero-life"));
    ASSERT_TRUE(p);
    // With a life of 0 the variance becomes the divisor, 20 / 0.6 = 33.3 per second, where the
    // plain formula would divide by zero.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20.f / 0.6f);
    // Still alive when the emitter stops after 0.2 s, over no later than 0.6 s after that.
    step(*p, 12);
    EXPECT_FALSE(p->isActive());
    // About 33.3 x 0.2 = 6 particles have been born by now.
    EXPECT_GT(p->getParticleCount(), 0);
    const int frames = framesUntilOver(*p);
    EXPECT_GT(frames, 0);
    // 36 frames are 0.6 s, the longest life that 0 +- 0.6 allows.
    EXPECT_LE(frames, 36);
}

TEST_F(ParticleTest, InfiniteSystemRunsUntilStoppedThenDiesOutWithinTheLongestLife) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/forever.plist"));
    ASSERT_TRUE(p);
    // 30 / 0.5 s = 60 per second, each living 0.5 +- 0.1 s: the cap of 30
    // holds, and once warm no fewer than a shortest life's worth are alive.
    for (int i = 0; i < 600; ++i) {
        p->update(kFrame);
        EXPECT_LE(p->getParticleCount(), 30);
        // The first second is left out, because the system starts empty and needs time to fill.
        if (i >= 60) {
            // The shortest life is 0.4 s, in which 60 x 0.4 = 24 particles are born; one less
            // allows for where the frame boundaries fall.
            EXPECT_GE(p->getParticleCount(), 23);
        }
    }
    EXPECT_TRUE(p->isActive());
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    const int frames = framesUntilOver(*p);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 36);  // 0.6 s
    // Stopped stays stopped.
    for (int i = 0; i < 60; ++i) p->update(kFrame);
    // Still over after another second of updates: time alone must not start the emitter again.
    EXPECT_TRUE(over(*p));
}

TEST_F(ParticleTest, ResetStartsAgain) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/finite.plist"));
    ASSERT_TRUE(p);
    // Runs to the very end first, so the reset is tried on a system with neither time nor
    // particles left.
    ASSERT_GT(framesUntilOver(*p), 0);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0);
    p->update(kFrame);
    p->update(kFrame);
    p->update(kFrame);
    EXPECT_EQ(p->getParticleCount(), 1);  // 20/s x 0.05 s
    // The second run has to end as well, which it does only if the reset also set the elapsed time
    // back.
    EXPECT_GT(framesUntilOver(*p), 0);
}

TEST_F(ParticleTest, ResetReplaysTheSameParticles) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/finite.plist"));
    ASSERT_TRUE(p);
    auto lives = [&] {
        // 20 frames are a third of a second: about 6 births and, with a shortest life of 0.75 s,
        // no deaths. The lists therefore hold every particle born so far.
        for (int i = 0; i < 20; ++i) p->update(kFrame);
        std::vector<float> out;
        for (int i = 0; i < p->getParticleCount(); ++i) out.push_back(p->getParticle(i).timeToLive);
        return out;
    };
    const std::vector<float> first = lives();
    p->resetSystem();
    // Equal to the last bit: the reset has to restart the random sequence, not only the clock and
    // the count.
    EXPECT_EQ(lives(), first);
    ASSERT_GE(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);  // the variance is used
}

TEST_F(ParticleTest, GravityModeMovesByDirectionSpeedAndGravity) {
    // One particle, emitted in the first frame, up at 100/s under a gravity of -60.
    RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(definition({{"maxParticles", 1},
                                                                              {"particleLifespan", 10},
                                                                              {"emissionRate", 60},
                                                                              {"angle", 90},
                                                                              {"speed", 100},
                                                                              {"gravityy", -60},
                                                                              {"startParticleSize", 4}}),
                                                                  "gravity"));
    ASSERT_TRUE(p);
    // GROUPED keeps the particle relative to the node, which is never moved here, so the world
    // position read below is just the distance travelled.
    p->setPositionType(ParticleSystem::PositionType::GROUPED);
    step(*p, 60);
    // Velocity first, then position, each frame: y = n v dt + g dt^2 n (n + 1) / 2.
    const Vec2 c = centre(*p);
    EXPECT_NEAR(c.x, 0.f, 1e-3f);
    // With n = 60 and dt = 1/60 the speed gives 100 and gravity takes 60 x 1830 / 3600 = 30.5, so
    // y is 69.5. The smooth formula would give 70, which the tolerance tells apart. The particle
    // also moves in the frame that emits it; otherwise n would be 59.
    EXPECT_NEAR(c.y, 100.f - 60.f * 1830.f / 3600.f, 1e-2f);
}

TEST_F(ParticleTest, RadialModeTurnsWhileTheRadiusShrinks) {
    RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(definition({{"maxParticles", 1},
                                                                              {"particleLifespan", 2},
                                                                              {"emissionRate", 60},
                                                                              {"emitterType", 1},
                                                                              {"maxRadius", 100},
                                                                              {"minRadius", 0},
                                                                              {"rotatePerSecond", 90},
                                                                              {"startParticleSize", 4}}),
                                                                  "radial"));
    ASSERT_TRUE(p);
    p->setPositionType(ParticleSystem::PositionType::GROUPED);
    step(*p, 60);
    // After 1 s: radius 100 - 50 and a quarter turn from angle 0.
    const Vec2 c = centre(*p);
    EXPECT_NEAR(c.x, 0.f, 0.05f);
    // The sign counts as much as the radius: a quarter turn the other way would end at +50.
    EXPECT_NEAR(c.y, -50.f, 0.05f);
}

TEST_F(ParticleTest, ColourAndSizeGoFromStartToFinishOverTheLife) {
    RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(definition({{"maxParticles", 1},
                                                                              {"particleLifespan", 1},
                                                                              {"emissionRate", 60},
                                                                              {"startColorRed", 1},
                                                                              {"startColorGreen", 0},
                                                                              {"startColorBlue", 0},
                                                                              {"startColorAlpha", 1},
                                                                              {"finishColorRed", 0},
                                                                              {"finishColorGreen", 0},
                                                                              {"finishColorBlue", 1},
                                                                              {"finishColorAlpha", 0},
                                                                              {"startParticleSize", 10},
                                                                              {"finishParticleSize", 30}}),
                                                                  "looks"));
    ASSERT_TRUE(p);
    // 30 frames are half of the 1 s life, so each value stands midway between its ends: the size
    // at (10 + 30) / 2 = 20 and red, going from 1 to 0, at 0.5.
    step(*p, 30);
    ASSERT_EQ(p->getParticleCount(), 1);
    const ParticleSystem::Particle particle = p->getParticle(0);
    EXPECT_NEAR(particle.colour.r, 0.5f, 1e-3f);
    EXPECT_NEAR(particle.colour.b, 0.5f, 1e-3f);
    EXPECT_NEAR(particle.colour.a, 0.5f, 1e-3f);
    EXPECT_NEAR(particle.size, 20.f, 1e-3f);
    std::vector<ParticleSystem::Quad> quads;
    p->collectQuads(AffineTransform::identity(), 128, quads);
    ASSERT_EQ(quads.size(), 1u);
    // Under the identity transform the step from corner 0 to corner 1 is a full side, so the
    // particle's size is a width and not a half-width.
    EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, 20.f, 1e-3f);
    // The particle's alpha times the opacity passed in: 0.5 x 128 / 255 is about 0.251.
    EXPECT_NEAR(quads[0].colour.a, 0.5f * 128.f / 255.f, 1e-3f);  // the node's opacity too
}

TEST_F(ParticleTest, ColoursStayInTheUnitRangeAndReachItsEnds) {
    // Varied past both ends of [0, 1] at birth and at the finish, stepped at uneven frames.
    RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(definition({{"maxParticles", 60},
                                                                              {"particleLifespan", 1},
                                                                              {"particleLifespanVariance", 0.5f},
                                                                              {"startColorRed", 0.2f},
                                                                              {"startColorVarianceRed", 1},
                                                                              {"finishColorRed", 0.2f},
                                                                              {"finishColorVarianceRed", 1},
                                                                              {"startColorVarianceGreen", 1},
                                                                              {"finishColorVarianceGreen", 1},
                                                                              {"startColorBlue", 0.5f},
                                                                              {"startColorVarianceBlue", 1},
                                                                              {"finishColorAlpha", 0},
                                                                              {"finishColorVarianceAlpha", 0.5f},
                                                                              {"startParticleSize", 4}}),
                                                                  "colours"));
    // Red, for one, is 0.2 +- 1 at both ends of the life, so from -0.8 to 1.2 before clamping:
    // both limits of the range are crossed.
    ASSERT_TRUE(p);
    int atZero = 0, atOne = 0, between = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Every third step is twice as long, so channels overshoot their limits by differing
        // amounts before they are clamped.
        p->update(frame % 3 == 0 ? 1.f / 30.f : kFrame);
        for (int i = 0; i < p->getParticleCount(); ++i) {
            const ParticleSystem::Particle particle = p->getParticle(i);
            for (float c : {particle.colour.r, particle.colour.g, particle.colour.b, particle.colour.a}) {
                ASSERT_GE(c, 0.f);
                ASSERT_LE(c, 1.f);
                // Compared exactly: a channel that is held at a limit has to be 0 or 1 itself, not
                // a value close to it.
                atZero += c == 0.f;
                atOne += c == 1.f;
                between += c > 0.f && c < 1.f;
            }
        }
    }
    EXPECT_GT(atZero, 0);
    EXPECT_GT(atOne, 0);
    // Without this, channels that only ever jumped between 0 and 1 would pass.
    EXPECT_GT(between, 0);
}

TEST_F(ParticleTest, GravityAloneMovesParticlesAsTheWholeSumOfAccelerationsDoes) {
    // The same particles twice: once with no radial or tangential acceleration,
    // once with a gravity of -0 across, which takes the whole sum of the radial,
    // tangential and gravity terms per particle.
    auto make = [](float gravityX) {
        return RefPtr<ParticleSystem>(
            ParticleSystem::createWithDictionary(definition({{"maxParticles", 40},
                                                             {"particleLifespan", 1},
                                                             {"particleLifespanVariance", 0.5f},
                                                             {"angleVariance", 180},
                                                             {"speed", 100},
                                                             {"speedVariance", 50},
                                                             {"sourcePositionVariancex", 20},
                                                             {"gravityx", gravityX},
                                                             {"gravityy", -90},
                                                             {"startParticleSize", 4}}),
                                                 "pulled"));
    };
    // Zero of either sign adds nothing to a speed, so the two systems must move alike although
    // their definitions differ in a sign bit.
    RefPtr<ParticleSystem> alone = make(0.f), summed = make(-0.f);
    ASSERT_TRUE(alone && summed);
    for (int frame = 0; frame < 120; ++frame) {
        const float dt = frame % 4 == 0 ? 1.f / 30.f : kFrame;
        alone->update(dt);
        summed->update(dt);
        // Checked before the loop, so that each index is valid in both systems.
        ASSERT_EQ(alone->getParticleCount(), summed->getParticleCount());
        for (int i = 0; i < alone->getParticleCount(); ++i) {
            const ParticleSystem::Particle a = alone->getParticle(i), b = summed->getParticle(i);
            // Exact, with no tolerance. The comparison takes 0 and -0 as equal, so a difference in
            // the sign of a zero alone does not fail.
            ASSERT_EQ(a.pos.x, b.pos.x) << frame;
            ASSERT_EQ(a.pos.y, b.pos.y) << frame;
        }
    }
    // Shows that the loop had something to compare: at 40 births per second, even the shortest
    // life of 0.5 s keeps about 20 alive.
    EXPECT_GT(alone->getParticleCount(), 20);
}

TEST_F(ParticleTest, ParticlesThatRunOutLeaveTheLastOneInTheirPlace) {
    // Once emission stops, each step ages every particle by dt and drops
    // those that ran out, the last live one filling each gap in turn: the
    // drawing order. Counts around whole groups of four particles.
    for (const float count : {1.f, 3.f, 4.f, 7.f, 9.f, 33.f}) {
        SCOPED_TRACE(count);
        RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(definition({{"maxParticles", count},
                                                                                  {"particleLifespan", 0.5f},
                                                                                  {"particleLifespanVariance", 0.4f},
                                                                                  {"emissionRate", 6000},
                                                                                  {"speed", 30},
                                                                                  {"angleVariance", 180},
                                                                                  {"startParticleSize", 4}}),
                                                                      "order"));
        ASSERT_TRUE(p);
        // 6000 per second are 100 births in one frame, more than the largest count of 33, so a
        // single step fills the system to its cap.
        p->update(kFrame);
        ASSERT_EQ(p->getParticleCount(), static_cast<int>(count));
        // Stopped at once, since a new birth would refill a gap and hide the order in which
        // particles leave.
        p->stopSystem();
        auto lives = [&] {
            std::vector<float> out;
            for (int i = 0; i < p->getParticleCount(); ++i) out.push_back(p->getParticle(i).timeToLive);
            return out;
        };
        // The model starts from the system's own lives, so it predicts only the ageing and the
        // removal, not the random numbers.
        std::vector<float> expected = lives();
        int frames = 0;
        // frames is raised only while something is left, so after the loop it holds the number of
        // the step that emptied the list.
        while (!expected.empty() && frames++ < 120) {
            const float dt = frames % 3 == 0 ? 1.f / 30.f : kFrame;
            for (float& t : expected) t -= dt;
            // i does not move on after a removal, because the particle brought in from the back
            // may have run out in the same step. Lives of 0, 3, 0, 5 become 5, 3, 0 and then 5, 3.
            for (size_t i = 0; i < expected.size();) {
                // The threshold has to agree with the system's own; otherwise a life that ends
                // right on a frame boundary would leave one frame apart in the two.
                if (expected[i] > 1e-6f) {
                    ++i;
                    continue;
                }
                // For the last element this assigns it to itself, and pop_back then drops it.
                expected[i] = expected.back();
                expected.pop_back();
            }
            p->update(dt);
            // Compares the order as well as the values. Exact equality can hold because the model
            // subtracts the same dt once per step instead of working from a total.
            ASSERT_EQ(lives(), expected) << "frame " << frames;
        }
        EXPECT_EQ(p->getParticleCount(), 0);
        EXPECT_GT(frames, 5);  // they did not all go at once
    }
}

TEST_F(ParticleTest, EachStepAddsEveryDeltaTimesTheStepToTheBit) {
    // While no particle runs out, a step adds delta x dt to each colour
    // channel (clamped), size (not below 0) and spin, whatever the definition
    // leaves unchanged: equal ends, zero variances, zeros of either sign.
    using Numbers = std::initializer_list<std::pair<const char*, float>>;
    // An initializer_list does not own its elements. Written in place like this, they live as long
    // as the array; a list built in another scope and copied in would be left pointing at nothing.
    const Numbers cases[] = {
        {{"rotationStart", 30}, {"rotationEnd", -30}},
        {{"rotationEnd", -0.f}, {"startColorRed", 0.5f}, {"finishColorRed", 0.5f}},
        {{"rotationStart", -0.f}, {"startColorGreen", -0.f}, {"finishColorGreen", -0.f}},
        {{"rotationStart", 5}, {"rotationEnd", 5}, {"startColorBlue", 0}, {"finishColorBlue", 0}},
        {{"rotationStartVariance", 90}, {"finishColorVarianceAlpha", 0.5f}, {"startColorAlpha", 0.2f}},
    };
    for (const Numbers& extra : cases) {
        ValueMap def = definition({{"maxParticles", 9},
                                   {"particleLifespan", 10},
                                   {"emissionRate", 6000},
                                   {"speed", 30},
                                   {"angleVariance", 180},
                                   {"gravityy", -50},
                                   {"startParticleSize", 4},
                                   {"finishParticleSize", 1}});
        // Laid over the common definition, so a case can replace one of its numbers as well as add
        // to them.
        for (const auto& [key, value] : extra) def[key] = Value(value);
        RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(def, "deltas"));
        ASSERT_TRUE(p);
        p->update(kFrame);
        // 100 births are due in the first step, so all 9 are there. The steps below add up to 0.75
        // s, far short of the 10 s life, so index i stays the same particle throughout.
        ASSERT_EQ(p->getParticleCount(), 9);
        for (int frame = 0; frame < 30; ++frame) {
            const float dt = frame % 2 ? 1.f / 30.f : kFrame;
            // Kept by value, so that the update cannot change the old state before it is compared.
            std::vector<ParticleSystem::Particle> was;
            for (int i = 0; i < 9; ++i) was.push_back(p->getParticle(i));
            p->update(dt);
            ASSERT_EQ(p->getParticleCount(), 9);
            // clamp returns the value itself unless it lies outside the range, and -0 is not less
            // than 0, so -0 stays -0 here. A min/max version could give other bits.
            auto unit = [](float v) { return std::clamp(v, 0.f, 1.f); };
            for (int i = 0; i < 9; ++i) {
                const ParticleSystem::Particle a = was[static_cast<size_t>(i)], b = p->getParticle(i);
                // Compares bits, since == would take 0 and -0 as equal and miss a lost sign.
                auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
                EXPECT_TRUE(same(b.rotation, a.rotation + a.deltaRotation * dt)) << frame << " " << i;
                EXPECT_TRUE(same(b.colour.r, unit(a.colour.r + a.deltaColour.r * dt))) << frame << " " << i;
                EXPECT_TRUE(same(b.colour.g, unit(a.colour.g + a.deltaColour.g * dt))) << frame << " " << i;
                EXPECT_TRUE(same(b.colour.b, unit(a.colour.b + a.deltaColour.b * dt))) << frame << " " << i;
                EXPECT_TRUE(same(b.colour.a, unit(a.colour.a + a.deltaColour.a * dt))) << frame << " " << i;
                // On a tie std::max returns its first argument, so a size of -0 is expected as +0;
                // swapping the arguments would change the expected bits.
                EXPECT_TRUE(same(b.size, std::max(0.f, a.size + a.deltaSize * dt))) << frame << " " << i;
                // The new speed already counts in this step's move: from 30 with dt = 1/30 it
                // falls to 28.33, and y grows by 28.33 / 30 = 0.944.
                const float vy = a.velocity.y + -50.f * dt;
                EXPECT_TRUE(same(b.velocity.y, vy) && same(b.pos.y, a.pos.y + vy * dt)) << frame << " " << i;
            }
        }
    }
}

TEST_F(ParticleTest, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollowIt) {
    for (auto type : {ParticleSystem::PositionType::FREE, ParticleSystem::PositionType::RELATIVE,
                      ParticleSystem::PositionType::GROUPED}) {
        SCOPED_TRACE(static_cast<int>(type));
        RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(
            definition({{"maxParticles", 1}, {"particleLifespan", 10}, {"emissionRate", 60}, {"startParticleSize", 4}}),
            "still"));
        ASSERT_TRUE(p);
        p->setPositionType(type);
        // The node stands here when its particle is born; the move to 300 comes only after that
        // step.
        p->setPosition(100.f, 50.f);
        step(*p, 1);
        p->setPosition(300.f, 50.f);
        step(*p, 1);
        // The node itself moves, not a parent, and in that case RELATIVE particles stay behind
        // just as FREE ones do.
        const float expectedX = type == ParticleSystem::PositionType::GROUPED ? 300.f : 100.f;
        EXPECT_NEAR(centre(*p).x, expectedX, 1e-3f);
    }
}

TEST_F(ParticleTest, OutOfRangeNumbersAreClampedWithOneLogLine) {
    const float inf = INFINITY;
    // Infinities and NAN are mixed with numbers that are finite but too large to calculate with:
    // 3e38 + 3e38 already overflows a float. Testing the input for being finite would therefore
    // not be enough.
    RefPtr<ParticleSystem> p(ParticleSystem::createWithDictionary(definition({{"maxParticles", inf},
                                                                              {"duration", 1e38f},
                                                                              {"particleLifespan", inf},
                                                                              {"particleLifespanVariance", -inf},
                                                                              {"speed", 1e38f},
                                                                              {"gravityy", -inf},
                                                                              {"startParticleSize", NAN},
                                                                              {"angle", 3e38f},
                                                                              {"emissionRate", inf}}),
                                                                  "hostile"));
    ASSERT_TRUE(p);
    // One line for the whole definition, however many of its numbers were out of range.
    EXPECT_EQ(logs.count("out-of-range values clamped"), 1u) << logs.joined();
    EXPECT_EQ(p->getTotalParticles(), ParticleSystem::kMaxParticles);
    EXPECT_TRUE(std::isfinite(p->getParticleLife()));
    EXPECT_LE(p->getParticleLife(), 2000.f);
    // 2 s of steps, because numbers that are fine at birth could still grow out of range as they
    // are added up frame after frame.
    step(*p, 120);
    std::vector<ParticleSystem::Quad> quads;
    p->collectQuads(AffineTransform::identity(), 255, quads);
    for (int i = 0; i < p->getParticleCount(); ++i) {
        const ParticleSystem::Particle particle = p->getParticle(i);
        ASSERT_TRUE(std::isfinite(particle.pos.x) && std::isfinite(particle.pos.y));
        ASSERT_TRUE(std::isfinite(particle.timeToLive));
    }
}

TEST_F(ParticleTest, AFileIsReadOnceAndAMissingOneLoggedOnce) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "particle-cache-test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "once.plist").string();
    {
        std::ifstream in(media_test::assetsDir() + "/particle/finite.plist");
        std::ofstream out(file);
        // Copies the whole file. Both streams close at the end of this block, so the copy is
        // complete on disk before create reads it.
        out << in.rdbuf();
    }
    RefPtr<ParticleSystem> first(ParticleSystem::create(file));
    ASSERT_TRUE(first);
    // Removed between the two calls, so that the second can succeed only from memory.
    std::filesystem::remove(file);
    RefPtr<ParticleSystem> second(ParticleSystem::create(file));
    ASSERT_TRUE(second);  // from the cache: the file is not read again
    EXPECT_EQ(second->getTotalParticles(), 20);

    logs.lines.clear();
    EXPECT_EQ(ParticleSystem::create("particle/missing.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("particle/missing.plist"), nullptr);
    // A failure is remembered as well: two calls, one line.
    EXPECT_EQ(logs.count("particles:"), 1u) << logs.joined();
    std::filesystem::remove_all(dir);
}

// Draws one particle system at (100, 100) over a 200 x 200 layer of `ground`,
// two frames after it started, and gives the picture's pixel at a design point.
class ParticleDrawing {
public:
    // Does all the work at once: the scene is built, stepped and drawn here, and afterwards only
    // the finished picture is read.
    ParticleDrawing(const ValueMap& def, const Color4B& ground) {
        Director* director = Director::getInstance();
        director->reset();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        // Added before the particles, so that they are drawn over it.
        scene->addChild(LayerColor::create(ground, 200, 200));
        ParticleSystem* p = ParticleSystem::createWithDictionary(def, "drawn");
        // gtest's ASSERT macros cannot be used in a constructor, so the outcome is left for the
        // test to assert. It must do so before calling at, because on failure no picture has been
        // drawn.
        ok = p != nullptr;
        if (!ok) return;
        p->setPosition(100.f, 100.f);
        scene->addChild(p);
        // At 60 births per second the particle is due after one frame of 1/60 s.
        director->mainLoop(kFrame);
        director->mainLoop(kFrame);
        video.drawFrame(director->getRenderList());
    }
    // The base fixture does not reset the Director, so the scene has to be dropped here or it
    // would still be running in the next test.
    ~ParticleDrawing() { Director::getInstance()->reset(); }
    Color3B at(int x, int y) const {
        // Design points count y from the bottom, picture rows from the top: y = 0 reads row 199
        // and y = 199 reads row 0. Both x and y have to lie between 0 and 199.
        const uint8_t* px = video.lastFrame()->pixel(x, 199 - y);
        return Color3B(px[0], px[1], px[2]);
    }
    bool ok = false;

private:
    // As large as the ground layer, so one design unit is one pixel.
    OffscreenVideoSystem video{200, 200};
};

// One particle of size 40 and a constant colour, living 10 s.
ValueMap oneSquare(float alpha, float blendDestination = 771.f) {
    // The start and finish colours are the same, so the pixels do not depend on how many frames
    // ran before the drawing.
    return definition({{"maxParticles", 1},
                       {"particleLifespan", 10},
                       {"emissionRate", 60},
                       {"startParticleSize", 40},
                       {"startColorRed", 1},
                       {"startColorGreen", 0},
                       {"startColorBlue", 0},
                       {"startColorAlpha", alpha},
                       {"finishColorRed", 1},
                       {"finishColorGreen", 0},
                       {"finishColorBlue", 0},
                       {"finishColorAlpha", alpha},
                       {"blendFuncDestination", blendDestination}});
}

TEST_F(ParticleTest, ParticlesAreDrawnAsQuadsOfTheirColour) {
    ParticleDrawing drawn(oneSquare(1.f), Color4B(0, 0, 0, 255));
    ASSERT_TRUE(drawn.ok);
    EXPECT_EQ(drawn.at(100, 100), Color3B(255, 0, 0));
    // A side of 40 around (100, 100) reaches from 80 to 120 both ways: this point lies inside but
    // off the centre, while x = 125 is past the edge.
    EXPECT_EQ(drawn.at(115, 85), Color3B(255, 0, 0));
    EXPECT_EQ(drawn.at(125, 100), Color3B(0, 0, 0));
}

TEST_F(ParticleTest, AdditiveParticlesAddTheirLightAndOthersCoverWhatIsThere) {
    for (const bool additive : {false, true}) {
        SCOPED_TRACE(additive ? "additive" : "blended");
        // Half-transparent red; the destination factor GL_ONE (1) adds, GL_ONE_MINUS_SRC_ALPHA (771) blends.
        ParticleDrawing drawn(oneSquare(0.5f, additive ? 1.f : 771.f), Color4B(0, 100, 0, 255));
        ASSERT_TRUE(drawn.ok);
        // Red is 0.5 x 255 = 127.5, rounded up to 128, in both cases. The ground's green stays at
        // 100 when the destination factor is 1 and becomes 100 x (1 - 0.5) = 50 when it is one
        // minus the alpha.
        EXPECT_EQ(drawn.at(100, 100), additive ? Color3B(128, 100, 0) : Color3B(128, 50, 0));
    }
}

}  // namespace
