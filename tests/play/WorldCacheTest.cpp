// The map cache: the loading steps and their progress, distinct names, files
// that fail, and segments built on demand.
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/media/TMXTiledMap.h"
#include "play/MapCache.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

// Each test builds its own MapCache and calls it directly, without running a world. Placement,
// scale, opacity and tile flags are compared through stateOf, while file reads are counted through
// the captured logs.
class WorldCacheTest : public WorldEnv {
protected:
    // UseMapCache is static, so a test that turns it off would change the tests after it. Setting
    // it back here covers tests that stop early at a failed ASSERT too.
    void TearDown() override {
        MapCache::UseMapCache = true;
        WorldEnv::TearDown();
    }

    // The node's state a run reads and changes: placement and every tile's flag.
    static std::string stateOf(const TMXTiledMap* map) {
        // Flattening everything into one string lets a single EXPECT_EQ compare two nodes and
        // print where they differ. The child count is included so that a missing or extra layer
        // shows as well.
        std::string state = std::to_string(map->getPositionX()) + "," + std::to_string(map->getPositionY()) + " " +
                            std::to_string(map->getScale()) + " " + std::to_string(map->isVisible()) + " " +
                            std::to_string(map->getChildrenCount());
        for (const Node* child : map->getChildren()) {
            // The cast is unchecked, so stateOf may only be given maps whose children are all
            // TMXLayer nodes.
            const auto* layer = static_cast<const TMXLayer*>(child);
            state += " " + layer->getLayerName() + ":" + std::to_string(layer->isVisible()) + "," +
                     std::to_string(layer->getOpacity()) + "," + std::to_string(layer->getPositionX());
            const Size size = layer->getLayerSize();
            for (int row = 0; row < static_cast<int>(size.height); ++row)
                for (int column = 0; column < static_cast<int>(size.width); ++column)
                    state +=
                        layer->isTileVisible(Vec2(static_cast<float>(column), static_cast<float>(row))) ? "1" : "0";
        }
        return state;
    }

    // A level table in the writable folder: 45 distinct segment names (two of
    // them real files), some named by both levels.
    std::unique_ptr<LevelConfigManager> fortyFiveNames() {
        // Indices 0 to 42 hold missing_100 to missing_142, 43 is forest_a1 and 44 is forest_b1.
        // The count matters: at 2 points a segment, 45 names take the progress from 10 to exactly
        // 100.
        std::vector<std::string> names;
        for (int i = 0; i < 43; ++i) names.push_back("missing_" + std::to_string(100 + i));
        names.push_back("forest_a1");
        names.push_back("forest_b1");
        std::string maps1, maps2;
        // Level 1: start, ends and 42 alternatives over two positions; level 2 repeats a few.
        for (size_t i = 3; i < names.size(); ++i)
            maps1 += names[i] + (i == 23 ? "#" : (i + 1 < names.size() ? "*" : ""));
        // This gives "missing_103#forest_b1*missing_100": three names level 1 already uses, so
        // level 2 adds repeats but no new distinct name.
        maps2 = names[3] + "#" + names[44] + "*" + names[0];
        const std::string csv =
            "测试关卡\r\n"
            "code,name,type,level,startmap,maps,endmap1,endmap2,backfar,backfarmove,backcenter,backcentermove,"
            "backnear,backnearmove\r\n"
            "int,string,int,int,string,string,string,string,string,float,string,float,string,float\r\n"
            "1,a,1,1," +
            names[0] + "," + maps1 + "," + names[1] + "," + names[2] +
            ",,0,,0,,0\r\n"
            "2,b,1,1," +
            names[1] + "," + maps2 + "," + names[0] + "," + names[2] + ",,0,,0,,0\r\n";
        const std::string path = writableDir() + "cache_levels.csv";
        // The temporary stream closes at the end of this statement, so the table is fully written
        // before the manager below opens it.
        std::ofstream(path) << csv;
        return std::make_unique<LevelConfigManager>(path.c_str());
    }
};

TEST_F(WorldCacheTest, ProgressRunsFiveTenThenOneSegmentPerCallAndDoneAfterTheLast) {
    std::unique_ptr<LevelConfigManager> levels = fortyFiveNames();
    ASSERT_EQ(levels->getAllLevel().size(), 2u);
    MapCache cache(levels.get());
    // Starts at a value no step reports, so the first check proves that initCache wrote it.
    float progress = -1.f;

    EXPECT_FALSE(cache.initCache(progress));
    EXPECT_EQ(progress, 5.f);
    EXPECT_EQ(cache.getLoadState(), 1);
    // Level 1 names 3 + 42, level 2 names 3 + 3, in code order with repeats.
    EXPECT_EQ(cache.getMapNames().size(), 51u);
    EXPECT_EQ(cache.getMapNames().front(), "missing_100");

    EXPECT_FALSE(cache.initCache(progress));
    EXPECT_EQ(progress, 10.f);
    EXPECT_EQ(cache.getMapNameSet().size(), 45u);

    // Loading segment 1 gives 12 and segment 45 gives 100. The 43 names without a file also count
    // as loaded, so failures can't stall the bar.
    for (int loaded = 1; loaded <= 45; ++loaded) {
        EXPECT_FALSE(cache.initCache(progress)) << loaded;
        EXPECT_EQ(progress, 10.f + static_cast<float>(loaded * 2)) << loaded;
        EXPECT_EQ(cache.getLoadCount(), loaded);
    }
    EXPECT_EQ(progress, 100.f);
    // The call that loads the last segment still returns false, so a full run takes 2 + 45 + 1 =
    // 48 calls.
    EXPECT_TRUE(cache.initCache(progress)) << "done on the call after the last file";
    EXPECT_EQ(progress, 100.f);
    EXPECT_EQ(cache.getLoadState(), 3);
    EXPECT_TRUE(cache.initCache(progress)) << "and done from then on";

    // Only files that load are kept.
    EXPECT_EQ(cache.getCachedCount(), 2u);
    EXPECT_TRUE(cache.isCached("forest_a1"));
    EXPECT_TRUE(cache.isCached("forest_b1"));
    EXPECT_FALSE(cache.isCached("missing_100"));
}

TEST_F(WorldCacheTest, SampleLevelsPreloadEveryNamedSegment) {
    MapCache cache(DataManager::getInstance()->getLevelConfigManager());
    float progress = 0.f;
    // Counts only the calls that returned false, as the final true ends the loop before the
    // increment. The limit of 1000 keeps a cache that never finishes from hanging the test.
    int calls = 0;
    while (!cache.initCache(progress) && calls < 1000) ++calls;
    const size_t distinct = cache.getMapNameSet().size();
    EXPECT_EQ(calls, static_cast<int>(2 + distinct));
    EXPECT_EQ(cache.getCachedCount(), distinct) << "every segment of the sample levels exists and parses";
    EXPECT_EQ(logsContaining("cannot"), 0);
}

TEST_F(WorldCacheTest, WithoutTheCachePreloadingIsDoneAtOnce) {
    MapCache::UseMapCache = false;
    MapCache cache(DataManager::getInstance()->getLevelConfigManager());
    float progress = 0.f;
    EXPECT_TRUE(cache.initCache(progress));
    EXPECT_EQ(progress, 100.f);
    TMXTiledMap* map = cache.getMapFromName("forest_a1");
    ASSERT_NE(map, nullptr) << "segments are read when needed";
    EXPECT_FALSE(cache.isCached("forest_a1"));
}

TEST_F(WorldCacheTest, EverySegmentRequestBuildsADistinctNodeAndReadsAFileOnlyOnce) {
    MapCache cache(DataManager::getInstance()->getLevelConfigManager());
    // Drops what the setup logged, so the counts below cover this test's requests alone.
    logs_.clear();
    TMXTiledMap* a = cache.getMapFromName("forest_b1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(logsContaining("load map forest_b1 in getMapFromName function"), 1);
    TMXTiledMap* b = cache.getMapFromName("forest_b1");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getMapInfo(), b->getMapInfo()) << "built from the one cached description";
    // Still 1 after the second request: the count is a running total, so a second read would have
    // made it 2.
    EXPECT_EQ(logsContaining("load map forest_b1 in getMapFromName function"), 1);

    EXPECT_EQ(cache.getMapFromName("no_such_segment"), nullptr);
    EXPECT_FALSE(cache.isCached("no_such_segment"));
    EXPECT_EQ(MapCache::mapPath("forest_b1"), "map/forest_b1.tmx");
}

TEST_F(WorldCacheTest, APassedSegmentIsBuiltAgainFromItsNodeAsANewOne) {
    MapCache cache(DataManager::getInstance()->getLevelConfigManager());
    RefPtr<Node> world(Node::create());
    TMXTiledMap* passed = cache.getMapFromName("forest_b1");
    ASSERT_NE(passed, nullptr);
    // Taken before the node is touched, as the reference for what a new segment looks like.
    const std::string asNew = stateOf(passed);
    world->addChild(passed);
    passed->setPosition(3200.f, 0.f);
    TMXLayer* ground = passed->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    // Hides the whole of column 2, so at least one real ground tile is hidden whichever rows the
    // ground fills.
    for (int row = 0; row < static_cast<int>(ground->getLayerSize().height); ++row)
        ground->setTileVisible(Vec2(2.f, static_cast<float>(row)), false);
    ASSERT_GT(ground->getHiddenTileCount(), 0u);
    // Without a visible difference here, the comparison after reuse would pass even if nothing
    // were reset.
    ASSERT_NE(stateOf(passed), asNew);

    cache.giveBack(passed);
    EXPECT_EQ(cache.getSpareCount(), 0u) << "one still in the world is not taken";
    passed->removeFromParent();
    cache.giveBack(passed);
    cache.giveBack(passed);
    EXPECT_EQ(cache.getSpareCount(), 1u) << "kept once";

    // A spare is matched by segment name, so this request must leave the forest_b1 spare in place
    // for the next one.
    TMXTiledMap* other = cache.getMapFromName("forest_a1");
    EXPECT_NE(other, passed) << "another segment is another node";
    TMXTiledMap* again = cache.getMapFromName("forest_b1");
    EXPECT_EQ(again, passed);
    EXPECT_EQ(cache.getSpareCount(), 0u);
    EXPECT_EQ(stateOf(again), asNew);
    // No spare is left at this point, so the inner call builds a fresh node and the reused one is
    // compared with it.
    EXPECT_EQ(stateOf(again), stateOf(cache.getMapFromName("forest_b1")));
}

TEST_F(WorldCacheTest, PreparedSparesAreOnePerSegmentNotInUseAndHandedOutAsNew) {
    MapCache cache(DataManager::getInstance()->getLevelConfigManager());
    // Requesting both segments caches their descriptions, from which prepareSpares builds. These
    // two nodes are never given back, so the spare count still starts at 0.
    const std::string asNew = stateOf(cache.getMapFromName("forest_b1"));
    ASSERT_NE(cache.getMapFromName("forest_a1"), nullptr);
    ASSERT_EQ(cache.getCachedCount(), 2u);

    // The argument names the segments in use, which are passed over, so only forest_b1 gets a
    // spare. The empty list then adds forest_a1, making 2.
    cache.prepareSpares({"forest_a1"});
    EXPECT_EQ(cache.getSpareCount(), 1u) << "none of the segment in use";
    cache.prepareSpares({});
    EXPECT_EQ(cache.getSpareCount(), 2u);
    cache.prepareSpares({});
    EXPECT_EQ(cache.getSpareCount(), 2u) << "a segment with a spare gets no other";

    TMXTiledMap* spare = cache.getMapFromName("forest_b1");
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(cache.getSpareCount(), 1u) << "handed out from the spares";
    // A spare must come without a parent so that the caller can add it to a world.
    EXPECT_EQ(spare->getParent(), nullptr);
    EXPECT_EQ(stateOf(spare), asNew);
}

TEST_F(WorldCacheTest, ASegmentWithoutTheCacheIsNotKept) {
    MapCache::UseMapCache = false;
    MapCache cache(DataManager::getInstance()->getLevelConfigManager());
    TMXTiledMap* map = cache.getMapFromName("forest_a1");
    ASSERT_NE(map, nullptr);
    // The node was never added to a parent, so it is the switched-off cache that keeps it from
    // becoming a spare.
    cache.giveBack(map);
    EXPECT_EQ(cache.getSpareCount(), 0u) << "a description read for one node is not kept";
}

}  // namespace
