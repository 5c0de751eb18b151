// The runner's life, shields, magnet, dash timing and skill energy as far as
// the runner holds them itself (sample role 1001: life 100; skill 1001 level
// 1: a one-hit shield for 5 s at 100 energy, score 100).
#include "engine/media/SkeletonAnimation.h"
#include "play/PlayerAnimationSpine.h"
#include "play/ShowEffectSpine.h"
#include "play/RunnerSupport.h"

using namespace engine;
using namespace runnertest;

namespace {

// Tests of the values the runner keeps for itself. Most start from a runner that has landed and
// runs on flat ground, then call the runner directly and use frames() to let its timers run down.
class RunnerLifeTest : public RunnerEnv {
protected:
    // Returns null if the world cannot be set up, so callers assert on the result first. Reaching
    // the run state is not checked here.
    Player* landedRunner() {
        MapLayer* world = runWorld("runner_flat");
        if (!world) return nullptr;
        Player* runner = world->getPlayer();
        framesUntilState(runner, PlayerStateRun);
        return runner;
    }

    // One-shot effects the runner added to itself, by animation name.
    static int childEffects(Player* runner, const std::string& animation) {
        // Effects without a skeleton, or with nothing playing on track 0, are skipped, so an
        // effect is counted while its animation is the current one.
        int n = 0;
        for (Node* child : runner->getChildren())
            if (auto* effect = dynamic_cast<ShowEffectSpine*>(child))
                if (effect->getSkeleton() && effect->getSkeleton()->getCurrent(0) &&
                    effect->getSkeleton()->getCurrent(0)->animation == animation)
                    ++n;
        return n;
    }
};

TEST_F(RunnerLifeTest, TwoHitsWithinTheHurtInvincibilityCostOnce) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->getLife(), 100);
    runner->hurt(10);
    EXPECT_EQ(runner->getLife(), 90);
    EXPECT_FLOAT_EQ(runner->getInvincibleTime(), 1.5f);
    EXPECT_TRUE(runner->getInvincible());
    frames(10);
    auto* figure = dynamic_cast<PlayerAnimationSpine*>(runner->getAnimation());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getSkeleton()->getOpacity(), 150) << "dimmed while it cannot be hurt";
    // Only 10 of the 96 frames of invincibility have passed, so this hit must change nothing.
    runner->hurt(10);
    EXPECT_EQ(runner->getLife(), 90);
    frames(87);  // 97 frames > 1.5 s
    EXPECT_FALSE(runner->getInvincible());
    runner->hurt(10);
    EXPECT_EQ(runner->getLife(), 80);
}

TEST_F(RunnerLifeTest, DamageEqualToTheLifeLeftKills) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // The boundary case: 100 - 100 leaves exactly 0, which already counts as dead, and the time of
    // dying starts at 2 s.
    runner->hurt(100);
    EXPECT_EQ(runner->getLife(), 0);
    EXPECT_EQ(runner->getState(), PlayerStateDead);
    EXPECT_FLOAT_EQ(runner->getDieTime(), 2.f);
    runner->hurt(5);
    runner->dash(3.f, 3.f, true);
    EXPECT_EQ(runner->getState(), PlayerStateDead) << "a dead runner ignores hurt and dash";
    EXPECT_FALSE(runner->isDash());
}

TEST_F(RunnerLifeTest, LifeNeverExceedsItsMaximum) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->setLife(250);
    EXPECT_EQ(runner->getLife(), 100);
    // Lowering the maximum also cuts the life already held, from 100 to 40.
    runner->setLifeTop(40);
    EXPECT_EQ(runner->getLife(), 40);
}

TEST_F(RunnerLifeTest, InvincibilityOnlyLengthens) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->setInvincible(2.f);
    // A shorter time does not replace a longer one: after 2 s and then 0.5 s, 2 s remain.
    runner->setInvincible(0.5f);
    EXPECT_FLOAT_EQ(runner->getInvincibleTime(), 2.f);
}

TEST_F(RunnerLifeTest, SkillNeedsFullEnergyAndDropsEnergyWhileItRuns) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->addSkillEnergy(60);
    EXPECT_FLOAT_EQ(runner->getSkillEnergy(), 60.f);
    runner->useSkill();
    EXPECT_FALSE(runner->isSkillUsing()) << "refused below the skill's energy";
    EXPECT_FLOAT_EQ(runner->getSkillEnergy(), 60.f);
    // 60 + 60 would be 120; the surplus of 20 is dropped.
    runner->addSkillEnergy(60);
    EXPECT_FLOAT_EQ(runner->getSkillEnergy(), 100.f) << "capped at the skill's energy";
    runner->useSkill();
    EXPECT_TRUE(runner->isSkillUsing());
    EXPECT_FLOAT_EQ(runner->getSkillEnergy(), 0.f);
    EXPECT_TRUE(runner->isOnceShield()) << "skill type 1: a one-hit shield for its time";
    EXPECT_FLOAT_EQ(tallies()->getSkillScore(), 100.f);
    EXPECT_EQ(taskCount(32, 100111), 1);
    runner->addSkillEnergy(50);
    EXPECT_FLOAT_EQ(runner->getSkillEnergy(), 0.f) << "energy during a skill is lost";
}

TEST_F(RunnerLifeTest, TimedShieldBreaksByItselfWithBlastAndShortInvincibility) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // With false the time counts: 1 s is 64 frames, so the shield must still stand after 63 and be
    // gone after one more.
    runner->setOnceShield(false, 1.f);
    EXPECT_TRUE(runner->isShield());
    EXPECT_TRUE(runner->getInvincible());
    frames(63);
    EXPECT_TRUE(runner->isOnceShield());
    Audio::getInstance()->drainStarted();
    frames(1);  // 1 s
    EXPECT_FALSE(runner->isOnceShield());
    // Exactly 0.5 s: the invincibility given by the break has not yet been counted down in the
    // frame of the break.
    EXPECT_FLOAT_EQ(runner->getInvincibleTime(), 0.5f);
    EXPECT_EQ(soundsPlayed("sound/waterjiesu.wav"), 1);
    EXPECT_EQ(childEffects(runner, "blast"), 1);
}

TEST_F(RunnerLifeTest, ShieldUntilHitNeverRunsOut) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // With true the shield waits for a hit and the time of 0 is not an immediate end; 640 frames
    // are 10 s.
    runner->setOnceShield(true, 0.f);
    frames(640);
    EXPECT_TRUE(runner->isOnceShield());
    runner->removeOnceShield();
    EXPECT_FALSE(runner->isShield());
    EXPECT_FLOAT_EQ(runner->getInvincibleTime(), 0.5f);
}

TEST_F(RunnerLifeTest, ShieldSkillEndsWhenItsShieldBreaks) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->addSkillEnergy(100);
    runner->useSkill();
    ASSERT_TRUE(runner->isSkillUsing());
    frames(5);
    // The skill would last 5 s, or 320 frames, and just 5 have passed. Breaking its shield must
    // end it within this call, without another frame.
    runner->removeOnceShield();  // hit
    EXPECT_FALSE(runner->isSkillUsing());
}

TEST_F(RunnerLifeTest, DashCutsALongerMagnetAndASecondDashLengthensIt) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // The 20 s magnet is longer than the 2 s dash below, so the dash has to shorten it.
    runner->setAttract(20.f, false, true);
    runner->dash(2.f, 3.f, true);
    EXPECT_FLOAT_EQ(runner->getAttractTime(), 2.f) << "the magnet runs exactly as long as the dash";
    frames(32);
    const float y = runner->getPositionY();
    // After 32 frames 1.5 s of the first dash are left. The second sets the time to 5 s and does
    // not add to it, and its factor 2 gives 400 * 2 = 800.
    runner->dash(5.f, 2.f, true);
    EXPECT_FLOAT_EQ(runner->getDashTime(), 5.f);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 800.f) << "the new speed applies";
    EXPECT_EQ(runner->getState(), PlayerStateDash);
    frames(1);
    EXPECT_GT(runner->getPositionY(), y) << "the first lift goes on";
    frames(300);  // 4.7 s after the second dash
    EXPECT_EQ(runner->getState(), PlayerStateDash);
    // 1 + 300 + 25 = 326 frames, just past the 320 of a 5 s dash, so the invincibility of one
    // second has hardly run down and is still above 0.5 s.
    frames(25);
    EXPECT_FALSE(runner->isDash());
    // The dash's end: a one-hit shield for one second and one second of invincibility.
    EXPECT_TRUE(runner->isOnceShield());
    EXPECT_GT(runner->getInvincibleTime(), 0.5f);
}

TEST_F(RunnerLifeTest, MissingRowsAreLoggedAndTheRunnerStillRuns) {
    MapLayer* world = runWorld("runner_flat");
    ASSERT_NE(world, nullptr);
    Player* runner = Player::create(9999, 1, 8888, 1);
    ASSERT_NE(runner, nullptr);
    // The key of a level row is the role number times 100 plus the level: 9999 * 100 + 1 = 999901.
    EXPECT_EQ(logsContaining("Player: no role row 9999"), 1);
    EXPECT_EQ(logsContaining("Player: no skill row 8888"), 1);
    EXPECT_EQ(logsContaining("Player: no role level row 999901"), 1);
    world->addChild(runner, 30);
    runner->setPosition(200.f, 400.f);
    // This second runner is moved by hand. The fall from 400 to the standing height 175 takes
    // about 0.34 s, or 22 frames, so 40 are enough to land.
    for (int i = 0; i < 40; ++i) runner->move(kDt);
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    EXPECT_FLOAT_EQ(runner->getPositionY(), kStandY);
    runner->addSkillEnergy(10);
    // Without its skill row the runner must take energy, skill and attack calls without starting a
    // skill.
    runner->useSkill();
    runner->attack();
    EXPECT_FALSE(runner->isSkillUsing());
    EXPECT_EQ(runner->getLifeStage(), 1);
}

}  // namespace
