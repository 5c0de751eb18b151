// The play scene: its layers and the published run, the start props, the
// HUD refreshes, the runner's death (relay offer or result) and the relay.
#include <string>

#include "data/PropConfigManager.h"
#include "data/RoleUpManager.h"
#include "engine/core/Director.h"
#include "play/CBGLayer.h"
#include "play/ControlLayer.h"
#include "play/PlayScene.h"
#include "play/EnergyBar.h"
#include "play/LifeBar.h"
#include "play/ShowEffectScore.h"
#include "play/StatusLayer.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

// Checks a play scene from creation to relay by calling it directly and reading back its layers,
// HUD, runner and the requests recorded by the run-flow fake. PlayScene::create alone is enough
// for the start props; the other tests hand the scene to the director and step it frame by frame,
// because camera movement, bar draining and the relay offer happen over frames. Prop stock lives
// in the profile shared by the whole process, so the fixture sets it before a run and empties it
// afterwards.
class WorldPlaySceneTest : public WorldEnv {
protected:
    // Reaches an exact stock from whatever is there: props are used up one at a time until none is
    // left, then the count is added. A count of 0 just empties the stock.
    static void setStock(int prop, int count) {
        while (profile()->getPropNumber(prop) > 0) profile()->useGameTool(prop, false);
        if (count > 0) profile()->addGameTool(prop, count, false);
    }

    // Leftover stock would be spent by the next scene created in this process, so both start props
    // are emptied before the base class stops the engine.
    void TearDown() override {
        setStock(1007, 0);
        setStock(1008, 0);
        WorldEnv::TearDown();
    }
};

TEST_F(WorldPlaySceneTest, LayersInOrderAndTheRunIsPublishedWhileItLives) {
    PlayScene* scene = PlayScene::create();
    ASSERT_NE(scene, nullptr);
    // The run is published by create itself, before the director has run the scene.
    EXPECT_EQ(PlayScene::CurScene, scene);
    EXPECT_EQ(scene->getBackgroundLayer()->getLocalZOrder(), 0);
    EXPECT_EQ(scene->getMapLayer()->getLocalZOrder(), 10);
    EXPECT_EQ(scene->getStatusLayer()->getLocalZOrder(), 20);
    EXPECT_EQ(scene->getControlLayer()->getLocalZOrder(), 30);
    // The level: a random one of value 1 past the tutorial; its three strata.
    const _level* level = levelRow(scene->getLevelCode());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level, 1);
    EXPECT_EQ(level->type, 1);
    CBGLayer* back = scene->getBackgroundLayer();
    EXPECT_EQ(back->getPicture(CBGLayer::DISTANCE_MARK_FAR), level->backfar);
    EXPECT_EQ(back->getPicture(CBGLayer::DISTANCE_MARK_CENTER), level->backcenter);
    EXPECT_EQ(back->getPicture(CBGLayer::DISTANCE_MARK_NEAR), level->backnear);
    EXPECT_EQ(back->getFactor(CBGLayer::DISTANCE_MARK_NEAR), level->backnearmove);
    EXPECT_NE(back->getFirst(CBGLayer::DISTANCE_MARK_NEAR), nullptr) << "the sample strata exist";

    // The HUD is filled from the runner: role 1001 at level 1 (row 100101).
    StatusLayer* hud = scene->getStatusLayer();
    Player* runner = scene->getMapLayer()->getPlayer();
    EXPECT_EQ(hud->getLifeBar()->getMaxLife(), static_cast<float>(runner->getRoleUpInfo()->LifeValue));
    // The bar's target is compared rather than its shown value, which moves towards the target
    // over time.
    EXPECT_EQ(hud->getLifeBar()->getTargetLife(), static_cast<float>(runner->getLife()));
    ASSERT_NE(hud->getEnergyBar()->getSkillIcon(), nullptr);
    EXPECT_EQ(hud->getEnergyBar()->getSkillIcon()->getFrameName(), "skill_1001.png");
    EXPECT_EQ(hud->getEnergyBar()->getMaxEnergy(), 100.f);
    EXPECT_EQ(hud->countNotices(StatusLayer::NOTICE_ROLE_ADDITION), 1) << "the role panel slides in";
    // Read before any frame has run, so the runner is still at its starting height, far above the
    // standing height of 175.
    EXPECT_EQ(runner->getPosition(), Vec2(0, 720));
    EXPECT_EQ(runner->getLocalZOrder(), 30);

    Director::getInstance()->runWithScene(scene);
    frames(2);
    EXPECT_EQ(PlayScene::CurScene, scene);
    // The replacement takes effect in the next frame, so one frame must pass before CurScene is
    // checked.
    Director::getInstance()->replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(PlayScene::CurScene, nullptr) << "released with the replaced scene";
}

// Each case creates a scene without running it, which shows that creation does the spending. One
// prop of each type goes if there is any: a stock of 2 and 1 becomes 1 and 0.
TEST_F(WorldPlaySceneTest, StartPropsSpendTheFirstEntryOfEachTypeAtOnce) {
    struct Case {
        int dash, shield;  // stock before the run
        int dashAfter, shieldAfter;
    } cases[] = {
        {2, 1, 1, 0},
        {0, 3, 0, 2},  // a start dash at count 0 is not used; the shield search is its own
        {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dash) + "/" + std::to_string(c.shield));
        // Stock has to be in place before create, which spends it.
        setStock(1007, c.dash);
        setStock(1008, c.shield);
        Director::getInstance()->reset();
        PlayScene* scene = PlayScene::create();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(profile()->getPropNumber(1007), c.dashAfter);
        EXPECT_EQ(profile()->getPropNumber(1008), c.shieldAfter);
    }
}

TEST_F(WorldPlaySceneTest, HudRefreshesAndFloatingScoresUseTheCameraAndTheKillBonus) {
    PlayScene* scene = PlayScene::create();
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    MapLayer* world = scene->getMapLayer();
    // At 400 px/s, 200 frames of 1/64 s cover 1250 px, well past the 300 px where the camera
    // starts to follow.
    frames(200);  // past x 300: the camera moves
    ASSERT_GT(world->getViewX(), 0.f);
    scene->showScore(65, 1000.f, 300.f);
    // The notice is found by its type among the HUD's children; if there were several, the last
    // one would be kept.
    const ShowEffectScore* notice = nullptr;
    for (Node* child : scene->getStatusLayer()->getChildren())
        if (auto* score = dynamic_cast<ShowEffectScore*>(child)) notice = score;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLabel()->getString(), "65");
    // The score is given in world coordinates, but the HUD does not scroll, so the camera's x is
    // subtracted while y stays as it is.
    EXPECT_EQ(notice->getPosition(), Vec2(1000.f - world->getViewX(), 300.f));
    EXPECT_EQ(notice->getLabel()->getCharMapFile(), "image/number/06.png") << "role 1001 has no kill bonus";

    world->getPlayer()->addSkillEnergy(30);
    // Compared with the runner's own energy, not with 30, since a role may add a bonus to what it
    // is given.
    EXPECT_EQ(scene->getStatusLayer()->getEnergyBar()->getEnergy(), world->getPlayer()->getSkillEnergy());
    scene->updateStaus(true);
    EXPECT_TRUE(scene->getStatusLayer()->getLifeBar()->isFast());
}

TEST_F(WorldPlaySceneTest, AHitDrainsTheBarSlowlyAndAFatalHitEmptiesItAtTheDeathRate) {
    PlayScene* scene = PlayScene::create();
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    hostFrames(60);
    Player* runner = scene->getMapLayer()->getPlayer();
    LifeBar* bar = scene->getStatusLayer()->getLifeBar();
    ASSERT_EQ(runner->getLife(), 100);
    runner->hurt(20);
    EXPECT_FALSE(bar->isFast()) << "a hit that leaves life moves the bar slowly";
    hostFrames(150);  // 2.5 s at 10 points/s: the bar is down at 80, the hurt invincibility over
    // The 20 lost points need 2 s at 10 points/s. The tolerance is just over one frame's step, 10
    // / 60 = 0.17.
    ASSERT_NEAR(bar->getShownLife(), 80.f, 0.2f);
    // More than the 80 points left, so the target must stop at 0 and not go to -20.
    runner->hurt(100);
    ASSERT_EQ(runner->getState(), PlayerStateDead);
    EXPECT_TRUE(bar->isFast()) << "the death empties the bar fast";
    EXPECT_EQ(bar->getTargetLife(), 0.f);
    hostFrames(48);  // 0.8 s at 100 points/s: 80 drained
    // One frame at 100 points/s moves the bar 1.67 points, so the tolerance allows for being one
    // frame off.
    EXPECT_NEAR(bar->getShownLife(), 0.f, 1.7f);
}

// Covers both sides of the limit: 0 and 3 relays used still bring an offer, 4 goes to the result.
TEST_F(WorldPlaySceneTest, DeathOffersTheRelayNextFrameUpToThreeRelaysUsedThenEndsTheRun) {
    for (int used : {0, 3, 4}) {
        SCOPED_TRACE(used);
        Director::getInstance()->reset();
        // The fake belongs to the fixture and outlives each pass, so old requests would break the
        // counts below.
        runFlow_.requests.clear();
        PlayScene* scene = PlayScene::create();
        ASSERT_NE(scene, nullptr);
        Director::getInstance()->runWithScene(scene);
        frames(1);
        for (int i = 0; i < used; ++i) tallies()->addRelayTime();
        scene->doPlayerDie();
        if (used > 3) {
            // The result is requested inside doPlayerDie, with no frame in between, unlike the
            // offer.
            ASSERT_EQ(runFlow_.requests.size(), 1u);
            EXPECT_EQ(runFlow_.requests[0].kind, RunFlowFake::Kind::Result) << "straight to the result";
            continue;
        }
        EXPECT_TRUE(runFlow_.requests.empty()) << "not asked yet";
        frames(1);
        ASSERT_EQ(runFlow_.requests.size(), 1u);
        const RunFlowFake::Request& offer = runFlow_.requests[0];
        EXPECT_EQ(offer.kind, RunFlowFake::Kind::Relay);
        // With no incentive bar and no partner prop the world's distances are -1 and 0, the latter
        // being -1 / 32 in whole numbers.
        EXPECT_EQ(offer.incentive, -1.f);
        EXPECT_EQ(offer.relay, 0.f);
        // The offer is stacked on top of the play scene instead of replacing it.
        EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 2u);
        EXPECT_EQ(PlayScene::CurScene, scene) << "the run lives on under the offer";
    }
}

TEST_F(WorldPlaySceneTest, RelayReplacesTheRunnerAtTheSameDistanceWithItsEnergy) {
    PlayScene* scene = PlayScene::create();
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    MapLayer* world = scene->getMapLayer();
    frames(100);
    Player* old = world->getPlayer();
    old->addSkillEnergy(30);
    // Taken before the relay, as the new runner must start at this x, again at the starting height
    // of 720.
    const float distance = world->getMoveDistance();

    scene->relayPlayer(1002, 1002);  // a role the player does not own: level 1
    Player* runner = world->getPlayer();
    ASSERT_NE(runner, old);
    EXPECT_EQ(runner->getPosition(), Vec2(distance, 720));
    // Row IDs join role and level: 100201 is role 1002 at level 1, as 100101 is role 1001 at level
    // 1.
    EXPECT_EQ(runner->getRoleUpInfo()->ID, 100201);
    EXPECT_TRUE(runner->isUser());
    EXPECT_EQ(runner->getSpeed(), 400.f);
    // No frame runs after the relay, so the timers still hold their full values: 5 s of
    // invincibility and 2 s of floor.
    EXPECT_EQ(runner->getInvincibleTime(), 5.f);
    EXPECT_TRUE(runner->isContinueSheild());
    EXPECT_EQ(world->getFloorTime(), 2.f);
    // Role 1002 adds 10 % to energy it is given: 30 carried becomes 33.
    EXPECT_EQ(runner->getSkillEnergy(), 33.f);
    // The HUD must follow the new runner too: energy, skill icon and maximum life all come from
    // role 1002.
    EXPECT_EQ(scene->getStatusLayer()->getEnergyBar()->getEnergy(), 33.f);
    EXPECT_EQ(scene->getStatusLayer()->getEnergyBar()->getSkillIcon()->getFrameName(), "skill_1002.png");
    EXPECT_EQ(scene->getStatusLayer()->getLifeBar()->getMaxLife(),
              static_cast<float>(runner->getRoleUpInfo()->LifeValue));
}

}  // namespace
