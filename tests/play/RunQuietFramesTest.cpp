// The frames of a run once it has started: a steady frame of the densest
// world allocates nothing (one in which no object is queued, spawned, taken or
// swept and no node comes or goes), nor does one with a jump tap once the
// first jumps have made their effects, and no frame of a typical run opens a
// file. Counts, not times; stepped at the host's 1/60 s.
#include "common/AllocationCount.h"
#include "engine/core/Director.h"
#include "data/RoleConfigManager.h"
#include "data/SkillConfigManager.h"
#include "engine/platform/FileUtils.h"
#include "play/MapLayer.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "play/RunFlow.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

size_t nodesUnder(const Node* node) {
    size_t n = 1;
    for (const Node* child : node->getChildren()) n += nodesUnder(child);
    return n;
}

size_t objectsOf(const MapLayer* world) {
    return world->getWaitCoins().size() + world->getCoins().size() + world->getObstacles().size() +
           world->getMonsters().size() + world->getProps().size() + world->getAttacks().size();
}

class RunQuietFramesTest : public WorldEnv {
protected:
    void SetUp() override {
        WorldEnv::SetUp();
        // What the loading scene does before any run: every level's segments in the cache.
        float progress = 0.f;
        for (int guard = 0; guard < 1000 && !MapLayer::initMapCache(progress); ++guard) {}
    }
    PlayScene* startRun() {
        PlayScene* scene = PlayScene::create();
        if (scene) Director::getInstance()->runWithScene(scene);
        return scene;
    }
    // The dense segment chained behind itself, every object kind acting:
    // coins fly to the runner, monsters follow, obstacles wake.
    MapLayer* startDenseLevel(PlayScene* scene) {
        MapLayer* world = scene->getMapLayer();
        level_.code = 9998;
        level_.startmap = "test_dense";
        for (int i = 0; i < 12; ++i) level_.maps.push_back({"test_dense"});
        level_.endmap1 = level_.endmap2 = "test_dense";
        world->clearMap();
        world->startLevel(&level_);
        world->getPlayer()->setInvincible(1e6f);
        world->getPlayer()->setAttract(1e6f, false, true);
        return world;
    }
    _level level_;
};

TEST_F(RunQuietFramesTest, ASteadyFrameOfTheDenseWorldAllocatesNothing) {
    PlayScene* scene = startRun();
    ASSERT_NE(scene, nullptr);
    MapLayer* world = startDenseLevel(scene);
    hostFrames(20 * 60);

    long long allocations = 0;
    int steady = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        const size_t nodes = nodesUnder(scene);
        const size_t objects = objectsOf(world);
        const long long before = allocationcount::now();
        Director::getInstance()->mainLoop(kHostDt);
        const long long made = allocationcount::now() - before;
        if (world->hasMapObject() || objectsOf(world) != objects || nodesUnder(scene) != nodes) continue;
        allocations += made;
        ++steady;
    }
    EXPECT_EQ(allocations, 0) << "over " << steady << " steady frames";
    EXPECT_GT(steady, 200) << "most frames of the dense world are steady";
    EXPECT_GT(world->getMoveDistance(), 10000.f);
}

TEST_F(RunQuietFramesTest, AJumpTapOfTheDenseWorldAllocatesNothingOnceItsEffectsWereMade) {
    PlayScene* scene = startRun();
    ASSERT_NE(scene, nullptr);
    MapLayer* world = startDenseLevel(scene);
    auto frame = [&](int i) {
        if (i % 45 == 0) {
            // Queued as the host's input is, before the frame.
            Director::getInstance()->queueTouchBegan(1, Vec2(1000, 360));
            Director::getInstance()->queueTouchEnded(1, Vec2(1000, 360));
        }
        Director::getInstance()->mainLoop(kHostDt);
    };
    // The first jumps make the bursts the later ones reuse.
    for (int i = 1; i <= 20 * 60; ++i) frame(i);

    long long allocations = 0;
    int taps = 0;
    for (int i = 20 * 60 + 1; i <= 40 * 60; ++i) {
        const size_t objects = objectsOf(world);
        const long long before = allocationcount::now();
        frame(i);
        const long long made = allocationcount::now() - before;
        if (i % 45 != 0 || world->hasMapObject() || objectsOf(world) != objects) continue;
        allocations += made;
        ++taps;
    }
    EXPECT_EQ(allocations, 0) << "over " << taps << " tap frames";
    EXPECT_GT(taps, 10);
}

TEST_F(RunQuietFramesTest, NoFrameOfATypicalRunOpensAFile) {
    // The relay offer and the result are screens of their own: a fall into a
    // pit is answered here with a relay by the same runner, as the
    // typical-run benchmark's player takes every relay.
    RunFlow::install(nullptr);
    PlayScene* scene = startRun();
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    ASSERT_NE(world->getPlayer(), nullptr);
    world->getPlayer()->setInvincible(1e6f);
    const unsigned long long opened = FileUtils::getFilesOpened();
    int relays = 0;
    // 60 s of the run with a jump every 0.75 s.
    for (int i = 1; i <= 60 * 60; ++i) {
        if (i % 45 == 0) {
            Director::getInstance()->queueTouchBegan(1, Vec2(1000, 360));
            Director::getInstance()->queueTouchEnded(1, Vec2(1000, 360));
        }
        Director::getInstance()->mainLoop(kHostDt);
        Player* runner = world->getPlayer();
        if (runner->getState() == PlayerStateDead && runner->getRoleInfo()) {
            scene->relayPlayer(runner->getRoleInfo()->ID, runner->getSkillInfo() ? runner->getSkillInfo()->ID : 0);
            world->getPlayer()->setInvincible(1e6f);
            ++relays;
        }
    }
    EXPECT_EQ(FileUtils::getFilesOpened() - opened, 0u) << "with " << relays << " relays";
    EXPECT_GT(world->getMoveDistance(), 20000.f) << "the run went through several segments";
}

}  // namespace
