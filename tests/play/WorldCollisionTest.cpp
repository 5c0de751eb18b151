// The world's side of the collision pass: coins joining and leaving, coin
// scores and events, one obstacle activation per frame, the sweep of dead
// and passed objects, and kill-all scoring each object once.
#include <string>

#include "data/ObstacleConfigManager.h"
#include "engine/media/Audio.h"
#include "play/Coin.h"
#include "play/CoinCache.h"
#include "play/Monster.h"
#include "play/Obstacle.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

class WorldCollisionTest : public WorldEnv {
protected:
    static int taskCount(int type, int objectKey) {
        const auto& infos = tallies()->getOnceTaskInfos();
        auto it = infos.find(objectKey * 100 + type);
        return it == infos.end() ? -1 : it->second;
    }
};

TEST_F(WorldCollisionTest, CoinsJoinNearTheRunnerScoreOnTouchAndPassedOnesGoBackUnscored) {
    // forest_a1 starts with five plain coins at x 2680 to 2840 (y 212, within the
    // runner's box), then coins at 3080 (code 2), 3140, 3200 (an unknown code:
    // row 1) and two at 3480: the code-2 one low, the plain one at y 312, above
    // the running runner's head.
    MapLayer* world = worldChaining("forest_a1");
    ASSERT_NE(world, nullptr);
    frames(10);
    ASSERT_EQ(world->getCoins().size(), 0u) << "coins wait until the runner is within 100 px";

    while (world->getMoveDistance() < 2600.f) frames(1);
    EXPECT_FALSE(world->getCoins().empty()) << "the first coin joined at 100 px ahead";
    while (world->getMoveDistance() < 3700.f) frames(1);
    // Collected: the five, 3080 (score 50), 3140, 3200 and the low one at 3480.
    EXPECT_EQ(tallies()->getCoinScore(), 5 * 10 + 50 + 10 + 10 + 50);
    EXPECT_EQ(taskCount(35, 112), 7) << "event 35 per coin of code 1";
    EXPECT_GE(soundsPlayed("sound/take_coin.wav"), 1);
    EXPECT_LE(soundsPlayed("sound/take_coin.wav"), 9);
    EXPECT_EQ(world->getPlayer()->getSkillEnergy(), 5 * 1 + 3 + 1 + 1 + 3) << "each coin's energy";

    // The high coin is left behind: back to the pool, unscored, once 50 px left of the view.
    while (world->getViewX() < 3480.f + 51.f) frames(1);
    frames(1);
    EXPECT_EQ(world->getCoins().size(), 0u);
    EXPECT_EQ(tallies()->getCoinScore(), 170.f);
    // Every pooled coin is either in this world or free for the next one.
    const CoinCache* pool = CoinCache::getInstance();
    EXPECT_EQ(pool->getCoinCount() - pool->getFreeCount(), world->getWaitCoins().size() + world->getCoins().size());
}

TEST_F(WorldCollisionTest, OneObstacleWakesPerFrameAndTheSweepTakesOneDeadPerFrame) {
    MapLayer* world = worldChaining("snow_b2");  // obstacles 4001 (active 800) at 700, 1100, 1700, ...
    ASSERT_NE(world, nullptr);
    frames(40);
    ASSERT_EQ(world->getObstacles().size(), 5u);
    auto active = [&] {
        int n = 0;
        for (CollisionBox* box : world->getObstacles()) n += static_cast<Obstacle*>(box)->isActive() ? 1 : 0;
        return n;
    };
    // The first wakes once the runner is 800 px before it.
    const float first = world->getObstacles().at(0)->getPositionX();
    while (world->getMoveDistance() < first - 800.f) {
        EXPECT_EQ(active(), 0);
        frames(1);
    }
    EXPECT_EQ(active(), 1);

    // Kill-all scores every obstacle up to the screen's right edge once, even when called twice.
    const float killBefore = tallies()->getKillScore();
    world->killAllObstacleMonster();
    const float once = tallies()->getKillScore() - killBefore;
    world->killAllObstacleMonster();
    EXPECT_EQ(tallies()->getKillScore() - killBefore, once) << "dead obstacles are not scored again";
    int dead = 0;
    for (CollisionBox* box : world->getObstacles()) dead += box->getDie() ? 1 : 0;
    ASSERT_GT(dead, 0);
    EXPECT_EQ(once, 50.f * dead) << "4001 scores 50 at the plain multiplier";

    const size_t before = world->getObstacles().size();
    world->checkObstacles();
    EXPECT_EQ(world->getObstacles().size(), before - 1) << "one dead member a frame";
}

TEST_F(WorldCollisionTest, TargetsSkipDeadTargetedAndFriendlyObstacles) {
    MapLayer* world = worldChaining("forest_b1");  // 4001 at 400, 4002 at 1500, 4003 (friendly) at 2200, 4004
    ASSERT_NE(world, nullptr);
    frames(20);
    ASSERT_EQ(world->getObstacles().size(), 4u);
    const Rect everything(0, 0, 100000, 1000);
    auto* first = world->getCanAttackObstacle(everything);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getInfo()->code, 4001);
    first->setTarget(true);
    auto* second = world->getCanAttackObstacle(everything);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getInfo()->code, 4002);
    second->setDie(true);
    auto* third = world->getCanAttackObstacle(everything);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getInfo()->code, 4004) << "the friendly 4003 is never a target";
    EXPECT_EQ(world->getCanAttackObstacle(Rect(0, 0, 10, 10)), nullptr);
}

}  // namespace
