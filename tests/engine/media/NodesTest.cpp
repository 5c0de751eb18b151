// Media nodes in the frame loop: map nodes built from one description,
// per-tile visibility, and skeletons and particles advancing with the frames
// of a running scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/media/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/TMXTiledMap.h"
#include "engine/media/MediaSupport.h"
#include "NodeInspector.h"

using namespace engine;

namespace {

// Runs map, skeleton and particle nodes mostly through the Director's main loop and checks their
// state after a known number of frames. A test starts a scene with runScene, adds its nodes and
// calls frame for each step; a node outside the running scene gets no time. The Director is
// shared, so it is reset both before and after each test.
class MediaNodesTest : public media_test::MediaAssetsTest {
protected:
    void SetUp() override {
        MediaAssetsTest::SetUp();
        Director::getInstance()->reset();
    }
    void TearDown() override {
        // The base TearDown comes last: it removes the log sink, restores the paths and clears the
        // autorelease pool, so the reset and the purge still run under the test's own settings.
        Director::getInstance()->reset();
        SkeletonData::purgeCache();
        MediaAssetsTest::TearDown();
    }
    Scene* runScene() {
        Scene* s = Scene::create();
        Director::getInstance()->runWithScene(s);
        return s;
    }
    // A fixed step, whatever the real time, so frame counts convert to seconds: 60 frames make 1
    // s.
    static void frame() { Director::getInstance()->mainLoop(1.f / 60.f); }
};

// --- tiled maps ----------------------------------------------------------

TEST_F(MediaNodesTest, MapNodeExposesSizesLayersAndObjects) {
    RefPtr<TMXTiledMap> map(TMXTiledMap::create("map/enc_gzip.tmx"));
    ASSERT_TRUE(map) << logs.joined();
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(32, 16));
    // The map size times the tile size: 4 x 32 by 3 x 16.
    EXPECT_EQ(map->getContentSize(), Size(128, 48));
    EXPECT_EQ(map->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(map->getProperty("theme").asString(), "snow");
    EXPECT_TRUE(map->getProperty("none").isNull());
    EXPECT_EQ(map->getLayer("none"), nullptr);
    EXPECT_EQ(map->getObjectGroup("none"), nullptr);
    ASSERT_NE(map->getObjectGroup("sprite"), nullptr);
    EXPECT_EQ(map->getObjectGroup("sprite")->getObjects().size(), 3u);

    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getParent(), map.get());
    EXPECT_EQ(ground->getLayerSize(), Size(4, 3));
    EXPECT_EQ(ground->getContentSize(), Size(128, 48));
    // Row 0 is the top row; flip bits are masked and reported apart.
    uint32_t flags = 0;
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 1), &flags), 2u);
    EXPECT_EQ(flags, TMXMapInfo::kFlippedHorizontally);
    // flags still holds the horizontal bit from the call before; the exact match that follows
    // shows that it is overwritten, not added to.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(3, 1), &flags), 3u);
    EXPECT_EQ(flags, TMXMapInfo::kFlippedVertically | TMXMapInfo::kFlippedDiagonally);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2.9f, 2)), 2u);  // columns truncate
    EXPECT_EQ(map->getPropertiesForGID(ground->getTileGIDAt(Vec2(0, 2))).at("type").asString(), "platform");
    // Outside the layer: empty.
    for (Vec2 p : {Vec2(-1, 0), Vec2(4, 0), Vec2(0, 3), Vec2(0, -0.5f)}) EXPECT_EQ(ground->getTileGIDAt(p), 0u);
    // Positions count up from the bottom while rows count down from the top: of 3 rows, row 0 sits
    // at (3 - 1 - 0) x 16 = 32 and row 2 at 0.
    EXPECT_EQ(ground->getPositionAt(Vec2(1, 0)), Vec2(32, 32));
    EXPECT_EQ(ground->getPositionAt(Vec2(0, 2)), Vec2(0, 0));
}

TEST_F(MediaNodesTest, OneDescriptionMakesDistinctMapsWithTheirOwnTileVisibility) {
    RefPtr<TMXMapInfo> info(TMXMapInfo::create("map/enc_csv.tmx"));
    ASSERT_TRUE(info);
    RefPtr<TMXTiledMap> a(TMXTiledMap::createWithMapInfo(info.get()));
    RefPtr<TMXTiledMap> b(TMXTiledMap::createWithMapInfo(info.get()));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a->getLayer("ground"), b->getLayer("ground"));
    // The parsed description is shared by pointer while each map makes its own layers, so a hidden
    // tile has to be recorded in the layer, not in the description.
    EXPECT_EQ(a->getMapInfo(), b->getMapInfo());

    TMXLayer* la = a->getLayer("ground");
    TMXLayer* lb = b->getLayer("ground");
    // Every tile starts shown; empty cells have no tile to show.
    EXPECT_TRUE(la->isTileVisible(Vec2(2, 2)));
    EXPECT_FALSE(la->isTileVisible(Vec2(0, 0)));
    la->setTileVisible(Vec2(2, 2), false);
    la->setTileVisible(Vec2(0, 0), false);  // empty: ignored
    la->setTileVisible(Vec2(9, 9), false);  // outside: ignored
    EXPECT_FALSE(la->isTileVisible(Vec2(2, 2)));
    // 1, not 3: the calls on the empty and the outside cell must not reach the count.
    EXPECT_EQ(la->getHiddenTileCount(), 1u);
    EXPECT_TRUE(lb->isTileVisible(Vec2(2, 2)));
    EXPECT_EQ(lb->getHiddenTileCount(), 0u);
    // The GID stays; only the tile's visibility changed.
    EXPECT_EQ(la->getTileGIDAt(Vec2(2, 2)), 2u);
    la->setTileVisible(Vec2(2, 2), true);
    EXPECT_TRUE(la->isTileVisible(Vec2(2, 2)));
    EXPECT_EQ(la->getHiddenTileCount(), 0u);
}

TEST_F(MediaNodesTest, MapNodeOfABadFileIsNull) {
    EXPECT_EQ(TMXTiledMap::create("map/missing.tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::createWithMapInfo(nullptr), nullptr);
    // One line names the missing file, so the failure is neither silent nor reported twice.
    EXPECT_EQ(logs.count("map/missing.tmx"), 1u);
}

TEST_F(MediaNodesTest, MapDumpsNameTheFileAndLayer) {
    RefPtr<TMXTiledMap> map(TMXTiledMap::create("map/enc_b64.tmx"));
    ASSERT_TRUE(map);
    map->getLayer("ground")->setTileVisible(Vec2(0, 2), false);
    const nlohmann::json tree = NodeInspector().tree(*map);
    EXPECT_EQ(tree["file"], "map/enc_b64.tmx");
    ASSERT_EQ(tree["children"].size(), 1u);
    EXPECT_EQ(tree["children"][0]["layer"], "ground");
    // The count is 1 only because (0, 2) holds a tile; hiding an empty cell would leave it at 0.
    EXPECT_EQ(tree["children"][0]["hiddenTiles"], 1);
}

// --- skeletons in frames ---------------------------------------------------

// Polls a skeleton in its per-frame update, as the game's one-shot effects do.
class Poller : public Node {
public:
    // scheduleUpdate is what gets update called each frame. autorelease gives up the creator's
    // reference, so the poller has to be added to a scene before the pool is cleared.
    static Poller* create(SkeletonAnimation* s) {
        auto* p = new Poller();
        p->init();
        p->skeleton = s;
        p->scheduleUpdate();
        p->autorelease();
        return p;
    }
    void update(float) override {
        // getCurrent(0) is null once track 0 has nothing left to play. Only the first such frame
        // is kept; 0 stands for not seen yet.
        if (!skeleton->getCurrent(0) && firstEmptyFrame == 0)
            firstEmptyFrame = Director::getInstance()->getTotalFrames();
    }
    // A plain pointer that holds no reference: the skeleton must live as long as the poller is
    // updated, which the test gets by adding both to one scene.
    SkeletonAnimation* skeleton = nullptr;
    uint64_t firstEmptyFrame = 0;
};

TEST_F(MediaNodesTest, OneShotEndIsSeenByAPollerTheFrameAfter) {
    Scene* scene = runScene();
    auto* s = SkeletonAnimation::createWithJsonFile("spine/effect.json", "spine/effect.atlas");
    ASSERT_NE(s, nullptr);
    s->setAnimation(0, "animation", false);
    scene->addChild(s);
    Poller* poller = Poller::create(s);
    scene->addChild(poller);

    uint64_t endedIn = 0;
    // The cap of 100 frames turns an animation that never ends into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 100 && endedIn == 0; ++i) {
        frame();
        // Read after the whole frame, so this is the frame in which the track emptied.
        if (!s->getCurrent(0)) endedIn = Director::getInstance()->getTotalFrames();
    }
    ASSERT_NE(endedIn, 0u);
    EXPECT_EQ(poller->firstEmptyFrame, 0u);  // not yet: it polled before the action step
    frame();
    // If the track empties in frame 40, the poller first finds it empty in frame 41.
    EXPECT_EQ(poller->firstEmptyFrame, endedIn + 1);
    // The track is empty, but the pose is kept and still carries the name of the animation that
    // made it.
    EXPECT_EQ(s->getPoseAnimationName(0), "animation");
}

TEST_F(MediaNodesTest, SkeletonAdvancesOnlyWhileRunning) {
    Scene* scene = runScene();
    // Held by a RefPtr because frames pass before any scene takes it; in the test above the scene
    // owns the skeleton before the first frame.
    RefPtr<SkeletonAnimation> s(SkeletonAnimation::createWithJsonFile("spine/effect.json", "spine/effect.atlas"));
    ASSERT_TRUE(s);
    s->setAnimation(0, "show", true);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_DOUBLE_EQ(s->getCurrent(0)->time, 0.0);  // not in a scene

    scene->addChild(s.get());
    for (int i = 0; i < 12; ++i) frame();
    const double t = s->getCurrent(0)->time;
    // 12 frames are 0.2 s, so 0.1 leaves slack for when the first step lands.
    EXPECT_GT(t, 0.1);

    // Covered by a pushed scene: stands still until uncovered.
    Director::getInstance()->pushScene(Scene::create());
    // One frame passes before the reading, so that the scene change has taken effect; from then on
    // the time has to stand still.
    frame();
    const double covered = s->getCurrent(0)->time;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_DOUBLE_EQ(s->getCurrent(0)->time, covered);
    Director::getInstance()->popScene();
    // Two frames, so that one is left to step the skeleton even if the other only carries out the
    // scene change.
    frame();
    frame();
    EXPECT_GT(s->getCurrent(0)->time, covered);
}

TEST_F(MediaNodesTest, SkeletonDumpAddsTheCurrentAnimation) {
    RefPtr<SkeletonAnimation> s(SkeletonAnimation::createWithJsonFile("spine/effect.json", "spine/effect.atlas"));
    ASSERT_TRUE(s);
    s->setAnimation(0, "show", true);
    nlohmann::json out = NodeInspector().state(*s);
    EXPECT_EQ(out["animation"], "show");
    EXPECT_EQ(out["loop"], true);
    s->clearTrack(0);
    out = NodeInspector().state(*s);
    EXPECT_TRUE(out["animation"].is_null());
    // Clearing the track ends the animation but not the pose, so the dump reports the two under
    // separate keys.
    EXPECT_EQ(out["pose"], "show");
}

// --- particles in frames ---------------------------------------------------

TEST_F(MediaNodesTest, ParticlesAdvanceWithTheFramesOfARunningScene) {
    Scene* scene = runScene();
    RefPtr<ParticleSystem> p(ParticleSystem::create("particle/finite.plist"));
    ASSERT_TRUE(p);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(p->getParticleCount(), 0);  // not in a scene: no time passes
    scene->addChild(p.get());
    int frames = 0;
    // Being inactive is not enough, since particles outlive the emitter. The cap of 300 frames is
    // 5 s.
    while (frames < 300 && (p->isActive() || p->getParticleCount() > 0)) {
        frame();
        ++frames;
    }
    // Active for 0.5 s, then the last particle lives 1 +- 0.25 s.
    EXPECT_GE(frames, 30 + 44);
    // 30 frames of emission and 75 for the longest life of 1.25 s, with one frame of slack; the
    // lower bound likewise takes the 45 frames of 0.75 s less one.
    EXPECT_LE(frames, 30 + 76);
}

}  // namespace
