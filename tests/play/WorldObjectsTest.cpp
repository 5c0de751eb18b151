// Segment objects: queued when their segment is chained, spawned a few per
// frame in ascending x, turned into coins, patterns, obstacles, monsters and
// props by kind; the start segment's objects never spawn; the TMX y rule.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/CoinConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PropConfigManager.h"
#include "engine/media/TMXObjectGroup.h"
#include "engine/media/TMXTiledMap.h"
#include "play/Coin.h"
#include "play/MapCache.h"
#include "play/Monster.h"
#include "play/Obstacle.h"
#include "play/Prop.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

struct Counts {
    size_t coins = 0, obstacles = 0, monsters = 0, props = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "{coins " << c.coins << ", obstacles " << c.obstacles << ", monsters " << c.monsters << ", props "
               << c.props << "}";
}

class WorldObjectsTest : public WorldEnv {
protected:
    static Counts counts(const MapLayer* world) {
        return {world->getWaitCoins().size() + world->getCoins().size(), world->getObstacles().size(),
                world->getMonsters().size(), world->getProps().size()};
    }

    // The spawned coins in ascending x (world x, bottom y, code).
    static std::vector<std::tuple<float, float, int>> coinList(const MapLayer* world) {
        std::vector<std::tuple<float, float, int>> out;
        for (const auto& [x, coin] : world->getWaitCoins())
            out.emplace_back(coin->getPositionX(), coin->getPositionY(), coin->getInfo()->code);
        return out;
    }
};

TEST_F(WorldObjectsTest, StartSegmentObjectsNeverSpawnChainedOnesAllDo) {
    MapLayer* world = worldChaining("forest_a2");
    ASSERT_NE(world, nullptr);
    frames(40);
    EXPECT_FALSE(world->hasMapObject());
    const Counts spawned = counts(world);
    EXPECT_GT(spawned.coins, 0u);
    EXPECT_EQ(spawned.monsters, 3u) << "three known monster codes; 3999 has no row";
    for (const auto& [x, coin] : world->getWaitCoins()) EXPECT_GE(coin->getPositionX(), kSegmentWidth);
    for (CollisionBox* box : world->getMonsters())
        EXPECT_GE(static_cast<Monster*>(box)->getMapPosition().x, kSegmentWidth);
    for (CollisionBox* box : world->getObstacles()) EXPECT_GE(box->getPositionX(), kSegmentWidth);
}

TEST_F(WorldObjectsTest, SpawningTakesAtMostFourSingleCoinsOrEndsAfterAnyOtherObject) {
    // forest_a1 in x order: five coins, an obstacle, coins (code 2, none, 99),
    // a code-2 and a plain coin at one x, "decor", an obstacle without code,
    // a monster, five coins.
    MapLayer* world = worldChaining("forest_a1");
    ASSERT_NE(world, nullptr);
    const std::vector<Counts> expected = {
        {4, 0, 0, 0},   // four single coins end the frame
        {5, 1, 0, 0},   // the fifth coin, then the obstacle ends it
        {9, 1, 0, 0},   // 500, 560, 620 and the first coin at 900
        {10, 1, 0, 0},  // the second coin at 900, then "decor" (nothing) ends it
        {10, 1, 0, 0},  // the obstacle without "code": nothing, and the frame ends
        {10, 1, 1, 0},  // the monster
        {14, 1, 1, 0}, {15, 1, 1, 0},
    };
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        frames(1);
        EXPECT_EQ(counts(world), expected[frame]) << "frame " << frame + 1;
    }
    EXPECT_FALSE(world->hasMapObject());
    EXPECT_EQ(world->getQueuedObjectCount(), 0u);
}

TEST_F(WorldObjectsTest, CoinsTakeTheirCodeOrRowOneAndEqualXKeepsFileOrder) {
    MapLayer* world = worldChaining("forest_a1");
    ASSERT_NE(world, nullptr);
    frames(3);
    // Segment at 2560; coins 40 wide stand at x + 20.
    const auto coins = coinList(world);
    ASSERT_EQ(coins.size(), 9u);
    const float base = kSegmentWidth + 20.f;
    const std::vector<std::tuple<float, float, int>> head = {
        {base + 100, 212, 1}, {base + 140, 212, 1}, {base + 180, 212, 1}, {base + 220, 212, 1},
        {base + 260, 212, 1}, {base + 500, 212, 2}, {base + 560, 212, 1}, {base + 620, 212, 1},  // 99: row 1
        {base + 900, 212, 2},  // of the two at x 900 the file's first comes first
    };
    EXPECT_EQ(coins, head);
    frames(1);
    const auto after = coinList(world);
    ASSERT_EQ(after.size(), 10u);
    EXPECT_EQ(after[9], std::make_tuple(base + 900, 312.f, 1));
    // The obstacle's box comes from its row (4001: 70 x 70), its place from the object.
    ASSERT_EQ(world->getObstacles().size(), 1u);
    auto* obstacle = static_cast<Obstacle*>(world->getObstacles().at(0));
    EXPECT_EQ(obstacle->getInfo()->code, 4001);
    EXPECT_EQ(obstacle->getPosition(), Vec2(kSegmentWidth + 300 + 35, 192));
    EXPECT_EQ(obstacle->getWidth(), 70.f);
}

TEST_F(WorldObjectsTest, ObjectsTakeTheSegmentXTruncated) {
    MapLayer* world = worldChaining("forest_a1");
    ASSERT_NE(world, nullptr);
    TMXTiledMap* segment = MapCache::getInstance()->getMapFromName("forest_a1");
    ASSERT_NE(segment, nullptr);
    segment->setPosition(Vec2(500.5f, 0.f));
    world->initMap(segment);
    EXPECT_EQ(world->getMapOffsetX(), 500);
    frames(2);
    // The first coin (x 100, 40 wide) at 500 + 100 + 20; the obstacle (x 300, 70 wide) at 835.
    ASSERT_FALSE(world->getWaitCoins().empty());
    EXPECT_EQ(world->getWaitCoins().begin()->second->getPositionX(), 620.f);
    ASSERT_EQ(world->getObstacles().size(), 1u);
    EXPECT_EQ(world->getObstacles().at(0)->getPositionX(), 835.f);
}

TEST_F(WorldObjectsTest, CoinPatternsSpawnAllTheirCoinsAtOnceAndBrokenOnesNothing) {
    MapLayer* world = worldChaining("forest_a2");
    ASSERT_NE(world, nullptr);
    // forest_a2 in x order: "coins" p_tri at 300 (y 252), p_missing at 500, one without "id" at
    // 700, p_mixed at 800 (y 252), then monsters.
    frames(1);
    const float x0 = kSegmentWidth + 300;
    const std::vector<std::tuple<float, float, int>> tri = {{x0 + 10, 252, 1}, {x0 + 40, 292, 1}, {x0 + 70, 252, 1}};
    EXPECT_EQ(coinList(world), tri) << "p_tri: offsets (10, 0), (70, 0), (40, 40)";
    frames(2);
    EXPECT_EQ(coinList(world).size(), 3u) << "a missing pattern and a pattern without id spawn nothing";
    frames(1);
    const auto all = coinList(world);
    ASSERT_EQ(all.size(), 5u);
    // p_mixed: (10, 10) code 2 and (70, 30) code 1, 40 wide; its "star" is skipped. Bounds from
    // (10, 10): offsets (30 - 10, 0) and (90 - 10, 20).
    const float x1 = kSegmentWidth + 800;
    EXPECT_EQ(all[3], std::make_tuple(x1 + 20, 252.f, 2));
    EXPECT_EQ(all[4], std::make_tuple(x1 + 80, 272.f, 1));
}

TEST_F(WorldObjectsTest, MonstersStartAtTheirOffsetFromTheMapPlace) {
    MapLayer* world = worldChaining("forest_a2");
    ASSERT_NE(world, nullptr);
    frames(10);
    ASSERT_EQ(world->getMonsters().size(), 3u);
    auto* bird = static_cast<Monster*>(world->getMonsters().at(0));
    ASSERT_EQ(bird->getInfo()->code, 3001);
    // Object x 1000, 64 wide, y 300; row 3001: start offset (200, 150).
    EXPECT_EQ(bird->getMapPosition(), Vec2(kSegmentWidth + 1032, 300));
    EXPECT_EQ(bird->getPosition(), Vec2(kSegmentWidth + 1232, 450));
    EXPECT_EQ(bird->getLocalZOrder(), 20);
}

TEST_F(WorldObjectsTest, PartnerPropSpawnsOnlyWhileNoRelayWasUsed) {
    const PropConfigManager* props = DataManager::getInstance()->getPropConfigManager();
    for (int relays : {0, 1}) {
        SCOPED_TRACE(relays);
        TearDown();
        SetUp();
        for (int i = 0; i < relays; ++i) tallies()->addRelayTime();
        MapLayer* world = worldChaining("forest_end1");
        ASSERT_NE(world, nullptr);
        frames(10);
        int partners = 0, others = 0;
        for (CollisionBox* box : world->getProps()) {
            const _prop* row = static_cast<Prop*>(box)->GetInfo();
            ASSERT_NE(row, nullptr);
            (row->type == PROP_PARTNER ? partners : others)++;
        }
        EXPECT_EQ(partners, relays == 0 ? 1 : 0);
        EXPECT_EQ(others, 2) << "the quiz and start-dash props always spawn";
        ASSERT_NE(props->getPropInfo(1002), nullptr);
    }
}

TEST_F(WorldObjectsTest, ChainingASegmentWithoutObjectsDropsTheQueue) {
    MapLayer* world = worldChaining("forest_a1");
    ASSERT_NE(world, nullptr);
    frames(1);
    ASSERT_TRUE(world->hasMapObject());
    ASSERT_GT(world->getQueuedObjectCount(), 0u);
    for (const char* name : {"forest_end2", "test_emptysprite"}) {
        SCOPED_TRACE(name);
        world->initMap(MapCache::getInstance()->getMapFromName("forest_a1"));
        ASSERT_GT(world->getQueuedObjectCount(), 0u);
        world->initMap(MapCache::getInstance()->getMapFromName(name));
        EXPECT_EQ(world->getQueuedObjectCount(), 0u);
        const Counts before = counts(world);
        frames(3);
        EXPECT_EQ(counts(world), before) << "nothing of the dropped queue spawns";
        EXPECT_FALSE(world->hasMapObject());
    }
}

TEST_F(WorldObjectsTest, ObjectYIsTheBottomEdgeMeasuredUpFromTheSegmentFoot) {
    // The file stores the top edge measured down: coin y 553 with height 40 in a 768 px map.
    std::ifstream file(std::string(TEST_RESOURCES) + "/ui/map/test_objecty.tmx");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_NE(text.str().find(R"(<object name="coin" x="640" y="553" width="40" height="40")"), std::string::npos);
    ASSERT_NE(text.str().find(R"(<object name="obstacle" x="1200" y="529" width="64" height="64")"), std::string::npos);

    TMXTiledMap* segment = MapCache::getInstance()->getMapFromName("test_objecty");
    ASSERT_NE(segment, nullptr);
    const ValueVector& objects = segment->getObjectGroup("sprite")->getObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].asValueMap().at("y").asFloat(), 175.f);  // 768 - 553 - 40
    EXPECT_EQ(objects[1].asValueMap().at("y").asFloat(), 175.f);  // 768 - 529 - 64

    MapLayer* world = worldChaining("test_objecty");
    ASSERT_NE(world, nullptr);
    frames(2);
    ASSERT_EQ(world->getWaitCoins().size(), 1u);
    EXPECT_EQ(world->getWaitCoins().begin()->second->getPosition(), Vec2(kSegmentWidth + 660, 175));
    ASSERT_EQ(world->getObstacles().size(), 1u);
    EXPECT_EQ(world->getObstacles().at(0)->getPosition(), Vec2(kSegmentWidth + 1232, 175));
}

TEST_F(WorldObjectsTest, ClearMapEmptiesEveryListAndGivesCoinsBackToThePool) {
    MapLayer* world = worldChaining("forest_a1");
    ASSERT_NE(world, nullptr);
    frames(10);
    ASSERT_GT(world->getWaitCoins().size(), 0u);
    std::vector<Coin*> coins;
    for (const auto& [x, coin] : world->getWaitCoins()) coins.push_back(coin);
    world->clearMap();
    EXPECT_EQ(counts(world), Counts{});
    EXPECT_EQ(world->getCurMap(), nullptr);
    EXPECT_EQ(world->getNextMap(), nullptr);
    EXPECT_FALSE(world->hasMapObject());
    for (Coin* coin : coins) EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_NE(world->getPlayer(), nullptr) << "the runner stays";
}

}  // namespace
