// The host's dump of the run: the live run or none, and the shots in flight
// and the rival's dodges, over the run's own test world.
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunInspector.h"
#include "data/EnemyConfigManager.h"
#include "play/Enemy.h"
#include "play/PlayScene.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

// Tests may change the avoid value of enemy rows; the fixture remembers the old value and puts it
// back, so the change does not leak into later tests.
class RunInspectorTest : public WorldEnv {
protected:
    void TearDown() override {
        // Runs before the base class tears down, while the saved row pointers are still expected
        // to be valid.
        for (auto& [row, avoid] : savedAvoid_) row->avoid = avoid;
        WorldEnv::TearDown();
    }
    void setAvoid(_enemy* row, int avoid) {
        savedAvoid_.emplace_back(row, row->avoid);
        row->avoid = avoid;
    }

    std::vector<std::pair<_enemy*, int>> savedAvoid_;
};

TEST_F(RunInspectorTest, DescribesTheLiveRunOrNone) {
    // Taken before a scene is created, so "run" is null; once a run is live, its fields sit at the
    // top level of the dump.
    EXPECT_TRUE(RunInspector::dump()["run"].is_null());
    PlayScene* scene = PlayScene::create();
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    frames(64);
    const nlohmann::json run = RunInspector::dump();
    // Checked against the live objects rather than fixed numbers, with no frame stepped between
    // the dump and the comparison.
    EXPECT_EQ(run["moveDistance"], scene->getMapLayer()->getMoveDistance());
    EXPECT_EQ(run["runner"]["state"], scene->getMapLayer()->getPlayer()->getState());
    EXPECT_EQ(run["curMap"], scene->getMapLayer()->getCurMapName());
    EXPECT_EQ(run["stage"], 1);
    EXPECT_EQ(run["tallies"]["distance"], tallies()->getDistance());
    EXPECT_EQ(run["scene"], "PlayScene");
    for (const char* kind : {"waitCoins", "coins", "obstacles", "monsters", "props", "attacks", "queued"})
        EXPECT_TRUE(run["objects"].contains(kind)) << kind;
}

TEST_F(RunInspectorTest, ShowsTheShotsInFlightAndTheRivalsDodges) {
    PlayScene* scene = PlayScene::create();
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    MapLayer* world = scene->getMapLayer();
    hostFrames(120);
    world->enterIncentive();
    // Steps one frame at a time, at most 400, until the rival exists and is in place; the two
    // assertions after it turn a time-out into a failure.
    for (int i = 0; i < 400 && !(world->getEnemy() && world->getEnemy()->isInPlace()); ++i) hostFrames(1);
    ASSERT_NE(world->getEnemy(), nullptr);
    ASSERT_TRUE(world->getEnemy()->isInPlace());
    setAvoid(world->getEnemy()->getEnemyInfo(), 100);
    ASSERT_TRUE(world->getPlayer()->killOne(false, true, false));
    hostFrames(1);

    // One frame after the shot it is still in flight and its dodge still pending, which is the
    // state checked here.
    nlohmann::json dump = RunInspector::dump();
    ASSERT_EQ(dump["shots"].size(), 1u);
    const nlohmann::json& shot = dump["shots"][0];
    EXPECT_EQ(shot["type"], 3);
    EXPECT_EQ(shot["homing"], false);
    EXPECT_EQ(shot["target"], true);
    EXPECT_EQ(shot["speed"], 900.0);
    EXPECT_EQ(dump["rival"]["dodges"]["pending"], 1);
    EXPECT_EQ(dump["rival"]["inPlace"], true);
    for (int i = 0; i < 200 && world->getEnemy()->getPendingDodges() > 0; ++i) hostFrames(1);
    dump = RunInspector::dump();
    EXPECT_EQ(dump["rival"]["dodges"]["pending"], 0);
    // The dodge may be a roll or a jump, so only their sum is fixed: 1 + 0 or 0 + 1.
    EXPECT_EQ(dump["rival"]["dodges"]["rolls"].get<int>() + dump["rival"]["dodges"]["jumps"].get<int>(), 1);
}

}  // namespace
