// Ice shots: what the runner aims at (a monster before an obstacle, never a
// target twice), where shots start and how fast they fly, homing flight and
// straight rival shots, and the normal attack's refill in the bonus stage.
// Stepped at the host's 1/60 s.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/RoleConfigManager.h"
#include "engine/core/Scene.h"
#include "engine/media/Audio.h"
#include "play/AttackUnit.h"
#include "play/Enemy.h"
#include "play/Monster.h"
#include "play/Obstacle.h"
#include "play/TargetsSupport.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;
using targets::queueTargets;
using targets::shotsOf;

namespace {

// Builds the two kinds of world the tests need: a normal stage with chosen targets, and one
// brought into the bonus stage. Both builders return null when no world could be made, so a test
// asserts on the pointer before using it.
class ShotsTest : public WorldEnv {
protected:
    // A normal-stage world with a stone monster (3003, 70 x 80) and a box (4001, 70 x 70) ahead.
    MapLayer* worldWithTargets(const std::vector<targets::Target>& list) {
        MapLayer* world = runWorld(1201);
        if (!world) return nullptr;
        hostFrames(1);
        queueTargets(world, list);
        // One frame more than there are targets: three queued entries get 3 + 1 = 4 frames, after
        // which the tests expect every one of them in the world's lists.
        hostFrames(static_cast<int>(list.size()) + 1);
        return world;
    }

    MapLayer* bonusWorld() {
        MapLayer* world = runWorld(1201);
        if (!world) return nullptr;
        hostFrames(1);
        world->enterIncentive();
        // The bonus stage need not have begun when enterIncentive returns, so frames run until it
        // has, for at most 120 (2 s). The world is returned even if the limit was reached, which
        // is why callers assert isIncentive themselves.
        for (int i = 0; i < 120 && !world->isIncentive(); ++i) hostFrames(1);
        return world;
    }

    // KillScoreAdd is in percent and the two bonuses are summed, not compounded: a score add of
    // 0.1 and a KillScoreAdd of 20 give 1 + 0.1 + 0.2 = 1.3.
    static float killMultiplier(const Player* runner) {
        return 1.f + runner->getScoreAdd() + static_cast<float>(runner->getRoleInfo()->KillScoreAdd) / 100.f;
    }
};

TEST_F(ShotsTest, TheMonsterIsAimedAtBeforeTheNearerObstacleAndNoTargetTwice) {
    MapLayer* world = worldWithTargets({{"obstacle", 4001, 400.f, 70.f, 70.f},
                                        {"monster", 3003, 700.f, 70.f, 80.f},
                                        {"monster", 3003, 1500.f, 70.f, 80.f}});  // beyond the screen
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->getMonsters().size(), 2u);
    ASSERT_EQ(world->getObstacles().size(), 1u);
    Player* runner = world->getPlayer();
    auto* near = static_cast<Monster*>(world->getMonsters().at(0));
    auto* obstacle = static_cast<Obstacle*>(world->getObstacles().at(0));

    // The first argument lets obstacles be aimed at and the third asks for a big shot; the second
    // is true in every call here. The box at 400 is nearer than the monster at 700, so aiming by
    // distance alone would pick the wrong one.
    ASSERT_TRUE(runner->killOne(false, true, false));
    ASSERT_EQ(shotsOf(world).size(), 1u);
    AttackUnit* shot = shotsOf(world)[0];
    EXPECT_EQ(shot->getType(), AttackUnitTypeMonster);
    EXPECT_EQ(shot->getTarget(), near);
    EXPECT_TRUE(shot->isHoming());
    EXPECT_TRUE(near->isTarget());
    EXPECT_EQ(shot->getSpeed(), runner->getSpeed() * 3.f);
    // 7.5 is half the small shot's height of 15, which centres the shot on the runner's middle. No
    // frame has run since killOne, so the runner has not moved and the positions can be compared
    // exactly.
    EXPECT_EQ(shot->getPosition(), Vec2(runner->getPositionX() + 30.f, runner->getCenterY() - 7.5f))
        << "a small shot leaves the runner's front";
    EXPECT_EQ(shot->getWidth(), 43.f);
    EXPECT_EQ(shot->getHeight(), 15.f);

    // The far monster is off the screen; obstacles only when asked for.
    EXPECT_FALSE(runner->killOne(false, true, false)) << "no rival outside a bonus stage";
    EXPECT_EQ(shotsOf(world).size(), 1u);
    // The near monster is already marked as a target and the other one is off the screen, so the
    // box is the one thing left to aim at.
    ASSERT_TRUE(runner->killOne(true, true, false));
    ASSERT_EQ(shotsOf(world).size(), 2u);
    EXPECT_EQ(shotsOf(world)[1]->getType(), AttackUnitTypeObstacle);
    EXPECT_EQ(shotsOf(world)[1]->getTarget(), obstacle);
    EXPECT_TRUE(obstacle->isTarget());
    EXPECT_FALSE(runner->killOne(true, true, false)) << "every target on screen is taken";

    // Scores are read while both targets are still in the world's lists; once the sweeps have
    // removed them these plain pointers may no longer be valid.
    const int monsterScore = near->getInfo()->score;
    const int obstacleScore = obstacle->getInfo()->score;
    // The limit of 120 frames (2 s) turns a shot that misses into a failed expectation instead of
    // an endless loop.
    for (int i = 0; i < 120 && !world->getAttacks().empty(); ++i) hostFrames(1);
    EXPECT_TRUE(world->getAttacks().empty()) << "both shots hit and were swept";
    hostFrames(1);  // the targets go in the next frame's sweeps
    EXPECT_EQ(world->getMonsters().size(), 1u);
    EXPECT_TRUE(world->getObstacles().empty());
    EXPECT_EQ(soundsPlayed("sound/icegongji.wav"), 2);
    // Both kills go through the same multiplier: scores of 10 and 5 with a multiplier of 1.2 would
    // make 18.
    EXPECT_FLOAT_EQ(tallies()->getKillScore(), (monsterScore + obstacleScore) * killMultiplier(runner));
}

TEST_F(ShotsTest, BigShotsComeFromAScreenToTheLeftFasterWithATrailAndStillHit) {
    MapLayer* world = worldWithTargets({{"monster", 3003, 900.f, 70.f, 80.f}, {"obstacle", 4001, 600.f, 70.f, 70.f}});
    ASSERT_NE(world, nullptr);
    Player* runner = world->getPlayer();
    CollisionBox* monster = world->getMonsters().at(0);
    CollisionBox* obstacle = world->getObstacles().at(0);
    // Two identical calls give two different shots: the first takes the monster although the box
    // is nearer, and with the monster taken the second falls to the box.
    ASSERT_TRUE(runner->killOne(true, true, true));
    ASSERT_TRUE(runner->killOne(true, true, true));
    const auto shots = shotsOf(world);
    ASSERT_EQ(shots.size(), 2u);
    // The start is measured from the target, not from the runner: a monster at x 900 gives a shot
    // starting at x -380. The height above the target differs by kind, 360 for a monster and 720
    // for an obstacle.
    EXPECT_EQ(shots[0]->getPosition(), Vec2(monster->getPositionX() - 1280.f, monster->getPositionY() + 360.f));
    EXPECT_EQ(shots[1]->getPosition(), Vec2(obstacle->getPositionX() - 1280.f, obstacle->getPositionY() + 720.f));
    for (AttackUnit* shot : shots) {
        EXPECT_EQ(shot->getSpeed(), runner->getSpeed() * 4.f);
        ASSERT_NE(shot->getEffect(), nullptr) << "a big shot outside the bonus stage trails ice";
        EXPECT_EQ(shot->getEffect()->getParent(), world);
    }
    for (int i = 0; i < 180 && !world->getAttacks().empty(); ++i) hostFrames(1);
    EXPECT_TRUE(world->getAttacks().empty()) << "big shots curve onto targets anywhere on screen";
    hostFrames(1);
    EXPECT_TRUE(world->getMonsters().empty());
    EXPECT_TRUE(world->getObstacles().empty());
}

// Uses a bare scene with no world, and calls the shot's update by hand, so the time step and the
// target's place are fully under the test's control.
TEST_F(ShotsTest, HomingReAimsOutrightEachFrameAndFliesStraightOnOnceTheTargetIsGone) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* target = new CollisionBox();
    target->init();
    target->autorelease();
    // With no height the target's position is also its vertical centre, so the offsets below can
    // be read directly as aiming directions.
    target->setHeight(0.f);
    target->setPosition(Vec2(300.f, 307.5f));  // up and right of the shot's centre (0, 7.5)
    scene->addChild(target);
    AttackUnit* shot = AttackUnit::create(target, AttackUnitTypeMonster, false, true);
    ASSERT_NE(shot, nullptr);
    shot->setSpeed(1000.f);
    scene->addChild(shot);

    // targetAt is an offset from the shot's position, whose centre lies 7.5 higher. So (300,
    // 307.5) is (300, 300) from the centre: 45 degrees up, which counted clockwise is 315.
    struct Step {
        Vec2 targetAt;
        float angle;  // degrees clockwise from +x
    } steps[] = {
        {{300.f, 307.5f}, 315.f},  // up-right
        {{-300.f, 7.5f}, 180.f},   // now behind: the heading turns at once
        {{0.f, -500.f}, 90.f},     // straight down
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.angle);
        const Vec2 before = shot->getPosition();
        // The offset is laid on the shot's current position because the shot moves 10 units in
        // each step (1000 * 0.01); a fixed target would no longer lie at the expected angle.
        target->setPosition(step.targetAt + Vec2(before.x, before.y));
        shot->update(0.01f);
        EXPECT_NEAR(shot->getAngle(), step.angle, 0.01f);
        EXPECT_NEAR(shot->getAnimation()->getRotation(), step.angle, 0.01f);
        const float radians = step.angle * AttackUnit::kRadiansPerDegree;
        // The five-digit factor leaves a hair of error (about 0.003 degrees).
        EXPECT_NEAR(shot->getSpeedX(), 1000.f * std::cos(radians), 0.2f);
        // The sign flips because angles run clockwise while y points up: at 315 degrees the sine
        // is about -0.707, so the shot climbs at about 707.
        EXPECT_NEAR(shot->getSpeedY(), -1000.f * std::sin(radians), 0.2f);
        // The distance moved matches the new speed, so the turn takes effect before the move of
        // the same update.
        EXPECT_NEAR(shot->getPositionX() - before.x, shot->getSpeedX() * 0.01f, 1e-3f);
        EXPECT_NEAR(shot->getPositionY() - before.y, shot->getSpeedY() * 0.01f, 1e-3f);
    }
    // The dead target is put far up and to the right, so a shot still following it would swing
    // away from 90 degrees. Flying on, it drops 1000 * 0.5 = 500.
    target->setDie(true);
    target->setPosition(Vec2(5000.f, 5000.f));
    const float angle = shot->getAngle();
    const Vec2 before = shot->getPosition();
    shot->update(0.5f);
    EXPECT_EQ(shot->getAngle(), angle) << "the last heading is kept";
    EXPECT_NEAR(shot->getPositionY() - before.y, -500.f, 0.1f) << "on straight down";
}

TEST_F(ShotsTest, AnglesNormaliseIntoZeroTo360) {
    struct Case {
        float in, out;
    } cases[] = {{0.f, 0.f}, {-30.f, 330.f}, {360.f, 0.f}, {725.f, 5.f}, {-720.f, 0.f}, {359.5f, 359.5f}};
    // The range includes 0 but not 360, and several turns are taken off at once: 725 - 2 * 360 =
    // 5.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AttackUnit::normaliseDegrees(c.in), c.out) << c.in;
}

TEST_F(ShotsTest, InTheBonusStageShotsAtTheRivalFlyStraightAndAreMadeEvenWithoutIt) {
    MapLayer* world = bonusWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(world->isIncentive());
    ASSERT_NE(world->getEnemy(), nullptr);
    Player* runner = world->getPlayer();
    const float speed = runner->getSpeed();

    ASSERT_TRUE(runner->killOne(false, true, false));
    // Taking the last entry relies on shotsOf listing the newest shot at the end.
    AttackUnit* small = shotsOf(world).back();
    EXPECT_EQ(small->getType(), AttackUnitTypeRival);
    EXPECT_EQ(small->getTarget(), world->getEnemy());
    EXPECT_FALSE(small->isHoming());
    EXPECT_EQ(small->getSpeed(), speed + 500.f) << "setSpeedX sets the speed the rival reads";
    EXPECT_EQ(small->getSpeedX(), speed + 500.f);
    EXPECT_EQ(small->getSpeedY(), 0.f);
    EXPECT_EQ(small->getAngle(), 0.f);
    EXPECT_EQ(small->getPositionX(), runner->getPositionX() + 30.f);
    EXPECT_GE(small->getPositionY(), runner->getPositionY());
    EXPECT_LT(small->getPositionY(), runner->getPositionY() + 85.f) << "within the runner's body";
    EXPECT_EQ(small->getEffect(), nullptr);

    ASSERT_TRUE(runner->killOne(false, true, true));
    AttackUnit* big = shotsOf(world).back();
    EXPECT_EQ(big->getSpeedX(), speed + 1300.f);
    EXPECT_EQ(big->getSpeedY(), -880.f);
    // The shot falls, and clockwise angles make that a positive one: with a runner speed of 700 it
    // is atan2(880, 2000), about 23.75 degrees.
    EXPECT_NEAR(big->getAngle(), std::atan2(880.f, speed + 1300.f) / AttackUnit::kRadiansPerDegree, 1e-3f);
    EXPECT_EQ(big->getPositionY(), runner->getPositionY() + 720.f);
    // The start may lie anywhere from just under 870 behind the runner's x to 130 ahead of it, so
    // the test checks a range and not one value.
    EXPECT_GT(big->getPositionX(), runner->getPositionX() + 30.f + 100.f - 1000.f);
    EXPECT_LE(big->getPositionX(), runner->getPositionX() + 30.f + 100.f);
    EXPECT_EQ(big->getEffect(), nullptr) << "no ice trail in the bonus stage";

    // The two earlier shots are still in flight, as no frame has run since they were made. The
    // loop below therefore waits for all three to be swept, for at most 600 frames (10 s).
    world->removeEnemy();
    ASSERT_TRUE(runner->killOne(false, true, false)) << "made with no rival";
    AttackUnit* blind = shotsOf(world).back();
    EXPECT_EQ(blind->getTarget(), nullptr);
    int frames = 0;
    while (!world->getAttacks().empty() && frames < 600) {
        hostFrames(1);
        ++frames;
    }
    EXPECT_TRUE(world->getAttacks().empty()) << "swept once 1480 px past the view's left edge";
}

TEST_F(ShotsTest, NormalAttackVolleysAtOnceOutsideAndRefillsThreeTimesSlowerInTheBonusStage) {
    // The frames (1/60 s) at which the attack made shots in its first 4 s.
    auto volley = [&](MapLayer* world) {
        std::vector<int> at;
        // Holding a reference to each shot keeps its memory in use; otherwise a later shot could
        // get the address of a freed one and be taken for already known.
        std::vector<RefPtr<AttackUnit>> seen;
        world->getPlayer()->attack();
        for (int frame = 1; frame <= 240; ++frame) {
            hostFrames(1);
            for (AttackUnit* shot : shotsOf(world)) {
                bool known = false;
                for (const auto& s : seen) known = known || s.get() == shot;
                if (!known) {
                    seen.emplace_back(shot);
                    at.push_back(frame);
                }
            }
        }
        return at;
    };
    // Role 1001 level 1: AttackTime 5, AttackGap 0.5, AttackSlot 3.
    MapLayer* normal = worldWithTargets({{"monster", 3003, 500.f, 70.f, 80.f},
                                         {"monster", 3003, 560.f, 70.f, 80.f},
                                         {"monster", 3003, 620.f, 70.f, 80.f},
                                         {"monster", 3003, 680.f, 70.f, 80.f}});
    ASSERT_NE(normal, nullptr);
    const std::vector<int> outside = volley(normal);
    ASSERT_EQ(outside.size(), 4u) << "one shot a target";
    EXPECT_EQ(outside[0], 1);
    EXPECT_EQ(outside[1], 2);
    EXPECT_EQ(outside[2], 3) << "three slots ready at once, one shot a frame";
    EXPECT_NEAR(outside[3], 30, 1) << "the fourth after one gap";

    // The first world must not carry over into the second measurement, so the director is reset as
    // in RunnerEnv::SetUp.
    Director::getInstance()->reset();
    MapLayer* bonus = bonusWorld();
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(bonus->isIncentive());
    const std::vector<int> inside = volley(bonus);
    // One gap is 30 frames and three are 90, so shots fall at 30, 120 and 210; the next would come
    // at 300, after the 240 frames watched.
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_NEAR(inside[0], 30, 1) << "no slot at once: the first after one gap";
    EXPECT_NEAR(inside[1], 120, 1) << "then every three gaps";
    EXPECT_NEAR(inside[2], 210, 1);
}

}  // namespace
