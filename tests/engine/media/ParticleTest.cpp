// Particle systems: definitions, the deterministic live count, and when a
// finite or a stopped infinite system is over.
#include <gtest/gtest.h>

#include "engine/media/ParticleSystem.h"
#include "engine/media/MediaSupport.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class ParticleTest : public media_test::MediaAssetsTest {
protected:
    static bool over(const ParticleSystem& p) { return !p.isActive() && p.getParticleCount() == 0; }

    // Frames stepped until the system is over, or -1 after `limit`.
    static int framesUntilOver(ParticleSystem& p, int limit = 1000) {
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
    EXPECT_FLOAT_EQ(p->getParticleLife(), 1.25f);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleTest, PositionTypeIsKept) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/forever.plist"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::FREE);
    for (int t : {1, 2, 0}) {
        p->setPositionType(static_cast<ParticleSystem::PositionType>(t));
        EXPECT_EQ(static_cast<int>(p->getPositionType()), t);
    }
}

TEST_F(ParticleTest, CreationFailsCleanly) {
    for (const char* file : {"particle/missing.plist", "particle/nomax.plist", "particle/garbage.plist"}) {
        SCOPED_TRACE(file);
        logs.lines.clear();
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
        EXPECT_GE(logs.lines.size(), 1u);
        EXPECT_EQ(logs.count("particles:"), 1u) << logs.joined();
    }
}

TEST_F(ParticleTest, FiniteSystemIsOverAfterDurationPlusTheLongestLife) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/finite.plist"));
    ASSERT_TRUE(p);
    // Emits 20 per second for 0.5 s: about 10 particles, never over 20.
    int frames = 0;
    for (; frames < 30; ++frames) {
        p->update(kFrame);
        EXPECT_LE(p->getParticleCount(), 20);
    }
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 10);
    // The last particle was born in frame 30 and lives 1.25 s (75 frames).
    const int more = framesUntilOver(*p);
    EXPECT_EQ(frames + more, 29 + 75);
}

TEST_F(ParticleTest, InfiniteSystemRunsUntilStoppedThenDiesOutWithinTheLongestLife) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/forever.plist"));
    ASSERT_TRUE(p);
    // 30 / 0.5 s = 60 per second, each living 0.6 s: the cap of 30 holds,
    // and once warm the system stays at the cap (less the one that just died).
    for (int i = 0; i < 600; ++i) {
        p->update(kFrame);
        EXPECT_LE(p->getParticleCount(), 30);
        if (i >= 60) {
            EXPECT_GE(p->getParticleCount(), 29);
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
    EXPECT_TRUE(over(*p));
}

TEST_F(ParticleTest, ResetStartsAgain) {
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/finite.plist"));
    ASSERT_TRUE(p);
    ASSERT_GT(framesUntilOver(*p), 0);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0);
    p->update(kFrame);
    p->update(kFrame);
    p->update(kFrame);
    EXPECT_EQ(p->getParticleCount(), 1);  // 20/s x 0.05 s
    EXPECT_EQ(framesUntilOver(*p), 101);
}

}  // namespace
