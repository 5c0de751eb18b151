// The runner's states and motion on fixture segments, stepped frame by frame
// through the world as a run steps it (dt 1/64 s, sample tuning: jumpspeed
// 1200, gravity -4000, downminspeed -1600, flytime 0.8, box 60 x 100, roll 60,
// role 1001 with two jumps).
#include <algorithm>
#include <cmath>

#include "data/GlobalConfigManager.h"
#include "engine/core/Action.h"
#include "engine/draw/Sprite.h"
#include "play/PlayerAnimationSpine.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/RunnerSupport.h"

using namespace engine;
using namespace runnertest;

namespace {

// Tests of movement and state changes. They call the same entry points a player's input would
// reach (jumpDown and jumpUp, rollDown and rollUp) or the direct ones (jump, roll, dash), then
// step frames and compare with values worked out from the sample tuning. One frame is 1/64 s, so
// gravity changes the speed by 62.5 per frame.
class RunnerMotionTest : public RunnerEnv {
protected:
    // A world on `segment` whose runner has landed and runs.
    Player* landedRunner(const std::string& segment = "runner_flat") {
        MapLayer* world = runWorld(segment);
        if (!world) return nullptr;
        Player* runner = world->getPlayer();
        framesUntilState(runner, PlayerStateRun);
        return runner;
    }

    // Returns an empty string when track 0 plays nothing; the pit test relies on that to see that
    // the death animation has finished.
    static std::string animationOf(Player* runner) {
        auto* figure = dynamic_cast<PlayerAnimationSpine*>(runner->getAnimation());
        if (!figure || !figure->getSkeleton() || !figure->getSkeleton()->getCurrent(0)) return "";
        return figure->getSkeleton()->getCurrent(0)->animation;
    }

    // Steps until the runner is back on the ground (run or roll); returns the
    // highest y seen and the frames taken.
    static std::pair<float, int> flight(Player* runner, int limit = 400) {
        // The start height counts towards the peak. One frame is stepped before the state is
        // tested, so a call with a runner already on the ground returns after a single frame. When
        // the limit is reached the runner may still be in the air, so callers check the state
        // themselves.
        float top = runner->getPositionY();
        int n = 0;
        do {
            frames(1);
            ++n;
            top = std::max(top, runner->getPositionY());
        } while (runner->getState() != PlayerStateRun && runner->getState() != PlayerStateRoll && n < limit);
        return {top, n};
    }
};

TEST_F(RunnerMotionTest, FirstRunnerFallsFromTheSkyAndRunsAtStandingHeight) {
    MapLayer* world = runWorld("runner_flat");
    ASSERT_NE(world, nullptr);
    Player* runner = world->getPlayer();
    EXPECT_EQ(runner->getState(), PlayerStateStand);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 400.f) << "a new runner already moves right";
    frames(1);
    EXPECT_EQ(runner->getState(), PlayerStateAir) << "placed in the air it turns to air on its first frame";
    // Being in the air without having jumped uses up one of the two jumps, as when walking off a
    // ledge.
    EXPECT_EQ(runner->getJumpTimes(), 1);
    framesUntilState(runner, PlayerStateRun);
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    EXPECT_FLOAT_EQ(runner->getPositionY(), kStandY);
    EXPECT_EQ(soundsPlayed("sound/landing.wav"), 1);
    EXPECT_EQ(animationOf(runner), "run1");
    // Standing still on the ground: gravity pulls each frame, the ground test puts it back.
    for (int i = 0; i < 10; ++i) {
        frames(1);
        ASSERT_FLOAT_EQ(runner->getPositionY(), kStandY);
        ASSERT_EQ(runner->getState(), PlayerStateRun);
    }
    EXPECT_EQ(soundsPlayed("sound/landing.wav"), 1) << "landing only from the air";
}

TEST_F(RunnerMotionTest, GroundJumpPeaks180PixelsHigherAndLands0Point6SecondsLater) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // The first factor scales the run speed, the second the jump speed; the flag turns the effect
    // and its sound on.
    runner->jump(1.f, 1.f, true);
    EXPECT_EQ(runner->getState(), PlayerStateAir);
    EXPECT_FLOAT_EQ(runner->getSpeedY(), 1200.f);
    EXPECT_EQ(animationOf(runner), "jumpup1");
    const auto [top, n] = flight(runner);
    // Sampled peak within |g| dt^2 / 8 of the exact 1200^2 / 8000.
    EXPECT_LE(top - kStandY, 180.f + 1e-3f);
    // The exact peak is 1200 * 1200 / 8000 = 180. The nearest frame is at most half a frame away
    // from it, which costs up to 4000 * dt * dt / 8, about 0.12 pixels. So the sampled peak lies
    // between 179.88 and 180.
    EXPECT_GE(top - kStandY, 180.f - 4000.f * kDt * kDt / 8.f - 1e-3f);
    // Up and down take 2 * 1200 / 4000 = 0.6 s, or 38.4 frames; the landing shows in the next
    // whole frame, the 39th.
    EXPECT_NEAR(n * kDt, 0.6f, kDt + 1e-4f);
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    EXPECT_FLOAT_EQ(runner->getPositionY(), kStandY);
    // Landing gives both jumps back.
    EXPECT_EQ(runner->getJumpTimes(), 0);
    EXPECT_EQ(soundsPlayed("sound/jump.wav"), 1);
    EXPECT_EQ(taskCount(26, -1), 1) << "one jump counted";
}

TEST_F(RunnerMotionTest, JumpFactorsScaleOnlyTheGroundJump) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // 400 * 1.5 = 600 sideways and 1200 * 0.5 = 600 upwards.
    runner->jump(1.5f, 0.5f, false);
    EXPECT_FLOAT_EQ(runner->getSpeedY(), 600.f);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 600.f);
    EXPECT_EQ(soundsPlayed("sound/jump.wav"), 0) << "no sound without the effect";
    frames(3);
    runner->jump(1.5f, 0.5f, false);
    EXPECT_EQ(runner->getJumpTimes(), 2);
    EXPECT_FLOAT_EQ(runner->getSpeedY(), 1200.f) << "the second jump ignores the factors";
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 600.f) << "and leaves speedX alone";
    // In this file taskCount 26 follows the jump from the ground and 34 the jump made in the air.
    EXPECT_EQ(taskCount(34, -1), 1);
    flight(runner);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 400.f) << "landing restores the run speed";
}

TEST_F(RunnerMotionTest, SecondJumpAtTheApexPeaksAnother180Higher) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->jump(1.f, 1.f, true);
    // 1200 / 4000 = 0.3 s = 19.2 frames: after 19 frames the runner still rises.
    frames(19);
    // After 19 frames the speed is 1200 - 19 * 62.5 = 12.5, the last positive value; the runner is
    // then within 0.03 pixels of its first peak.
    ASSERT_GT(runner->getSpeedY(), 0.f);
    const float y0 = runner->getPositionY();
    // The second jump sets the speed to 1200 again and does not add to what is left, so the peak
    // is 180 above y0.
    runner->jump(1.f, 1.f, true);
    EXPECT_EQ(animationOf(runner), "jumpsecond1");
    const auto [top, n] = flight(runner);
    EXPECT_NEAR(top, y0 + 180.f, 0.2f);
    EXPECT_NEAR(top, kStandY + 360.f, 0.5f);
    EXPECT_EQ(taskCount(34, -1), 1);
    EXPECT_EQ(taskCount(26, -1), 1);
}

TEST_F(RunnerMotionTest, ApexAnimationSwitchesToTheFall) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->jump(1.f, 1.f, false);
    frames(19);
    EXPECT_EQ(animationOf(runner), "jumpup1");
    frames(1);  // the apex passes in frame 20
    // 1200 - 20 * 62.5 = -50: the sign change between frames 19 and 20 is what switches the
    // animation.
    EXPECT_LT(runner->getSpeedY(), 0.f);
    EXPECT_EQ(animationOf(runner), "jumpdown1");
}

TEST_F(RunnerMotionTest, ThirdPressGlidesAtMinus40UntilFlytimeEvenWhenHeld) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->jump(1.f, 1.f, false);
    frames(2);
    runner->jump(1.f, 1.f, false);
    // 22 frames after the second jump the speed is 1200 - 22 * 62.5 = -175, well beyond the
    // glide's -40, so the glide has to slow the fall.
    frames(22);  // past the second apex, high up and falling faster than -40
    ASSERT_LT(runner->getSpeedY(), -40.f);
    // With both jumps used, a press means glide, and the state changes within the call.
    runner->jumpDown(1.f, 1.f, false);  // held from here on
    EXPECT_EQ(runner->getState(), PlayerStateGlide);
    EXPECT_EQ(animationOf(runner), "Glide");
    int glideFrames = 0;
    float lastY = runner->getPositionY();
    while (runner->getState() == PlayerStateGlide && glideFrames < 200) {
        frames(1);
        ++glideFrames;
        if (runner->getState() == PlayerStateGlide) {
            EXPECT_GE(runner->getSpeedY(), -40.f);
            // No half-step term: the glide moves by the old speed times dt
            // (the first glide frame still by the speed before the glide).
            if (glideFrames > 1) {
                // 40 / 64 = 0.625 pixels per frame. The whole glide costs little height, so the
                // runner does not reach the ground before flytime ends.
                EXPECT_FLOAT_EQ(runner->getPositionY() - lastY, -40.f * kDt);
            }
        }
        lastY = runner->getPositionY();
    }
    // 0.8 * 64 = 51.2 frames, so the glide ends in the 52nd. The small subtraction keeps a
    // rounding error from adding a frame when the quotient is whole.
    EXPECT_EQ(glideFrames, static_cast<int>(std::ceil(0.8f / kDt - 1e-4f))) << "flytime 0.8 s";
    EXPECT_EQ(runner->getState(), PlayerStateAir);
    EXPECT_EQ(animationOf(runner), "jumpdown1");
    // Released and pressed again: no second glide in the same air phase.
    runner->jumpUp();
    runner->jumpDown(1.f, 1.f, false);
    EXPECT_EQ(runner->getState(), PlayerStateAir);
    // This release matters for the last part of the test: a press made while another is still held
    // is counted but does not act, so the press after the landing could not start a glide.
    runner->jumpUp();
    flight(runner);
    // After a landing the glide is allowed again.
    runner->jump(1.f, 1.f, false);
    // Both jumps are made in the same frame. jump() does not go through the press count, so
    // nothing has to be released in between, and the next press finds no jump left.
    runner->jump(1.f, 1.f, false);
    runner->jumpDown(1.f, 1.f, false);
    EXPECT_EQ(runner->getState(), PlayerStateGlide);
}

TEST_F(RunnerMotionTest, ReleasingTheJumpEndsTheGlide) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->jump(1.f, 1.f, false);
    // Two jumps without a frame between them use up both, so the press below starts the glide
    // although the runner is still rising.
    runner->jump(1.f, 1.f, false);
    runner->jumpDown(1.f, 1.f, false);
    ASSERT_EQ(runner->getState(), PlayerStateGlide);
    frames(5);
    runner->jumpUp();
    EXPECT_EQ(runner->getState(), PlayerStateAir);
}

TEST_F(RunnerMotionTest, TwoPressesWithoutReleaseActOnceAndTheGlideNeedsTwoReleases) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // Presses are counted and the first of them acts. Two inputs held at once, such as two
    // fingers, therefore give one jump and a count of 2.
    runner->jumpDown(1.f, 1.f, false);
    runner->jumpDown(1.f, 1.f, false);
    EXPECT_EQ(runner->getJumpTimes(), 1) << "the second press is not a second jump";
    EXPECT_EQ(runner->getJumpPress(), 2);
    runner->jumpUp();
    runner->jumpUp();
    runner->jump(1.f, 1.f, false);  // the real second jump
    ASSERT_EQ(runner->getJumpTimes(), 2);
    // The first press starts the glide and the second raises the count to 2. The glide lasts until
    // the count is back at 0, so one release must not end it.
    runner->jumpDown(1.f, 1.f, false);
    runner->jumpDown(1.f, 1.f, false);
    ASSERT_EQ(runner->getState(), PlayerStateGlide);
    runner->jumpUp();
    EXPECT_EQ(runner->getState(), PlayerStateGlide) << "one press still held";
    runner->jumpUp();
    EXPECT_EQ(runner->getState(), PlayerStateAir);
}

TEST_F(RunnerMotionTest, WalkingOffALedgeLeavesOneJump) {
    Player* runner = landedRunner("runner_pit");
    ASSERT_NE(runner, nullptr);
    // The pit starts at x 640; the box (60 wide) leaves the ground past 670.
    while (runner->getState() == PlayerStateRun) frames(1);
    EXPECT_EQ(runner->getState(), PlayerStateAir);
    // The position is the middle of the box, so x - 30 is its rear edge: the whole box has to be
    // over the pit before the runner falls.
    EXPECT_GE(runner->getPositionX() - 30.f, 640.f);
    EXPECT_EQ(runner->getJumpTimes(), 1) << "the fall counts as one jump";
    runner->jump(1.f, 1.f, false);
    EXPECT_EQ(runner->getJumpTimes(), 2);
    EXPECT_FLOAT_EQ(runner->getSpeedY(), 1200.f);
    EXPECT_EQ(taskCount(34, -1), 1) << "a jump in the air is a second jump";
    runner->jumpDown(1.f, 1.f, false);
    EXPECT_EQ(runner->getState(), PlayerStateGlide) << "no jump left: the glide";
}

TEST_F(RunnerMotionTest, RollShrinksTheBoxAndReleaseStandsUp) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->rollDown();
    EXPECT_EQ(runner->getState(), PlayerStateRoll);
    // The box shrinks from 100 to 60 while the position stays at the standing height: the height
    // is taken off at the top, not at the feet.
    EXPECT_FLOAT_EQ(runner->getHeight(), 60.f);
    EXPECT_EQ(animationOf(runner), "huachan1");
    EXPECT_EQ(soundsPlayed("sound/jump_xiahua.wav"), 1);
    frames(10);
    EXPECT_EQ(runner->getState(), PlayerStateRoll);
    EXPECT_FLOAT_EQ(runner->getPositionY(), kStandY);
    runner->rollUp();
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    EXPECT_FLOAT_EQ(runner->getHeight(), 100.f);
    EXPECT_EQ(animationOf(runner), "run1");
}

TEST_F(RunnerMotionTest, JumpFromARollRestoresTheHeight) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->rollDown();
    // The roll press is not released here. The jump brings back the full box for the flight, and
    // the held press turns the landing into a roll again.
    runner->jump(1.f, 1.f, false);
    EXPECT_EQ(runner->getState(), PlayerStateAir);
    EXPECT_FLOAT_EQ(runner->getHeight(), 100.f);
    // Still held: the landing is a roll, with the roll sound.
    flight(runner);
    EXPECT_EQ(runner->getState(), PlayerStateRoll);
    EXPECT_FLOAT_EQ(runner->getHeight(), 60.f);
    EXPECT_EQ(soundsPlayed("sound/landing.wav"), 1) << "only the first landing from the sky";
    // One for the press on the ground and one for the landing in a roll, which takes the place of
    // the landing sound.
    EXPECT_EQ(soundsPlayed("sound/jump_xiahua.wav"), 2);
}

TEST_F(RunnerMotionTest, RollPressInTheAirDivesAndLandsRolling) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->jump(1.f, 1.f, false);
    frames(5);
    ASSERT_GT(runner->getSpeedY(), 0.f);
    // The press replaces the upward speed at once with downminspeed. After 5 frames the runner is
    // about 82 pixels up, and at 25 pixels or more per frame it is down in some 4 frames.
    runner->rollDown();
    EXPECT_FLOAT_EQ(runner->getSpeedY(), -1600.f);
    EXPECT_EQ(runner->getState(), PlayerStateAir);
    EXPECT_TRUE(runner->isRollHold());
    const auto [top, n] = flight(runner);
    EXPECT_LT(n, 10) << "the dive comes straight down";
    EXPECT_EQ(runner->getState(), PlayerStateRoll);
    runner->rollUp();
    EXPECT_EQ(runner->getState(), PlayerStateRun);
}

TEST_F(RunnerMotionTest, RollForSecondsReleasesByItself) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // Stands for a press and its own release: 0.5 s is 32 frames, so it still rolls after 31 and
    // runs again after 33, with the press count back at 0.
    runner->roll(0.5f);
    EXPECT_EQ(runner->getState(), PlayerStateRoll);
    frames(31);
    EXPECT_EQ(runner->getState(), PlayerStateRoll);
    frames(2);
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    EXPECT_EQ(runner->getRollPress(), 0);
}

TEST_F(RunnerMotionTest, RisingThroughAPlatformPassesItAndFallsBackToTheGround) {
    Player* runner = landedRunner("runner_ledge");
    ASSERT_NE(runner, nullptr);
    // The jump peaks at 355, inside row 6 (y 320 to 384): no landing on the way down.
    runner->jump(1.f, 1.f, false);
    const auto [top, n] = flight(runner);
    // The feet are 16 pixels above the position. At the peak they reach 355 + 16 = 371, inside the
    // row but below its top edge at 384, so the fall never crosses that edge.
    EXPECT_GT(top + 16.f, 320.f) << "the feet reached into the platform row";
    EXPECT_FLOAT_EQ(runner->getPositionY(), kStandY);
    EXPECT_NEAR(n * kDt, 0.6f, kDt + 1e-4f);
}

TEST_F(RunnerMotionTest, FallingThroughAPlatformTopLandsOnIt) {
    Player* runner = landedRunner("runner_ledge");
    ASSERT_NE(runner, nullptr);
    runner->jump(1.f, 1.f, false);
    frames(19);
    // The feet get to 535 + 16 = 551, above the edge at 384, so this time the fall crosses it from
    // above. The landing puts the position at 384 - 17 = 367.
    runner->jump(1.f, 1.f, false);  // peaks near 535, above the top edge 384
    const auto [top, n] = flight(runner);
    EXPECT_GT(top + 16.f, 384.f);
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    EXPECT_FLOAT_EQ(runner->getPositionY(), 367.f) << "feet one pixel below the row's top edge";
    for (int i = 0; i < 5; ++i) frames(1);
    EXPECT_FLOAT_EQ(runner->getPositionY(), 367.f) << "it stays on the platform";
}

// One long step: where the fall starts, how long the step is and where the runner must stand
// afterwards. startY and landY are positions, so the feet are 16 higher. The name becomes part of
// the test name and must be unique.
struct LongFrameCase {
    const char* name;
    const char* segment;
    float startY;
    float dt;
    float landY;
};

// Adds the parameter to the motion fixture, so landedRunner() is at hand here too.
class RunnerLongFrameTest : public RunnerMotionTest, public ::testing::WithParamInterface<LongFrameCase> {};

TEST_P(RunnerLongFrameTest, OneLongFrameLandsOnTheLowestPlatformRowCrossed) {
    const LongFrameCase c = GetParam();
    Player* runner = landedRunner(c.segment);
    ASSERT_NE(runner, nullptr);
    // Stepping is turned off so that the single move() below is the whole motion.
    stage_->setStepping(false);
    // The jump is there to put the runner in the air, since a roll press on the ground would roll
    // instead of dive.
    runner->jump(1.f, 1.f, false);
    runner->setPosition(700.f, c.startY);
    runner->rollDown();  // dive at -1600
    // Released before the move: a press still held would make the landing a roll, and the test
    // expects a run.
    runner->rollUp();
    // The step covers 1600 * dt plus 2000 * dt * dt downwards. For 0.25 s that is 400 + 125 = 525,
    // taking the feet from 586 to 61, past every row edge in between.
    runner->move(c.dt);
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    EXPECT_FLOAT_EQ(runner->getPositionY(), c.landY);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RunnerLongFrameTest,
    ::testing::Values(
        // From above row 3 (top 576) down past row 6's top (384): rows 3 and 6 crossed, the lower wins.
        LongFrameCase{"BothRowsLowerWins", "runner_rows", 570.f, 0.15f, 367.f},
        // Only row 3 crossed.
        LongFrameCase{"UpperRowOnly", "runner_rows", 570.f, 0.01f, 559.f},
        // From above the ledge into the ground's top row in one frame.
        LongFrameCase{"LedgeThenGroundTop", "runner_ledge", 390.f, 0.14f, kStandY},
        // Deep into the ground: the lowest crossed row is ground row 11, and the
        // runner stands sunk in the ground there (the rule, not a bug).
        LongFrameCase{"SunkIntoTheGround", "runner_rows", 570.f, 0.25f, 768.f - 11 * 64.f - 17.f}),
    [](const ::testing::TestParamInfo<LongFrameCase>& test) { return std::string(test.param.name); });

TEST_F(RunnerMotionTest, FallingIntoAPitKillsOnceAtTheFirstFrameBelowTheWorld) {
    Player* runner = landedRunner("runner_pit");
    ASSERT_NE(runner, nullptr);
    // The bound of -200 ends the loop if the runner never dies, and the assertion after it then
    // fails.
    while (runner->getState() != PlayerStateDead && runner->getPositionY() > -200.f) {
        const float before = runner->getPositionY();
        frames(1);
        if (runner->getState() != PlayerStateDead) {
            ASSERT_GT(runner->getPositionY(), -17.f) << "alive below the bottom row (fell from " << before << ")";
        }
    }
    ASSERT_EQ(runner->getState(), PlayerStateDead);
    // At -17 the feet are at -1, one pixel below the bottom of the world: the same 17 pixels as in
    // a landing.
    EXPECT_LE(runner->getPositionY(), -17.f);
    EXPECT_TRUE(runner->getDie());
    EXPECT_EQ(runner->getLife(), 0);
    EXPECT_EQ(soundsPlayed("sound/die.wav"), 1);
    EXPECT_EQ(animationOf(runner), "siwang");
    frames(70);
    EXPECT_EQ(soundsPlayed("sound/die.wav"), 1) << "a dead runner is not killed again";
    EXPECT_EQ(animationOf(runner), "") << "the death animation plays once";
    EXPECT_LT(runner->getPositionY(), -100.f) << "the body still falls";
}

TEST_F(RunnerMotionTest, DeathRunOutSlidesToAStopInTwoSeconds) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->die();
    EXPECT_FLOAT_EQ(runner->getDieTime(), 2.f);
    // The speed falls in a straight line over the first 1.5 s of the 2 s: 400 * 1.0 / 1.5 is about
    // 266.7 after half a second.
    frames(32);  // 0.5 s: (1.5 - 0.5) / 1.5 of the speed
    EXPECT_NEAR(runner->getSpeedX(), 400.f * 1.f / 1.5f, 1e-3f);
    frames(64);  // 1.5 s gone: resting for the last 0.5 s
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 0.f);
    const float x = runner->getPositionX();
    // 32 + 64 + 40 = 136 frames, past the end of the 2 s, so the end of dying must not set the
    // body moving again.
    frames(40);
    EXPECT_FLOAT_EQ(runner->getPositionX(), x);
    EXPECT_FLOAT_EQ(runner->getSpeed(), 0.f);
}

TEST_F(RunnerMotionTest, SetSpeedWhileAirborneWaitsForTheLanding) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->setSpeed(500.f);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 500.f) << "running: at once";
    runner->jump(1.f, 1.f, false);
    // The new run speed is kept but speedX stays as it is in the air; the landing applies it.
    runner->setSpeed(600.f);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 500.f);
    flight(runner);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 600.f);
}

TEST_F(RunnerMotionTest, RunningSoundEveryQuarterSecond) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // The sounds made while falling in and landing are cleared first, so that the 64 frames count
    // alone: one sound in every 16 frames gives 4.
    Audio::getInstance()->drainStarted();
    frames(64);
    EXPECT_EQ(soundsPlayed("sound/run.wav"), 4);
    runner->jump(1.f, 1.f, false);
    Audio::getInstance()->drainStarted();
    // 20 frames are longer than a quarter second, so a sound would have come due, and shorter than
    // the flight of 39 frames, so the runner is in the air throughout.
    frames(20);
    EXPECT_EQ(soundsPlayed("sound/run.wav"), 0) << "only while running";
}

TEST_F(RunnerMotionTest, ShadowFollowsTheGroundBelowAndShrinksWithHeight) {
    Player* runner = landedRunner("runner_pit");
    ASSERT_NE(runner, nullptr);
    Sprite* shadow = runner->getShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_FLOAT_EQ(shadow->getPositionY(), 0.f);
    runner->jump(1.f, 1.f, false);
    frames(10);
    const float y = runner->getPositionY();
    // The shadow's height is relative to the runner, so it goes down by as much as the runner goes
    // up and stays on the ground.
    EXPECT_FLOAT_EQ(shadow->getPositionY(), kStandY - y);
    // After 10 frames the runner is about 138.7 up, giving (370 - 138.7) / 370 = 0.625. From 259
    // pixels upwards the scale rests at 0.3.
    EXPECT_FLOAT_EQ(shadow->getScale(), std::max(0.3f, (kStandY - y + 370.f) / 370.f));
    flight(runner);
    // Over the pit there is nothing below: no shadow.
    while (runner->getState() == PlayerStateRun) frames(1);
    frames(1);
    EXPECT_FALSE(shadow->isVisible());
}

TEST_F(RunnerMotionTest, LifeStagesByPercentage) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    const int top = runner->getLifeTop();
    ASSERT_GT(top, 0);
    struct Case {
        int percent;
        int stage;
    };
    // lifeheight 60, lifelow 30.
    for (const Case& c : {Case{100, 1}, Case{60, 1}, Case{59, 2}, Case{30, 2}, Case{29, 3}, Case{0, 3}}) {
        // Rounded up to the smallest life that reaches the percentage. With a maximum of 100, 59%
        // gives 59. With 30 it would give 18, which is 60% again, so the next line would skip that
        // case.
        runner->setLife((top * c.percent + 99) / 100);
        if (runner->getLife() * 100 / top != c.percent) continue;  // not representable with this maximum
        EXPECT_EQ(runner->getLifeStage(), c.stage) << c.percent << "%";
    }
    // At 0% the stage is 3, but with a maximum of 0 the percentage cannot be formed and the first
    // stage is expected.
    runner->setLifeTop(0);
    EXPECT_EQ(runner->getLifeStage(), 1) << "no maximum: no division";
}

TEST_F(RunnerMotionTest, ResetRunStandsUpFromAnyState) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->jump(1.5f, 1.f, false);
    // Called in the air: the state, the speed (600 back to 400) and the animation are set at once,
    // without a landing.
    runner->resetRun();
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 400.f);
    EXPECT_EQ(animationOf(runner), "run1");
}

// --- dash -----------------------------------------------------------------------

TEST_F(RunnerMotionTest, DashLiftsToHeight500AndNeverFalls) {
    Player* runner = landedRunner("runner_pit");
    ASSERT_NE(runner, nullptr);
    // The first argument is the time in seconds, the second the factor on the run speed: 400 * 3 =
    // 1200.
    runner->dash(3.f, 3.f, false);
    EXPECT_EQ(runner->getState(), PlayerStateDash);
    EXPECT_FLOAT_EQ(runner->getSpeedX(), 1200.f);
    EXPECT_EQ(animationOf(runner), "chongci");
    EXPECT_EQ(soundsPlayed("sound/eagle.wav"), 1);
    // Over the pit and beyond for 2 s: no fall, no death.
    for (int i = 0; i < 130; ++i) {
        frames(1);
        ASSERT_EQ(runner->getState(), PlayerStateDash);
    }
    // By now the lift has ended, and the height is held until the dash is over.
    EXPECT_NEAR(runner->getPositionY(), 500.f, 0.01f);
    EXPECT_TRUE(runner->getInvincible());
    // 130 + 62 = 192 frames, exactly the 3 s of the dash.
    frames(62);
    EXPECT_NE(runner->getState(), PlayerStateDash);
    EXPECT_FALSE(runner->isDash());
    flight(runner);
    EXPECT_EQ(runner->getState(), PlayerStateRun) << "after the dash it falls and lands";
}

TEST_F(RunnerMotionTest, DashEndStopsOnlyTheLiftNotAPendingRollRelease) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->dash(0.5f, 1.f, false);
    runner->roll(1.f);  // held during the dash, released 1 s later
    // 40 frames are 0.625 s, past the dash of 0.5 s but before the roll's release at 1 s. If the
    // end of the dash stopped every running action on the runner, the release would be lost and
    // the press count would stay at 1.
    frames(40);         // the dash has ended
    ASSERT_FALSE(runner->isDash());
    EXPECT_TRUE(runner->isRollHold());
    frames(40);  // past the 1 s release
    EXPECT_FALSE(runner->isRollHold()) << "the roll release still ran";
    EXPECT_EQ(runner->getRollPress(), 0);
    flight(runner);
    EXPECT_EQ(runner->getState(), PlayerStateRun) << "no roll held for ever";
}

TEST_F(RunnerMotionTest, DashEndCancelsTheLiftWhenTheDashIsShorterThanIt) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->dash(1.f, 1.f, false);
    // Two frames past the dash of 64. The lift needs longer than that, so the runner is still
    // below 500; a lift left running would go on raising it against gravity.
    frames(66);
    ASSERT_EQ(runner->getState(), PlayerStateAir);
    const float y = runner->getPositionY();
    EXPECT_LT(y, 500.f);
    frames(1);
    EXPECT_LT(runner->getPositionY(), y) << "falling, no longer lifted";
}

TEST_F(RunnerMotionTest, EveryDashIsLiftedFrameByFrameAsTheFirst) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    // The heights of a 1 s dash from the ground, the lift cut short by its end.
    auto dashHeights = [&] {
        std::vector<float> heights;
        runner->dash(1.f, 1.f, false);
        // 70 frames take in the whole dash and the first 6 frames after it, so the samples also
        // cover the change from lift to fall. The flight then brings the runner back to the ground
        // for the next call.
        for (int i = 0; i < 70; ++i) {
            frames(1);
            heights.push_back(runner->getPositionY());
        }
        flight(runner);
        return heights;
    };
    const float ground = runner->getPositionY();
    const std::vector<float> first = dashHeights();
    // The next dash must start from the same state and height, or the lists could not match.
    ASSERT_EQ(runner->getState(), PlayerStateRun);
    ASSERT_FLOAT_EQ(runner->getPositionY(), ground);
    // The heights are compared exactly, without a tolerance: anything a dash left behind for the
    // next one, such as leftover lift time, would show.
    EXPECT_EQ(dashHeights(), first);
    EXPECT_EQ(dashHeights(), first) << "and again";
    // From mid-jump the lift rises less and still ends at 500.
    runner->jump(1.f, 1.f, true);
    frames(8);
    // 8 frames of a jump give 150 - 31.25 = 118.75 pixels, so the lift starts clearly above the
    // ground and has less far to go to 500.
    ASSERT_GT(runner->getPositionY(), ground + 50.f);
    runner->dash(3.f, 3.f, false);
    frames(130);
    EXPECT_NEAR(runner->getPositionY(), 500.f, 0.01f);
}

TEST_F(RunnerMotionTest, PressesDuringADashOnlyCount) {
    Player* runner = landedRunner();
    ASSERT_NE(runner, nullptr);
    runner->dash(1.f, 1.f, false);
    // During a dash a press raises its count but causes no jump, so no jump is tallied. The count
    // still has to be kept, or the release that follows would have no press to match.
    runner->jumpDown(1.f, 1.f, true);
    EXPECT_EQ(runner->getState(), PlayerStateDash);
    EXPECT_EQ(runner->getJumpPress(), 1);
    EXPECT_EQ(taskCount(26, -1), 0);
    runner->jumpUp();
    // The same holds for the roll: it is remembered as held, and the dash goes on.
    runner->rollDown();
    EXPECT_EQ(runner->getState(), PlayerStateDash);
    EXPECT_EQ(runner->getRollPress(), 1);
}

}  // namespace
