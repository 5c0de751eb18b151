// The level chain: which segment is chained behind which, where it is placed,
// when the bonus-stage bar shows and when the switch starts; the repeated
// segment log; ground queries across the two live segments.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/media/TMXLayer.h"
#include "engine/media/TMXTiledMap.h"
#include "play/Enemy.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

// One chaining as the camera saw it.
struct Chained {
    std::string name;
    float x = 0.f;
    int mapIndex = 0;
    bool bar = false;
    float barStart = 0.f, barEnd = 0.f;
    int runnerState = 0;
};

class WorldChainTest : public WorldEnv {
protected:
    // Flies the runner (a dash never falls) and records every new next
    // segment until `count` have been chained or the frame limit is reached.
    std::vector<Chained> flyAndRecord(MapLayer* world, size_t count, int limit = 2000) {
        std::vector<Chained> seen;
        world->getPlayer()->dash(1000.f, 3.f, true);
        TMXTiledMap* last = world->getNextMap();
        for (int i = 0; i < limit && seen.size() < count; ++i) {
            frames(1);
            if (world->getNextMap() != last && world->getNextMap()) {
                last = world->getNextMap();
                seen.push_back({world->getNextMapName(), world->getNextMap()->getPositionX(), world->getMapIndex(),
                                world->hasIncentiveBar(), world->getIncentiveStart(), world->getIncentiveEnd(),
                                world->getPlayer()->getState()});
            }
        }
        return seen;
    }
};

TEST_F(WorldChainTest, TwoPositionLevelRunsStartAlternativeSecondPositionThenBothEnds) {
    // Level 1201: start forest_start, positions "forest_a1*forest_a2" and "forest_b1", ends e1, e2.
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getCurMapName(), "forest_start");
    EXPECT_EQ(world->getCurMap()->getPositionX(), 0.f);
    const std::string first = world->getNextMapName();
    EXPECT_TRUE(first == "forest_a1" || first == "forest_a2") << first;
    EXPECT_EQ(world->getNextMap()->getPositionX(), kSegmentWidth);
    EXPECT_EQ(world->getMapIndex(), 1);

    const std::vector<Chained> seen = flyAndRecord(world, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].name, "forest_b1");
    EXPECT_EQ(seen[0].x, 2 * kSegmentWidth);
    EXPECT_FALSE(seen[0].bar);

    // Choosing e1 (index n = 2) shows the bar over the last chain segment, b1.
    EXPECT_EQ(seen[1].name, "forest_end1");
    EXPECT_EQ(seen[1].x, 3 * kSegmentWidth);
    EXPECT_EQ(seen[1].mapIndex, 3);
    EXPECT_TRUE(seen[1].bar);
    EXPECT_EQ(seen[1].barStart, 2 * kSegmentWidth);
    EXPECT_EQ(seen[1].barEnd, 3 * kSegmentWidth);

    // Choosing e2 starts the switch: the bar goes, the runner dashes.
    EXPECT_EQ(seen[2].name, "forest_end2");
    EXPECT_EQ(seen[2].x, 4 * kSegmentWidth);
    EXPECT_FALSE(seen[2].bar);
    EXPECT_EQ(seen[2].runnerState, PlayerStateDash);
    EXPECT_EQ(world->getIncentiveStart(), 0.f);
    EXPECT_EQ(world->getIncentiveEnd(), 0.f);
    EXPECT_EQ(world->getIncentiveDistance(), -1);
}

TEST_F(WorldChainTest, EndmapOneRepeatsAfterBothEndsUntilTheSwitchReplacesTheWorld) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    // Choosing by hand: positions 1 and 2, e1 with the bar, e2 with the switch, then e1 again.
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) names.push_back(world->selectNextMap());
    EXPECT_EQ(names[0], "forest_b1");
    EXPECT_EQ(names[1], "forest_end1");
    EXPECT_EQ(names[2], "forest_end2");
    EXPECT_EQ(names[3], "forest_end1");
    EXPECT_EQ(world->getMapIndex(), 5);
}

TEST_F(WorldChainTest, StartSegmentOfALevelStartedMidRunSitsOnATileBoundaryLeftOfTheCamera) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    world->getPlayer()->dash(1000.f, 3.f, true);
    // Run until the runner has passed x 1000, then start the level again there.
    while (world->getMoveDistance() < 1000.f) frames(1);
    const float distance = world->getMoveDistance();
    world->clearMap();
    world->startLevel(levelRow(1201));
    const int k = static_cast<int>((distance - 300.f) / 64.f);
    EXPECT_EQ(world->getCurMap()->getPositionX(), k * 64.f);
    EXPECT_LE(world->getCurMap()->getPositionX(), world->getViewX());
    EXPECT_EQ(world->getNextMap()->getPositionX(), k * 64.f + kSegmentWidth);
}

TEST_F(WorldChainTest, RepeatedSegmentIsUsedTwiceAndLoggedOnce) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    _level repeat;
    repeat.code = 9801;
    repeat.startmap = "forest_start";
    repeat.maps = {{"forest_a1"}, {"forest_a1"}};
    repeat.endmap1 = "forest_end1";
    repeat.endmap2 = "forest_end2";
    world->clearMap();
    logs_.clear();
    world->startLevel(&repeat);
    EXPECT_EQ(logsContaining("不要配置连续两段同样的地图"), 0) << "start then a1 is no repeat";

    const std::vector<Chained> seen = flyAndRecord(world, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(world->getCurMapName(), "forest_a1");
    EXPECT_EQ(world->getNextMapName(), "forest_a1");
    EXPECT_EQ(logsContaining("不要配置连续两段同样的地图"), 1);
    EXPECT_NE(world->getCurMap(), world->getNextMap()) << "each use is its own map node";
}

TEST_F(WorldChainTest, BonusStageMakesALivingRivalInvincibleAtEndmapOneAndSwitchesBackAtEndmapTwo) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    // Into the bonus stage through the real switch.
    const std::vector<Chained> normal = flyAndRecord(world, 3);
    ASSERT_EQ(normal.size(), 3u);
    int guard = 0;
    while (!world->isIncentive() && guard++ < 400) frames(1);
    ASSERT_TRUE(world->isIncentive());
    ASSERT_NE(world->getEnemy(), nullptr);
    // Bonus level 1301: "bonus_a1*bonus_a2#bonus_b1".
    EXPECT_EQ(world->getLevelInfo()->code, 1301);
    EXPECT_EQ(world->getCurMapName(), "bonus_start");
    EXPECT_FALSE(world->getEnemy()->getInvincibleTime() > 50.f);

    // Chosen in turn: b1, then e1 (rival made invincible for 100 s), then e2 (switch back).
    EXPECT_EQ(world->selectNextMap(), "bonus_b1");
    EXPECT_EQ(world->selectNextMap(), "bonus_end1");
    EXPECT_GT(world->getEnemy()->getInvincibleTime(), 99.f);
    EXPECT_FALSE(world->hasIncentiveBar()) << "no bar in a bonus stage";
    EXPECT_EQ(world->selectNextMap(), "bonus_end2");
    EXPECT_EQ(world->getPlayer()->getState(), PlayerStateDash);
    guard = 0;
    while (world->isIncentive() && guard++ < 400) frames(1);
    EXPECT_FALSE(world->isIncentive());
    EXPECT_EQ(world->getStage(), 2);
}

TEST_F(WorldChainTest, TileTypesAcrossBothSegments) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    // forest_start: ground rows 9-11; a "floor" ledge on row 6, columns 3-14.
    struct Case {
        int column, row;
        const char* type;
    } cases[] = {
        {0, 9, "platform"}, {0, 11, "platform"}, {0, 8, ""},          {0, 12, ""}, {0, -1, ""},
        {-1, 9, ""},        {39, 9, "platform"}, {40, 9, "platform"},  // column 40 is the next segment's first
        {3, 6, "platform"},                                            // a shown floor tile
        {2, 6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world->getTileType(Vec2(static_cast<float>(c.column), static_cast<float>(c.row))), c.type)
            << c.column << "," << c.row;
    // The same floor tile hidden answers "floor".
    world->getCurMap()->getLayer("ground")->setTileVisible(Vec2(3, 6), false);
    EXPECT_EQ(world->getTileType(Vec2(3, 6)), "floor");
    // Beyond the next segment there is nothing.
    EXPECT_EQ(world->getTileType(Vec2(80, 9)), "");
}

TEST_F(WorldChainTest, StandMapIsTheCurrentSegmentUntilTheBoxPassesItsRightEnd) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    Player* runner = world->getPlayer();
    runner->setPositionX(kSegmentWidth - 0.5f);
    EXPECT_EQ(world->getStandMap(runner), world->getCurMap());
    runner->setPositionX(kSegmentWidth);
    EXPECT_EQ(world->getStandMap(runner), world->getNextMap());
}

TEST_F(WorldChainTest, SegmentWithoutGroundHasNoGround) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    _level bare;
    bare.code = 9802;
    bare.startmap = "test_noground";
    bare.maps = {{"forest_a1"}};
    bare.endmap1 = "forest_end1";
    bare.endmap2 = "forest_end2";
    world->clearMap();
    world->startLevel(&bare);
    for (int row = 0; row < 12; ++row) EXPECT_EQ(world->getTileType(Vec2(5, static_cast<float>(row))), "");
    EXPECT_EQ(world->getTileType(Vec2(45, 9)), "platform") << "the next segment has ground";
}

TEST_F(WorldChainTest, UnreadableSegmentsFallBackWithoutCrashing) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    _level broken;
    broken.code = 9803;
    broken.startmap = "no_such_start";
    broken.maps = {{"no_such_segment"}};
    broken.endmap1 = "forest_end1";
    broken.endmap2 = "forest_end2";
    world->clearMap();
    logs_.clear();
    world->startLevel(&broken);
    ASSERT_NE(world->getCurMap(), nullptr) << "an unreadable start runs on flat ground";
    EXPECT_EQ(world->getTileType(Vec2(0, 9)), "platform");
    ASSERT_NE(world->getNextMap(), nullptr) << "an unreadable next segment repeats the current one";
    EXPECT_EQ(world->getNextMap()->getPositionX(), world->getCurMap()->getContentSize().width);
    EXPECT_GE(logsContaining("cannot be read"), 2);

    // Starting without a level row leaves the (cleared) world as it is.
    world->clearMap();
    world->startLevel(nullptr);
    EXPECT_EQ(world->getCurMap(), nullptr);
    EXPECT_EQ(world->getTileType(Vec2(0, 9)), "");
}

}  // namespace
