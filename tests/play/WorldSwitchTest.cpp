// The stage switches: the bar over the last chain segment, the dash and the
// one-second delay, the black layer over the world, the world replaced behind
// it and the fade back; the rival's arrival and the speed of the next stage.
#include <cmath>
#include <string>
#include <vector>

#include "data/EnemyConfigManager.h"
#include "data/GlobalConfigManager.h"
#include "engine/draw/LayerColor.h"
#include "engine/media/TMXTiledMap.h"
#include "play/CBGLayer.h"
#include "play/Enemy.h"
#include "play/IncentiveBar.h"
#include "play/PlayScene.h"
#include "play/StatusLayer.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

class WorldSwitchTest : public WorldEnv {
protected:
    PlayScene* runLevel(int code) {
        PlayScene* scene = PlayScene::create();
        if (!scene) return nullptr;
        Director::getInstance()->runWithScene(scene);
        scene->getMapLayer()->clearMap();
        scene->getMapLayer()->startLevel(levelRow(code));
        return scene;
    }

    static LayerColor* blackLayer(PlayScene* scene) {
        for (Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<LayerColor*>(child); layer && layer->getLocalZOrder() == 15) return layer;
        return nullptr;
    }

    // Frames until `done` holds (at most `limit`); the number run.
    template <class F>
    static int framesUntil(F done, int limit = 3000) {
        int n = 0;
        while (!done() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(WorldSwitchTest, BarThenDashThenBlackAfterOneAndAHalfSecondsThenTheBonusWorldFadesIn) {
    PlayScene* scene = runLevel(1201);
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    StatusLayer* hud = scene->getStatusLayer();
    world->getPlayer()->dash(1000.f, 3.f, true);

    // The bar shows when e1 is chosen (the camera enters b1) and fills while the runner crosses b1.
    framesUntil([&] { return hud->isIncentiveShown(); });
    ASSERT_TRUE(hud->isIncentiveShown());
    EXPECT_EQ(world->getCurMapName(), "forest_b1");
    // The ring fills from half to whole over the bar's segment.
    auto ring = [&] { return hud->getIncentiveBar()->getRingPercentage(); };
    EXPECT_FLOAT_EQ(ring(), 50.f + (world->getMoveDistance() - 2 * kSegmentWidth) * 50.f / kSegmentWidth);
    frames(64);
    const float expected = (world->getMoveDistance() - 2 * kSegmentWidth) * 100.f / kSegmentWidth;
    EXPECT_FLOAT_EQ(ring(), 50.f + expected / 2.f);

    // The switch starts when e2 is chosen (the camera enters e1): bar hidden, a 3 s dash at run speed.
    framesUntil([&] { return !hud->isIncentiveShown(); });
    ASSERT_EQ(world->getNextMapName(), "forest_end2");
    EXPECT_EQ(world->getPlayer()->getState(), PlayerStateDash);
    EXPECT_EQ(world->getPlayer()->getDashTime(), 3.f);
    EXPECT_EQ(world->getPlayer()->getSpeedX(), world->getPlayer()->getSpeed());
    EXPECT_EQ(blackLayer(scene), nullptr);

    // Engine timing at dt 1/64: the delay started in this frame's update first
    // steps next frame and ends 64 frames later (1 s); the black layer's fade,
    // started by that call, first steps one frame later and ends 32 frames on
    // (0.5 s), when the world is replaced; the fade back takes 32 more.
    const int toBlackLayer = framesUntil([&] { return blackLayer(scene) != nullptr; });
    EXPECT_EQ(toBlackLayer, 65);
    LayerColor* black = blackLayer(scene);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->getOpacity(), 0);
    EXPECT_FALSE(world->isIncentive());
    EXPECT_EQ(black->getContentSize(), Size(1280, 720));

    const int toSwitch = framesUntil([&] { return world->isIncentive(); });
    EXPECT_EQ(toBlackLayer + toSwitch, 98) << "about 1.5 s after the switch started";
    EXPECT_EQ(black->getOpacity(), 255) << "the world is replaced behind a black screen";
    EXPECT_EQ(world->getLevelInfo()->code, 1301);
    EXPECT_EQ(world->getCurMapName(), "bonus_start");
    ASSERT_NE(world->getEnemy(), nullptr);
    EXPECT_EQ(world->getEnemy()->getEnemyInfo()->code, 2001) << "the first of _global enemys";
    EXPECT_EQ(world->getEnemy()->getLocalZOrder(), 30);
    EXPECT_EQ(tallies()->getOnceTaskInfos().at(-1 * 100 + 29), 1) << "event 29 counted once";
    // The bonus backgrounds: level 1301's strata.
    EXPECT_EQ(scene->getBackgroundLayer()->getPicture(CBGLayer::DISTANCE_MARK_FAR), "bg/far_bonus.png");
    EXPECT_EQ(scene->getBackgroundLayer()->getFirst(CBGLayer::DISTANCE_MARK_FAR)->getPositionX(), 0.f)
        << "new strata start at x 0";

    const int toFadeIn = framesUntil([&] { return blackLayer(scene) == nullptr; });
    EXPECT_EQ(toFadeIn, 32);
}

TEST_F(WorldSwitchTest, EachSwitchsBlackLayerFadesAsTheFirstAndCallsItsOwnCallbackOnce) {
    PlayScene* scene = runLevel(1201);
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    // The black layer's opacity each frame while it is there, and when the callback ran.
    auto switched = [&](int& calls) {
        std::vector<int> shown;
        world->switchMap([&calls, &shown] {
            ++calls;
            shown.push_back(-1);
        });
        for (int frame = 0; frame < 200 && blackLayer(scene); ++frame) {
            shown.push_back(blackLayer(scene)->getOpacity());
            frames(1);
        }
        return shown;
    };
    int first = 0, second = 0;
    const std::vector<int> fade = switched(first);
    ASSERT_GT(fade.size(), 60u);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(switched(second), fade);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);

    // A switch over one still going has a layer of its own; each callback runs once.
    int a = 0, b = 0;
    world->switchMap([&a] { ++a; });
    frames(10);
    world->switchMap([&b] { ++b; });
    int layers = 0;
    for (Node* child : scene->getChildren())
        if (dynamic_cast<LayerColor*>(child) && child->getLocalZOrder() == 15) ++layers;
    EXPECT_EQ(layers, 2);
    frames(120);
    EXPECT_EQ(blackLayer(scene), nullptr);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(WorldSwitchTest, ASwitchStoppedBeforeItCallsBackLeavesItsLayerToTheNext) {
    PlayScene* scene = runLevel(1201);
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    int stopped = 0, next = 0;
    world->switchMap([&stopped] { ++stopped; });
    frames(5);
    LayerColor* kept = blackLayer(scene);
    ASSERT_NE(kept, nullptr);
    // Taken away with its steps before they called back.
    kept->removeFromParentAndCleanup(true);
    frames(1);
    world->switchMap([&next] { ++next; });
    EXPECT_EQ(blackLayer(scene), kept);
    frames(120);
    EXPECT_EQ(blackLayer(scene), nullptr);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(next, 1);
}

TEST_F(WorldSwitchTest, RivalEntersJustLeftOfTheScreenAtTheRunnersSpeedPlusFourHundred) {
    PlayScene* scene = runLevel(1201);
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    world->getPlayer()->dash(1000.f, 3.f, true);
    framesUntil([&] { return world->getEnemy() != nullptr; });
    Enemy* rival = world->getEnemy();
    ASSERT_NE(rival, nullptr);
    // Created at (moveDistance, 200) in the switch's action step, after the
    // frame's world step: x = moveDistance - playerx - width / 2.
    EXPECT_EQ(rival->getPositionX(), world->getMoveDistance() - 300.f - 30.f);
    EXPECT_EQ(rival->getPositionY(), 200.f);
    EXPECT_EQ(rival->getSpeed(), world->getPlayer()->getSpeed() + 400.f);
    EXPECT_EQ(rival->getLife(), rival->getEnemyInfo()->life);
}

TEST_F(WorldSwitchTest, ReturnStepRaisesTheStageAndItsSpeedAndKeepsTheRivalsLife) {
    PlayScene* scene = runLevel(1201);
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    StatusLayer* hud = scene->getStatusLayer();
    world->getPlayer()->dash(1000.f, 3.f, true);
    framesUntil([&] { return world->isIncentive(); });
    ASSERT_TRUE(world->isIncentive());
    ASSERT_NE(world->getEnemy(), nullptr);
    world->getEnemy()->setLife(3);

    // Through the bonus level at run speed (off the ground), so the rival keeps up.
    world->getPlayer()->dash(1000.f, 1.f, true);
    framesUntil([&] { return !world->isIncentive(); });
    ASSERT_FALSE(world->isIncentive());
    EXPECT_EQ(world->getStage(), 2);
    EXPECT_EQ(world->getEnemy(), nullptr);
    EXPECT_EQ(world->getEnemyLife(), 3);
    // levelspeed 1#1.25#1.5: stage 2 runs at 500 and announces it.
    EXPECT_EQ(world->getPlayer()->getSpeed(), 500.f);
    EXPECT_EQ(hud->countNotices(StatusLayer::NOTICE_UP_SPEED), 1);
    EXPECT_EQ(world->getLevelInfo()->code, 1401) << "the only level of value 2";
    EXPECT_EQ(world->getCurMapName(), "cave_start");

    // The next bonus stage brings the same rival back with its 3 life; the index did not move on.
    world->getPlayer()->dash(1000.f, 3.f, true);
    framesUntil([&] { return world->isIncentive(); });
    world->getPlayer()->dash(1000.f, 1.f, true);
    ASSERT_NE(world->getEnemy(), nullptr);
    EXPECT_EQ(world->getEnemy()->getEnemyInfo()->code, 2001);
    EXPECT_EQ(world->getEnemy()->getLife(), 3);
    EXPECT_EQ(world->getEnemyIndex(), 1);

    // Stage 3 runs at the last factor without the notice.
    world->getPlayer()->dash(1000.f, 3.f, true);
    framesUntil([&] { return !world->isIncentive(); });
    EXPECT_EQ(world->getStage(), 3);
    EXPECT_EQ(world->getPlayer()->getSpeed(), 600.f);
    EXPECT_EQ(hud->countNotices(StatusLayer::NOTICE_UP_SPEED), 0) << "the stage-2 notice is long gone, no new one";
}

TEST_F(WorldSwitchTest, BackgroundScrollsByTheWorldLayersLeftwardMovement) {
    PlayScene* scene = runLevel(1201);
    ASSERT_NE(scene, nullptr);
    CBGLayer* back = scene->getBackgroundLayer();
    for (auto mark : {CBGLayer::DISTANCE_MARK_FAR, CBGLayer::DISTANCE_MARK_CENTER, CBGLayer::DISTANCE_MARK_NEAR})
        CBGLayer::setCarry(mark, 0.f);
    Node* near = back->getFirst(CBGLayer::DISTANCE_MARK_NEAR);
    ASSERT_NE(near, nullptr);
    frames(1);
    EXPECT_EQ(near->getPositionX(), 0.f) << "the camera does not move before the runner passes x 300";
    frames(164);
    // The near stratum has moved the camera's advance times 0.6, in whole pixels, the rest carried.
    const float moved = -near->getPositionX();
    const float expected = scene->getMapLayer()->getViewX() * back->getFactor(CBGLayer::DISTANCE_MARK_NEAR);
    EXPECT_EQ(moved, std::floor(moved));
    EXPECT_NEAR(moved + CBGLayer::getCarry(CBGLayer::DISTANCE_MARK_NEAR), expected, 0.01f);
}

}  // namespace
