// The frame's cached, culling walk against the reference walk (full walk,
// children sorted, transforms from the fields) on the densest segment, frame
// by frame: the same commands in the same order with the same transforms and
// clip groups, less only commands that paint off the screen.
#include "common/ReferenceWalk.h"
#include "engine/core/Director.h"
#include "play/MapLayer.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

class RenderListEquivalenceTest : public WorldEnv {
protected:
    // The dense segment chained behind itself.
    _level chainOf(const std::string& segment, int code) {
        _level l;
        l.code = code;
        l.startmap = segment;
        for (int i = 0; i < 12; ++i) l.maps.push_back({segment});
        l.endmap1 = segment;
        l.endmap2 = segment;
        return l;
    }
    MapLayer* playOn(_level& level) {
        PlayScene* scene = PlayScene::create();
        if (!scene) return nullptr;
        Director::getInstance()->runWithScene(scene);
        MapLayer* world = scene->getMapLayer();
        world->clearMap();
        world->startLevel(&level);
        return world;
    }
    _level level_;
};

// Every object kind acting: no pits, the runner invincible under a lasting
// magnet (coins fly, monsters follow, obstacles wake), a long jump now and then.
TEST_F(RenderListEquivalenceTest, DenseSegmentWithEveryObjectActing) {
    level_ = chainOf("test_dense", 9998);
    MapLayer* world = playOn(level_);
    ASSERT_NE(world, nullptr);
    world->getPlayer()->setInvincible(1e6f);
    world->getPlayer()->setAttract(1e6f, false, true);
    referencewalk::FrameChecker checker;
    for (int second = 0; second < 30; ++second) {
        ASSERT_EQ(checker.steps(60, kHostDt), "") << "second " << second;
        Director::getInstance()->queueTouchBegan(1, Vec2(1000, 360));
        Director::getInstance()->queueTouchEnded(1, Vec2(1000, 360));
    }
    EXPECT_GT(world->getMoveDistance(), 5000.f) << "the run went through several segments";
    EXPECT_GT(checker.dropped(), 0) << "coins ahead of the screen are left out";
    EXPECT_GT(checker.drawn(), 30 * 60 * 20) << "the screen is full";
}

// The dashing run of the benchmark: every frame spawns, rams, collects and sweeps.
TEST_F(RenderListEquivalenceTest, DashThroughTheDenseSegment) {
    level_ = chainOf("snow_b2", 9999);
    MapLayer* world = playOn(level_);
    ASSERT_NE(world, nullptr);
    world->getPlayer()->dash(1000.f, 1.f, true);
    referencewalk::FrameChecker checker;
    ASSERT_EQ(checker.steps(60 * 30, kHostDt), "");
    EXPECT_GT(checker.dropped(), 0);
}

}  // namespace
