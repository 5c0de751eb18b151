// The run's objects by their own rules: the obstacle contact table (stomp,
// side hit, friendly spring), monsters gliding in, following and flying,
// each prop type's effect, shields breaking what they meet, and a dash
// scoring each rammed obstacle once. Steps at the host's 1/60 s.
#include <cmath>
#include <map>
#include <vector>
#include <string>

#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/media/Audio.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/Coin.h"
#include "play/ControlLayer.h"
#include "play/Monster.h"
#include "play/Obstacle.h"
#include "play/PlayScene.h"
#include "play/PropButton.h"
#include "engine/draw/LabelAtlas.h"
#include "play/Prop.h"
#include "play/StatusLayer.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

// Sixty steps of this length make one second, so the frame counts below read as time: step(30) is
// half a second, step(120) two.
constexpr float kFrame = 1.0f / 60.0f;

// Shared ground for the tests here. startRun fills scene_ and world_, so it has to run before
// obstacleAt or any use of world_. Both are plain pointers that each startRun sets anew; a pointer
// kept from an earlier run in the same test must not be used after it.
class WorldObjectRulesTest : public WorldEnv {
protected:
    // A run of level 1201 in its play scene, the runner landed and running.
    Player* startRun() {
        // The tests with a case table call startRun once per case inside one test, so each run
        // begins by resetting the director the previous case left running.
        Director::getInstance()->reset();
        scene_ = PlayScene::create();
        // A fatal gtest assertion cannot stand in a function that returns a value, so failure goes
        // back as null and the caller's ASSERT_NE ends the test.
        if (!scene_) return nullptr;
        Director::getInstance()->runWithScene(scene_);
        world_ = scene_->getMapLayer();
        Player* runner = world_->getPlayer();
        // Waits for the landing, but for no more than 120 frames (2 s). If the runner never
        // reaches the run state it is returned as it is, and the test fails on its own checks
        // instead of hanging.
        for (int i = 0; i < 120 && runner->getState() != PlayerStateRun; ++i) step(1);
        return runner;
    }
    static void step(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    // The obstacle comes back asleep; the caller wakes it with active(). The 64 x 64 size is the
    // map object's, while the box comes from the code's row: 4002 is 60 high, so at the default y
    // its top is 192 + 60 = 252. Null is passed on for the caller to assert.
    Obstacle* obstacleAt(int code, float x, float y = 192.f) {
        Obstacle* obstacle = Obstacle::create(code, Vec2(x, y), Size(64, 64));
        if (obstacle) world_->addChild(obstacle, 20);
        return obstacle;
    }
    // Peeks without emptying the list, so sounds from earlier in the run count too. Tests call
    // drainStarted() just before the action they measure.
    static int soundsPlayed(const std::string& file) {
        int n = 0;
        for (const auto& started : Audio::getInstance()->peekStarted())
            if (started.file == file) ++n;
        return n;
    }
    // Uses the stock up one piece at a time, then adds the wanted count, so the result does not
    // depend on what the profile held. A count of 0 just empties it.
    static void setStock(int prop, int count) {
        while (profile()->getPropNumber(prop) > 0) profile()->useGameTool(prop, false);
        if (count > 0) profile()->addGameTool(prop, count, false);
    }

    PlayScene* scene_ = nullptr;
    MapLayer* world_ = nullptr;
};

// Records 40 frames of a used and restarted obstacle and of a newly made one, then compares the
// two records. Whatever restart fails to put back, in flags or in the skeleton's pose, shows up as
// a differing line.
TEST_F(WorldObjectRulesTest, ARestartedObstacleWakesAndPlaysFrameByFrameAsANewOne) {
    ASSERT_NE(startRun(), nullptr);
    // What the obstacle is and shows each frame after it wakes.
    auto wake = [&](Obstacle* obstacle) {
        std::vector<std::string> shown;
        obstacle->active();
        for (int frame = 0; frame < 40; ++frame) {
            step(1);
            // One line of text per frame: the three flags, the figure's height and each quad
            // corner. std::to_string writes six decimals, so equal lines mean equal poses to that
            // precision.
            std::string line = std::to_string(obstacle->isActive()) + std::to_string(obstacle->getDie()) +
                               std::to_string(obstacle->isTarget()) + " " +
                               std::to_string(obstacle->getFigure()->getPositionY());
            for (const SkeletonQuad& quad : obstacle->getFigure()->getQuads())
                for (const Vec2& corner : quad.corners)
                    line += " " + std::to_string(corner.x) + "," + std::to_string(corner.y);
            shown.push_back(line);
        }
        return shown;
    };
    const float x = world_->getViewX() + 900.f;
    // The reference keeps the obstacle alive once it is taken out of the world, which would
    // otherwise drop the parent's hold on it.
    const RefPtr<Obstacle> used(obstacleAt(4002, x));
    ASSERT_NE(used, nullptr);
    ASSERT_NE(used->getFigure(), nullptr);
    EXPECT_FALSE(used->canRestart()) << "still in the world";
    // This record is thrown away. The point is to run the animation on for 40 frames, so that the
    // restart has a used pose to undo.
    wake(used.get());
    // Target and dead are set by hand so that the checks after restart prove they are cleared, not
    // merely that they were never set.
    used->setTarget(true);
    used->setDie(true);
    used->removeFromParentAndCleanup(true);
    // Being out of the world is what changed since the earlier check: canRestart was false while
    // the obstacle still had its parent.
    ASSERT_TRUE(used->canRestart());

    used->restart(Vec2(x + 300.f, 192.f));
    EXPECT_FALSE(used->getDie());
    EXPECT_FALSE(used->isActive());
    EXPECT_FALSE(used->isTarget());
    EXPECT_EQ(used->getPosition(), Vec2(x + 300.f, 192.f));
    world_->addChild(used, 20);
    const std::vector<std::string> again = wake(used.get());
    // The new obstacle stands at the same place as the restarted one, so a difference between the
    // records cannot come from the position.
    const std::vector<std::string> fresh = wake(obstacleAt(4002, x + 300.f));
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(again, fresh);

    // Something added under it (a hit's burst) keeps it from being made again.
    used->removeFromParentAndCleanup(true);
    // The obstacle has no parent again, as when canRestart was true above, so the added child
    // alone makes the difference.
    used->addChild(Node::create());
    EXPECT_FALSE(used->canRestart());
}

// Obstacle top: 192 + height. 4002 (80 x 60, steppable, bounce 1 x 1.2, score
// 80) tops at 252; 4001 (70 x 70) cannot be stepped on; 4003 is a friendly
// steppable cloud.
TEST_F(WorldObjectRulesTest, StompOrSideHitByWhereTheRunnerCameFrom) {
    // Each row gives the runner's bottom in two successive frames. Crossing the top from above is
    // a stomp however deep the second frame lies (5 to -30). Without a crossing the depth decides:
    // 9 px still counts as a stomp, 10 px is a side hit.
    struct Case {
        const char* what;
        int code;
        float before, now;  // runner bottom relative to the top, last frame and now
        bool stomp;
        int lifeLost;
    } cases[] = {
        {"came down through the top", 4002, 5.f, -30.f, true, 0},
        {"9 px below the top", 4002, -9.f, -9.f, true, 0},
        {"10 px below, from the side", 4002, -10.f, -10.f, false, 1},
        {"not steppable", 4001, 5.f, -30.f, false, 1},
        {"friendly spring", 4003, 5.f, -30.f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The kill score is checked as an absolute value below, so the previous case's points have
        // to go first.
        tallies()->resetCount();
        Player* runner = startRun();
        ASSERT_NE(runner, nullptr);
        Obstacle* obstacle = obstacleAt(c.code, runner->getPositionX() + 10.f);
        ASSERT_NE(obstacle, nullptr);
        obstacle->active();
        // For 4002 the top is 252, so the first case puts the runner's bottom at 257 and then at
        // 222.
        const float top = obstacle->getPositionY() + obstacle->getHeight();
        // One frame of motion so that the old position is set, then the contact.
        runner->setPositionY(top + c.before);
        runner->movePosition(0.f);
        runner->setPositionY(top + c.now);
        Audio::getInstance()->drainStarted();
        obstacle->collision(runner);
        // A run starts with 100 life, so the difference is what this one contact cost.
        EXPECT_EQ(100 - runner->getLife(), c.lifeLost);
        EXPECT_EQ(soundsPlayed("sound/stepmushroom.wav"), c.stomp ? 1 : 0);
        if (c.stomp) {
            EXPECT_EQ(runner->getState(), PlayerStateAir) << "bounced";
            EXPECT_FLOAT_EQ(runner->getSpeedY(), 1200.f * obstacle->getInfo()->speedyscale);
        }
        // A stomp on a friendly obstacle bounces the runner but leaves the obstacle alive and
        // scores nothing. The two cases that do break are both 4002, which is why the fixed 80 is
        // enough below.
        const bool breaks = c.stomp && !obstacle->getInfo()->friend_;
        EXPECT_EQ(obstacle->getDie(), breaks);
        EXPECT_FLOAT_EQ(tallies()->getKillScore(), breaks ? 80.f : 0.f);
    }
}

// Calls collision twice with no frame in between, so the invincibility given by the first hit
// cannot have run down when the second comes. The life goes from 100 to 98 and stays there.
TEST_F(WorldObjectRulesTest, AnInvincibleRunnerPassesASideHitAndTwoHitsCostOnce) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    Obstacle* spikes = obstacleAt(4004, runner->getPositionX());  // hurt 2
    ASSERT_NE(spikes, nullptr);
    spikes->active();
    spikes->collision(runner);
    EXPECT_EQ(runner->getLife(), 98);
    spikes->collision(runner);
    EXPECT_EQ(runner->getLife(), 98) << "within hurtinvincible";
    EXPECT_FALSE(spikes->getDie());
}

// Follows monster 3001 through its states by frame count: asleep until active() is called, 30
// frames of glide from the start offset to its place, about a second following the runner, then
// the attack along its angle.
TEST_F(WorldObjectRulesTest, FlyingMonsterGlidesInFollowsThenFliesAlongItsAngle) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    const _monster* row = DataManager::getInstance()->getMonsterConfigManager()->getMonsterInfo(3001);
    ASSERT_NE(row, nullptr);  // type 1, speed 500, angle 10, offsets (200, 150), activetime 0.5, delay 1
    const Vec2 place(runner->getPositionX() + 1500.f, 300.f);
    Monster* monster = Monster::create(3001, place);
    ASSERT_NE(monster, nullptr);
    world_->addChild(monster, 20);
    EXPECT_EQ(monster->getPosition(), Vec2(place.x + 200.f, place.y + 150.f)) << "asleep at its start offset";
    ASSERT_NE(monster->getFigure(), nullptr);
    EXPECT_EQ(monster->getFigure()->getCurrent(0)->animation, "hide");
    // Time alone does not wake a monster: ten frames pass without active() and it is still asleep.
    step(10);
    EXPECT_EQ(monster->getState(), MonsterStateAsleep);
    monster->active();
    step(30);  // 0.5 s
    EXPECT_EQ(monster->getState(), MonsterStateFollowing);
    EXPECT_EQ(monster->getPosition(), place) << "in place when the glide ends";
    step(2);
    EXPECT_NEAR(monster->getPositionX(), runner->getPositionX() + row->active, 0.01) << "keeps ahead of the runner";
    // Together with the two frames before, this is 62 frames of following, just past the 1 s delay
    // (60 frames), so rounding in the summed time cannot leave it in the earlier state.
    step(60);
    ASSERT_EQ(monster->getState(), MonsterStateAttacking);
    EXPECT_EQ(monster->getFigure()->getCurrent(0)->animation, "active");
    // Adding 180 degrees turns the angle to the left. For angle 10 this is 190 degrees: x speed is
    // 500 x cos 190 = -492.4 and y speed is -500 x sin 190 = +86.8, so the monster flies left and
    // slowly upward.
    const float r = Util::ator(row->angle + 180.f);
    EXPECT_NEAR(monster->getVelocityX(), 500.f * std::cos(r), 0.01);
    EXPECT_NEAR(monster->getVelocityY(), -500.f * std::sin(r), 0.01);
    // Over one whole wobble period (1 s) the wobble returns to zero.
    const Vec2 from = monster->getPosition();
    // Sixty frames are one second, so the distance covered can be compared with the speed in
    // pixels per second directly.
    step(60);
    EXPECT_NEAR(monster->getPositionX() - from.x, monster->getVelocityX(), 2.f);
    EXPECT_NEAR(monster->getPositionY() - from.y, monster->getVelocityY(), 2.f);
}

// The boar is made at height 400, above the ground, so the height check also proves that it came
// down. Its angle of 0 means a level run to the left.
TEST_F(WorldObjectRulesTest, RunningMonsterLandsOnTheGroundAndRunsLeft) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    Monster* boar = Monster::create(3002, Vec2(runner->getPositionX() + 1200.f, 400.f));  // type 2, 300 px/s, angle 0
    ASSERT_NE(boar, nullptr);
    world_->addChild(boar, 20);
    boar->active();
    step(60 + 30 + 60);  // appear, follow, then a second of attack
    ASSERT_EQ(boar->getState(), MonsterStateAttacking);
    EXPECT_FLOAT_EQ(boar->getPositionY(), kStandY) << "its probe settles in the ground's top row";
    const float x = boar->getPositionX();
    step(30);
    // 300 px/s for 30 frames (0.5 s) is 150 px, negative because it runs left.
    EXPECT_NEAR(boar->getPositionX() - x, -150.f, 0.5f);
}

// Role 1001 level 1: DefenseTime 5, SpeedUpTime 5, MagnetTime 8, LifeRecover 20.
TEST_F(WorldObjectRulesTest, EachPropTypeActsWhenTaken) {
    // One fresh run per prop code. Each prop is handed to the runner by onTake without being put
    // in the world, so the effects checked come from that call alone and not from contact or a
    // later frame.
    struct Case {
        int code;
        const char* what;
    } cases[] = {{1001, "attack"},     {1002, "partner"},        {1003, "water shield"},
                 {1004, "speed dash"}, {1005, "magnet"},         {1006, "life"},
                 {1007, "start dash"}, {1008, "one-hit shield"}, {1026, "quiz paper"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tallies()->resetCount();
        Player* runner = startRun();
        ASSERT_NE(runner, nullptr);
        // Brings the life from 100 to 50, so that the life prop's 20 can be seen as 70.
        runner->hurt(50);
        Prop* prop = Prop::create(c.code);
        ASSERT_NE(prop, nullptr);
        prop->onTake(runner);
        EXPECT_TRUE(prop->getDie());
        switch (c.code) {
            case 1001: EXPECT_TRUE(runner->isNormalAttack()); break;
            case 1002: EXPECT_EQ(tallies()->getRelayList().size(), 1u); break;
            case 1003:
                EXPECT_TRUE(runner->isContinueSheild());
                EXPECT_FLOAT_EQ(runner->getInvincibleTime(), 5.f);
                EXPECT_FLOAT_EQ(world_->getFloorTime(), 5.f);
                break;
            case 1004:
                EXPECT_FLOAT_EQ(runner->getDashTime(), 5.f);
                EXPECT_FLOAT_EQ(runner->getSpeedX(), 1200.f);
                // For a dash the floor lasts one second longer than the dash itself: 5 + 1 here
                // and 8 + 1 for the start dash. The water shield's floor time equals its shield
                // time.
                EXPECT_FLOAT_EQ(world_->getFloorTime(), 6.f);
                break;
            case 1005: EXPECT_FLOAT_EQ(runner->getAttractTime(), 8.f); break;
            case 1006: EXPECT_EQ(runner->getLife(), 70); break;
            case 1007:  // 300 m: 32 x 300 / 400 / 3 s
                EXPECT_FLOAT_EQ(runner->getDashTime(), 8.f);
                EXPECT_FLOAT_EQ(world_->getFloorTime(), 9.f);
                break;
            case 1008: EXPECT_TRUE(runner->isOnceShield()); break;
            case 1026:
                EXPECT_EQ(tallies()->GetMailLevels(), std::vector<int>{1});
                EXPECT_EQ(scene_->getStatusLayer()->countNotices(StatusLayer::NOTICE_TAKE_PAPER), 1);
                break;
        }
        // The expected score is read from the prop's own row, so the check also holds for a prop
        // worth 0, such as the start dash.
        EXPECT_FLOAT_EQ(tallies()->getPropScore(), static_cast<float>(prop->GetInfo()->score));
    }
}

TEST_F(WorldObjectRulesTest, StartDashOf100MetresAt400IsTwoPointSixSevenSeconds) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    // This is the table's own row, not a copy: the changed parm is what Prop::create reads next.
    // It has to be put back, or later tests would get the 100 m dash.
    _prop* row = DataManager::getInstance()->getPropConfigManager()->getPropInfo(1007);
    ASSERT_NE(row, nullptr);
    const std::string kept = row->parm;
    row->parm = "100";
    Prop::create(1007)->onTake(runner);
    row->parm = kept;
    // 100 m x 32 px is 3200 px; at 400 px/s that takes 8 s, and at three times the speed 2.67 s.
    EXPECT_NEAR(runner->getDashTime(), 3200.f / 400.f / 3.f, 1e-5);
    EXPECT_NEAR(world_->getFloorTime(), 3200.f / 400.f / 3.f + 1.f, 1e-5);
}

TEST_F(WorldObjectRulesTest, DroppedShieldGoesToTheInventoryAndTakenPropsShowTheirEffectInTheWorldOnly) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    // A known stock of one makes the expected 2 independent of what the profile held.
    setStock(1003, 1);
    Prop* dropped = Prop::create(1003);
    ASSERT_NE(dropped, nullptr);
    world_->addChild(dropped, 20);
    dropped->setPosition(runner->getPosition());
    // dropOut is what makes the difference: the same code 1003 taken without it gives the runner
    // the shield, while a dropped one goes to the stock.
    dropped->dropOut(900.f, 800.f);
    Audio::getInstance()->drainStarted();
    dropped->onTake(runner);
    EXPECT_EQ(profile()->getPropNumber(1003), 2) << "one more in the inventory";
    EXPECT_FALSE(runner->isContinueSheild()) << "and no shield";
    EXPECT_EQ(soundsPlayed("sound/take_prop.wav"), 1);
    // The defense button's label must follow the stock at once; no frame is stepped between the
    // taking and this check.
    EXPECT_EQ(scene_->getControlLayer()->getDefenseButton()->getCountLabel()->getString(), "2");
    setStock(1003, 0);
}

TEST_F(WorldObjectRulesTest, ADroppedPropFallsAndLandsOnTheGround) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    Prop* prop = Prop::create(1006);
    ASSERT_NE(prop, nullptr);
    world_->addChild(prop, 20);
    prop->setPosition(Vec2(runner->getPositionX() + 200.f, 400.f));
    prop->dropOut(500.f, 800.f);
    // Two seconds, enough for the prop to come down from 400 and settle; the falling state of 0
    // and the height below confirm it did.
    step(120);
    EXPECT_EQ(prop->getFalling(), 0);
    EXPECT_FLOAT_EQ(prop->getPositionY(), kStandY);
    const float x = prop->getPositionX();
    // The drop also gave the prop sideways speed, so an unchanged x shows that landing ended that
    // motion as well.
    step(10);
    EXPECT_FLOAT_EQ(prop->getPositionX(), x) << "a landed prop lies still";
}

TEST_F(WorldObjectRulesTest, TutorialStepsWithoutThreePiecesAreSkippedAndTheSpotlightMovesTheRunner) {
    profile()->setGuideStep(1, false);
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    _prop* row = DataManager::getInstance()->getPropConfigManager()->getPropInfo(1011);
    ASSERT_NE(row, nullptr);
    const std::string kept = row->parm;
    // Two pieces where step#number#picture needs three: taking the prop logs the row and goes on
    // without starting the step.
    row->parm = "1#0";
    Prop::create(1011)->onTake(runner);
    EXPECT_EQ(logsContaining("not step#number#picture"), 1);
    row->parm = kept;

    // Step 1: the spotlight over the jump control from the next frame; the
    // controls wait for its touch, which jumps.
    Prop::create(1011)->onTake(runner);
    ControlLayer* controls = scene_->getControlLayer();
    // While the spotlight waits, touches are shielded although the controls are enabled. After its
    // touch both flags are false, and step 4 further down switches the controls on again.
    EXPECT_TRUE(controls->isTouchShielded());
    EXPECT_TRUE(controls->isControlEnabled());
    const RunFlowFake::Request* spotlight = runFlow_.last(RunFlowFake::Kind::Guide);
    ASSERT_NE(spotlight, nullptr);
    EXPECT_EQ(spotlight->centre, Vec2(1160.f, 120.f));
    EXPECT_FLOAT_EQ(spotlight->radius, 80.f);
    EXPECT_TRUE(spotlight->showHand);
    // Checked before it is called by hand below, since the test plays the part of the guide scene
    // that would report the touch.
    ASSERT_TRUE(spotlight->hit);
    step(1);
    spotlight->hit();  // the spotlight's touch (the spotlight itself is the guide scene's)
    step(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene_);
    EXPECT_EQ(runner->getState(), PlayerStateAir) << "the touch jumps";
    EXPECT_FALSE(controls->isTouchShielded());
    EXPECT_FALSE(controls->isControlEnabled());
    // The roll step's touch rolls for its number of seconds.
    while (runner->getState() != PlayerStateRun) step(1);
    Prop::guideHit(scene_, 2, 1);
    EXPECT_EQ(runner->getState(), PlayerStateRoll);
    // The roll was asked for with number 1, one second or 60 frames; the extra frame lets it end.
    step(61);
    EXPECT_EQ(runner->getState(), PlayerStateRun);
    // Step 4 with number 1 gives the controls back.
    Prop::create(1014)->onTake(runner);
    EXPECT_TRUE(controls->isControlEnabled());
    // Step 0 shows its picture on the HUD.
    Prop::create(1010)->onTake(runner);
    EXPECT_EQ(scene_->getStatusLayer()->countNotices(StatusLayer::NOTICE_GUIDE_TEXT), 1);
}

TEST_F(WorldObjectRulesTest, AOneHitShieldDestroysTheFirstMonsterItMeetsAndIsUsedUp) {
    // forest_a1 behind the start segment: a static monster 3003 (score 80) at world x 4092.
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    _level level;
    level.code = 9901;
    level.startmap = "forest_start";
    level.maps = {{"forest_a1"}};
    level.endmap1 = "forest_end1";
    level.endmap2 = "forest_end2";
    // Clears the map of the level startRun began, keeping the runner, so that the segments chained
    // next are those of this test's level.
    world_->clearMap();
    world_->startLevel(&level);
    while (world_->getMoveDistance() < 3900.f) step(1);
    Monster* monster = nullptr;
    // Segments are 2560 px wide, so x 4092 is 1532 px into forest_a1. The monster is static, which
    // lets its x identify it to within a pixel.
    for (CollisionBox* box : world_->getMonsters())
        if (std::fabs(box->getPositionX() - 4092.f) < 1.f) monster = static_cast<Monster*>(box);
    ASSERT_NE(monster, nullptr);
    const RefPtr<Monster> held(monster);  // the world sweeps it once destroyed
    EXPECT_TRUE(monster->isActive());
    runner->setOnceShield(true, 0.f);
    // The run up to here may already have scored, so the points are measured as a difference.
    const float before = tallies()->getKillScore();
    const int life = runner->getLife();
    Audio::getInstance()->drainStarted();
    while (!monster->getDie() && world_->getMoveDistance() < 4150.f) step(1);
    // The loop above also ends at 4150 px, so this tells a destroyed monster from one the runner
    // simply passed.
    EXPECT_TRUE(monster->getDie());
    EXPECT_EQ(soundsPlayed("sound/destory.wav"), 1);
    EXPECT_EQ(soundsPlayed("sound/waterjiesu.wav"), 1) << "the shield is used up";
    // 80 for the monster, then the kill-all at the shield's end takes the
    // obstacle 4001 (50) the runner passed, still on screen.
    EXPECT_FLOAT_EQ(tallies()->getKillScore() - before, 80.f + 50.f);
    EXPECT_FALSE(runner->isShield());
    // The loop stops on the very frame the monster dies, before the invincibility left by the
    // ended shield has begun to run down, so the full 0.5 s can be compared.
    EXPECT_FLOAT_EQ(runner->getInvincibleTime(), 0.5f);
    EXPECT_EQ(runner->getLife(), life) << "not hurt";
}

TEST_F(WorldObjectRulesTest, HurtToZeroRunsOutTwoSecondsThenTheRelayTheFrameAfter) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    runner->hurt(100);
    EXPECT_EQ(runner->getState(), PlayerStateDead);
    const float x = runner->getPositionX();
    // 110 frames are 1.83 s, still short of the 2 s run-out, so the play scene must still be the
    // running one.
    step(110);
    EXPECT_GT(runner->getPositionX(), x) << "the body slides out";
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene_);
    // Goes on counting from the 110 frames already stepped. The limit of 200 ends the loop if the
    // relay never comes, and the upper bound below then fails.
    int frames = 110;
    while (Director::getInstance()->getRunningScene() == scene_ && frames < 200) {
        step(1);
        ++frames;
    }
    // The run-out ends at 2.0 s (frame 120, give or take a rounding); the
    // relay is pushed from the next frame.
    EXPECT_GE(frames, 121);
    EXPECT_LE(frames, 122);
    EXPECT_TRUE(runFlow_.showing(RunFlowFake::Kind::Relay));
    // Three more seconds with the relay showing, time enough for a second request to appear if the
    // dead runner asked again.
    step(180);
    EXPECT_TRUE(runFlow_.showing(RunFlowFake::Kind::Relay));
    EXPECT_EQ(runFlow_.count(RunFlowFake::Kind::Relay), 1) << "asked once";
}

// The world of a test level whose every chain position is `segment`.
class WorldObjectChainTest : public WorldObjectRulesTest {
protected:
    // Begins with a normal run, so that the runner is landed and running, then replaces the level
    // under it. The three map entries hold one name each, so whichever the world picks, the
    // segment is the same.
    Player* startOn(const std::string& segment) {
        Player* runner = startRun();
        if (!runner) return nullptr;
        level_.code = 9902;
        level_.startmap = "forest_start";
        level_.maps = {{segment}, {segment}, {segment}};
        level_.endmap1 = segment;
        level_.endmap2 = segment;
        world_->clearMap();
        world_->startLevel(&level_);
        return runner;
    }
    // A member and not a local of startOn, so the pointer given to startLevel stays valid after
    // startOn has returned and the test steps on.
    _level level_;
};

TEST_F(WorldObjectRulesTest, ACoinFlightReachesAStandingRunnerInFourTenthsOfASecond) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    scene_->unscheduleUpdate();  // the world stands still; the flight is stepped by hand
    Coin* coin = Coin::create(1);
    ASSERT_NE(coin, nullptr);
    world_->addChild(coin, 10);
    coin->setPosition(Vec2(runner->getPositionX() - 200.f, 400.f));
    coin->flyToPlayer();
    // Twelve frames are 0.2 s, half the flight. The coin starts 200 px behind the runner, so 100
    // px remain: it covers the distance evenly.
    for (int i = 0; i < 12; ++i) coin->move(kFrame);
    EXPECT_NEAR(coin->getPositionX(), runner->getPositionX() - 100.f, 0.01) << "halfway at 0.2 s";
    for (int i = 0; i < 12; ++i) coin->move(kFrame);
    // Positions are measured at the bottom edge, so centring the coin on the runner raises it by
    // half the difference of their heights.
    const float centreHeight = runner->getPositionY() + (runner->getHeight() - coin->getHeight()) / 2.f;
    EXPECT_NEAR(coin->getPositionX(), runner->getPositionX(), 0.01);
    EXPECT_NEAR(coin->getPositionY(), centreHeight, 0.01);
    // One move past the end of the flight: the coin must stay on the runner and not overshoot.
    coin->move(kFrame);
    EXPECT_EQ(coin->getPosition(), Vec2(runner->getPositionX(), centreHeight)) << "and stays on it";
    // The coin was added just as a child and is in none of the world's coin lists, so the test
    // gives it back itself.
    Coin::destroy(coin);
    coin->removeFromParent();
}

TEST_F(WorldObjectChainTest, UnderTheMagnetCoinsUpTo700PxAheadFlyToTheRunner) {
    Player* runner = startOn("test_dense");
    ASSERT_NE(runner, nullptr);
    // Until the first waiting coin is within 700 px (it joins at 100 px without the magnet).
    while (world_->getWaitCoins().empty() || world_->getWaitCoins().begin()->first > world_->getMoveDistance() + 650.f)
        step(1);
    // The first coin is now about 650 px ahead, well outside the 100 px at which it would join
    // without the magnet, so a coin that joins next does so because of the magnet.
    ASSERT_TRUE(world_->getCoins().empty());
    runner->setAttract(30.f, false, true);
    step(1);
    for (Coin* coin : world_->getCoins()) EXPECT_TRUE(coin->isFlying());
    for (const auto& [x, coin] : world_->getWaitCoins()) EXPECT_GT(x, world_->getMoveDistance() + 700.f);
    // Without this the check that the joined coins are flying would also pass on an empty list.
    EXPECT_FALSE(world_->getCoins().empty());
}

TEST_F(WorldObjectChainTest, ADashThroughARowOfObstaclesScoresEachOnce) {
    // test_dense: obstacles 4001 (score 50) and monsters 3001 (score 100) in a row, no pits.
    Player* runner = startOn("test_dense");
    ASSERT_NE(runner, nullptr);
    while (world_->hasMapObject() || world_->getObstacles().empty()) step(1);
    // Every obstacle and monster the dash meets, held past the sweep.
    std::map<CollisionBox*, RefPtr<CollisionBox>> objects;
    // emplace ignores a box that is already in the map, so collecting again after each step adds
    // just the new ones. The held reference keeps a destroyed box readable, and its address from
    // being reused as the key of another.
    auto collect = [&] {
        for (CollisionBox* box : world_->getObstacles()) objects.emplace(box, box);
        for (CollisionBox* box : world_->getMonsters()) objects.emplace(box, box);
    };
    collect();
    const float before = tallies()->getKillScore();
    runner->dash(4.f, 3.f, true);
    while (runner->isDash()) {
        step(1);
        collect();
    }
    float expected = 0.f;
    int destroyed = 0;
    // Works out the score again from what died: 50 for an obstacle, 100 for a monster. Four
    // obstacles and two monsters should give 400; a box scored twice would push the tally above
    // this sum.
    for (const auto& [raw, box] : objects) {
        if (!box->getDie()) continue;
        ++destroyed;
        expected += dynamic_cast<Obstacle*>(box.get()) ? 50.f : 100.f;
    }
    // Makes sure the dash really rammed a row of things, since with nothing destroyed the sums
    // would agree at 0.
    EXPECT_GE(destroyed, 5);
    EXPECT_FLOAT_EQ(tallies()->getKillScore() - before, expected) << "no corpse scored twice";
}

TEST_F(WorldObjectRulesTest, RandomPropsTurnIntoOneOfTheirPiecesOrAreNotMade) {
    const PropConfigManager* table = DataManager::getInstance()->getPropConfigManager();
    std::map<int, int> seen;
    for (int i = 0; i < 60; ++i) {
        Prop* prop = Prop::create(1009);  // "1005#1006#1008"
        ASSERT_NE(prop, nullptr);
        // Counts by the code of the resulting row, which is the chosen piece's and not 1009.
        ++seen[prop->GetInfo()->code];
        // Compares row pointers: the prop has to use the piece's own row in the table, not a copy
        // of it.
        EXPECT_EQ(prop->GetInfo(), table->getPropInfo(prop->GetInfo()->code)) << "acts and scores as its piece";
    }
    EXPECT_EQ(seen.size(), 3u);
    // Sixty draws over three pieces average 20 each, so more than 5 leaves wide room for chance
    // yet fails if one piece is hardly drawn.
    for (const auto& [code, n] : seen) EXPECT_GT(n, 5) << code;

    _prop* row = table->getPropInfo(1009);
    const std::string kept = row->parm;
    struct Case {
        const char* parm;
        const char* log;
    } cases[] = {{"", "has no pieces"}, {"4242", "which has no row"}};
    // An empty list and a piece code without a row both give null and a log line. The two texts
    // differ, so each count of 1 belongs to its own case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parm);
        row->parm = c.parm;
        EXPECT_EQ(Prop::create(1009), nullptr);
        EXPECT_EQ(logsContaining(c.log), 1);
    }
    row->parm = kept;
}

TEST_F(WorldObjectRulesTest, APartnerWithoutItsRoleAndSkillMakesNoOfferAndADroppedLifeHeals) {
    Player* runner = startRun();
    ASSERT_NE(runner, nullptr);
    _prop* row = DataManager::getInstance()->getPropConfigManager()->getPropInfo(1002);
    const std::string kept = row->parm;
    // A partner's parm needs a role and a skill; a single number gives just one of them, so taking
    // the prop leaves the relay list empty.
    row->parm = "1002";
    Prop::create(1002)->onTake(runner);
    row->parm = kept;
    EXPECT_TRUE(tallies()->getRelayList().empty());

    runner->hurt(50);
    Prop* life = Prop::create(1006);
    ASSERT_NE(life, nullptr);
    // Unlike the dropped shield, which goes to the stock, a dropped life prop acts at once: 100 -
    // 50 + 20 = 70.
    life->dropOut(900.f, 800.f);
    life->onTake(runner);
    EXPECT_EQ(runner->getLife(), 70) << "a dropped life prop heals like a world one";
}

TEST_F(WorldObjectChainTest, PropsOnTheGroundAreTakenOnceEach) {
    // forest_end1: a partner (score 100) at 600, a quiz paper (50) at 900 and
    // a start dash (0) at 1200, all on the ground in the runner's way.
    Player* runner = startOn("forest_end1");
    ASSERT_NE(runner, nullptr);
    while (world_->getMoveDistance() < 2560.f + 1250.f) step(1);
    // The loop above runs to 2560 + 1250 px, 50 px past the last prop. One relay entry, one mail
    // level, one notice and a score of 100 + 50 + 0 = 150 together show that none was taken twice.
    EXPECT_EQ(tallies()->getRelayList().size(), 1u);
    EXPECT_EQ(tallies()->GetMailLevels(), std::vector<int>{1});
    EXPECT_FLOAT_EQ(tallies()->getPropScore(), 150.f);
    EXPECT_TRUE(runner->isDash()) << "the start dash prop";
    EXPECT_EQ(scene_->getStatusLayer()->countNotices(StatusLayer::NOTICE_TAKE_PAPER), 1);
}

}  // namespace
