// The world step: distance and distance score, distance marks, the camera and
// the segment advance, floor columns, the snow and dash effects, the relay's
// two distances, and a pit that kills once.
#include <string>
#include <utility>
#include <vector>

#include "engine/media/TMXLayer.h"
#include "engine/media/TMXTiledMap.h"
#include "play/PlayScene.h"
#include "play/StatusLayer.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

class WorldStepTest : public WorldEnv {
protected:
    // A play scene (HUD included) on level `code`, running.
    PlayScene* runPlayScene(int code) {
        PlayScene* scene = PlayScene::create();
        if (!scene) return nullptr;
        Director::getInstance()->runWithScene(scene);
        MapLayer* world = scene->getMapLayer();
        world->clearMap();
        world->startLevel(levelRow(code));
        return scene;
    }

    // The world of a one-segment level: `start`, then forest_a1 at every position.
    MapLayer* runStartingOn(const std::string& start) {
        MapLayer* world = runWorld(1201);
        if (!world) return nullptr;
        level_.code = 9901;
        level_.startmap = start;
        level_.maps = {{"forest_a1"}};
        level_.endmap1 = "forest_end1";
        level_.endmap2 = "forest_end2";
        world->clearMap();
        world->startLevel(&level_);
        return world;
    }

    _level level_;
};

TEST_F(WorldStepTest, TenSecondsAtFourHundredIsOneHundredTwentyFiveMetresAndScore) {
    PlayScene* scene = runPlayScene(1201);
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    ASSERT_EQ(world->getPlayer()->getScoreAdd(), 0.f) << "role 1001 at level 1 has no score bonus";
    frames(640);
    EXPECT_EQ(world->getMoveDistance(), 4000.f);
    EXPECT_EQ(tallies()->getDistance(), 125);
    EXPECT_EQ(tallies()->getDistanceScore(), 125.f);
    EXPECT_EQ(scene->getStatusLayer()->getScore(), tallies()->getScore()) << "the HUD shows the score after every step";
    // The camera keeps the runner at screen x 300 and the layer shifted by it.
    EXPECT_EQ(world->getViewX(), 3700.f);
    EXPECT_EQ(world->getPositionX(), -3700.f);
}

TEST_F(WorldStepTest, DistanceMarksAreAnnouncedOnePerFrame) {
    PlayScene* scene = runPlayScene(1201);
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    // The notices announced so far, read from the HUD's log lines.
    auto distanceNotices = [this] {
        const std::string prefix = "StatusLayer::showDistance ------------------------> ";
        std::vector<int> marks;
        for (const std::string& line : logs_)
            if (line.rfind(prefix, 0) == 0) marks.push_back(std::stoi(line.substr(prefix.size())));
        return marks;
    };
    // A dash keeps the runner off the ground, so long frames cannot kill it.
    world->getPlayer()->dash(10000.f, 1.f, true);
    ASSERT_EQ(world->getPlayer()->getSpeedX(), 400.f);
    struct Step {
        float seconds;
        std::vector<int> notices;
        int nextMark;
    } steps[] = {
        {32.f, {}, 500},                // 400 m
        {56.f, {500}, 1000},            // 1100 m: only 500 this frame
        {1.f / 64, {500, 1000}, 2000},  // and 1000 the next
        {1.f / 64, {500, 1000}, 2000},
        {72.f, {500, 1000, 2000}, 3000},  // 2000 m
    };
    for (const Step& step : steps) {
        world->move(step.seconds);
        EXPECT_EQ(distanceNotices(), step.notices) << world->getMoveDistance();
        EXPECT_EQ(world->getNextDistanceMark(), step.nextMark);
    }
    EXPECT_EQ(logsContaining("StatusLayer::showDistance ------------------------> 1000"), 1);
}

TEST_F(WorldStepTest, CameraAdvancesAtMostOneSegmentPerFrame) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    world->getPlayer()->dash(10000.f, 1.f, true);
    world->move(30.f);  // 12000 px: three segments ahead of the camera's segment
    EXPECT_EQ(world->getCurMap()->getPositionX(), kSegmentWidth);
    world->move(0.f);
    EXPECT_EQ(world->getCurMap()->getPositionX(), 2 * kSegmentWidth);
    EXPECT_EQ(world->getNextMap()->getPositionX(), 3 * kSegmentWidth);
    // Only two segments are ever children of the world.
    int segments = 0;
    for (Node* child : world->getChildren())
        if (dynamic_cast<TMXTiledMap*>(child)) ++segments;
    EXPECT_EQ(segments, 2);
}

TEST_F(WorldStepTest, FloorColumnsAreDecidedOnceWhenTheyReachTheRightEdge) {
    // forest_start's floor ledge: row 6, columns 3 to 14, all within the first
    // frame's right edge (column 15).
    auto ledgeShown = [](MapLayer* world) {
        int shown = 0;
        TMXLayer* ground = world->getCurMap()->getLayer("ground");
        for (int c = 3; c <= 14; ++c) shown += ground->isTileVisible(Vec2(static_cast<float>(c), 6)) ? 1 : 0;
        return shown;
    };
    {
        MapLayer* world = runWorld(1201);
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(ledgeShown(world), 12) << "floor tiles are loaded shown";
        frames(1);
        EXPECT_EQ(ledgeShown(world), 0) << "decided hidden as they came into view";
        EXPECT_EQ(MapLayer::getLastFloorColumn(), 15);
        world->showFloor(3.f);
        EXPECT_EQ(ledgeShown(world), 12) << "showFloor shows the columns on screen";
        world->showFloor(1.f);
        EXPECT_EQ(world->getFloorTime(), 3.f) << "showFloor only lengthens";
    }
    // A later run in the same process: the carried column is never reset, so
    // the columns on screen at the start are never decided.
    Director::getInstance()->reset();
    MapLayer::setLastFloorColumn(500);
    MapLayer* second = runWorld(1201);
    ASSERT_NE(second, nullptr);
    frames(1);
    EXPECT_EQ(ledgeShown(second), 12);
    EXPECT_EQ(MapLayer::getLastFloorColumn(), 15) << "set to the right edge even when it was larger";
}

TEST_F(WorldStepTest, FirstPlatformRowAnswersAsTheRowByRowScanAndFollowsTheFloor) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    const int columns = static_cast<int>(world->getCurMap()->getMapSize().width);
    const int rows = static_cast<int>(world->getCurMap()->getMapSize().height);
    auto scan = [&](int column, int from, int to) {
        for (int row = from; row < to; ++row)
            if (world->getTileKind(Vec2(static_cast<float>(column), static_cast<float>(row))) == TileKind::Platform)
                return row;
        return -1;
    };
    auto expectSameAsScan = [&] {
        int found = 0;
        for (int column = -2; column < 2 * columns + 2; ++column)
            for (auto [from, to] : {std::pair{0, rows}, {-3, rows + 3}, {7, rows}, {0, 3}, {5, 5}}) {
                const int row = world->firstPlatformRow(column, from, to);
                EXPECT_EQ(row, scan(column, from, to)) << column << " " << from << " " << to;
                found += row >= 0 ? 1 : 0;
            }
        EXPECT_GT(found, 0) << "the segments have ground";
    };
    // forest_start's floor ledge (row 6, columns 3 to 14): hidden after the
    // first frame, then shown, then hidden again under the same query.
    frames(1);
    const int hiddenRow = world->firstPlatformRow(5, 0, rows);
    EXPECT_GT(hiddenRow, 6) << "the hidden ledge is no ground";
    expectSameAsScan();
    world->showFloor(3.f);
    EXPECT_EQ(world->firstPlatformRow(5, 0, rows), 6);
    EXPECT_EQ(world->firstPlatformRow(5, 7, rows), hiddenRow) << "below the ledge";
    expectSameAsScan();
    world->getCurMap()->getLayer("ground")->setTileVisible(Vec2(5, 6), false);
    EXPECT_EQ(world->firstPlatformRow(5, 0, rows), hiddenRow);
    EXPECT_EQ(world->firstPlatformRow(6, 0, rows), 6) << "only the hidden tile changed";
}

TEST_F(WorldStepTest, ColumnEnteringTheScreenIsShownOnlyWhileTheFloorRuns) {
    // forest_b1's bridged pit: floor tiles on row 9, columns 26 to 31, reaching
    // the right edge when the runner passes x 684 (t = 1.71 s at 400 px/s).
    struct Case {
        float floorSeconds;
        bool shown;
    } cases[] = {{3.f, true}, {1.f, false}, {0.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floorSeconds);
        Director::getInstance()->reset();
        MapLayer::setLastFloorColumn(0);
        MapLayer* world = runStartingOn("forest_b1");
        ASSERT_NE(world, nullptr);
        world->getPlayer()->dash(10000.f, 1.f, true);
        if (c.floorSeconds > 0.f) world->showFloor(c.floorSeconds);
        for (int i = 0; i < 180; ++i) world->move(kDt);  // to x 1125: column 31 reached the edge at 1004
        TMXLayer* ground = world->getCurMap()->getLayer("ground");
        for (int col = 26; col <= 31; ++col)
            EXPECT_EQ(ground->isTileVisible(Vec2(static_cast<float>(col), 9)), c.shown) << col;
        EXPECT_EQ(world->getTileType(Vec2(28, 9)), c.shown ? "platform" : "floor");
    }
}

TEST_F(WorldStepTest, SnowAndDashEffectsLiveExactlyAsLongAsTheirTimers) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    world->showSnow(0.f);
    EXPECT_EQ(world->getSnowEffect(), nullptr) << "a time of 0 creates nothing";
    world->stopSnow();  // nothing running: nothing happens

    world->showSnow(0.5f);
    Node* snow = world->getSnowEffect();
    ASSERT_NE(snow, nullptr);
    ASSERT_NE(world->getQiliuEffect(), nullptr);
    world->showSnow(0.25f);
    EXPECT_EQ(world->getSnowEffect(), snow) << "lengthening never makes a second effect";
    EXPECT_EQ(world->getSnowTime(), 0.5f);
    for (int i = 0; i < 31; ++i) world->move(kDt);
    EXPECT_NE(world->getSnowEffect(), nullptr);
    EXPECT_EQ(world->getSnowEffect()->getPositionX(), world->getViewX()) << "the snow stays still on screen";
    EXPECT_EQ(world->getQiliuEffect()->getPositionX(), world->getViewX() + 640.f);
    world->move(kDt);
    EXPECT_EQ(world->getSnowEffect(), nullptr);
    EXPECT_EQ(world->getQiliuEffect(), nullptr);

    world->showSnow(2.f);
    ASSERT_NE(world->getSnowEffect(), nullptr);
    world->stopSnow();
    EXPECT_EQ(world->getSnowEffect(), nullptr);
    EXPECT_EQ(world->getSnowTime(), 0.f);

    world->showDash(0.25f);
    ASSERT_NE(world->getDashEffect1(), nullptr);
    ASSERT_NE(world->getDashEffect2(), nullptr);
    EXPECT_EQ(world->getDashEffect1()->getLocalZOrder(), 0);
    EXPECT_EQ(world->getDashEffect2()->getLocalZOrder(), 40);
    for (int i = 0; i < 15; ++i) world->move(kDt);
    EXPECT_EQ(world->getDashEffect1()->getPositionX(), world->getViewX() + 800.f);
    world->move(kDt);
    EXPECT_EQ(world->getDashEffect1(), nullptr);
    EXPECT_EQ(world->getDashEffect2(), nullptr);
}

TEST_F(WorldStepTest, RelayDistanceIsTheNearestPartnerAheadInMetresOfThirtyTwo) {
    MapLayer* world = runStartingOn("forest_start");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getRelayDistance(), 0) << "no partner prop: -1 / 32";
    level_.maps = {{"test_partners"}};
    world->clearMap();
    world->startLevel(&level_);
    frames(3);
    ASSERT_EQ(world->getProps().size(), 2u);
    // Partner boxes' left edges at 2560 + 1000 and 2560 + 1400; the runner's front is x + 30.
    struct Case {
        float front;
        int metres;
    } cases[] = {
        {3660.f, 9},   // 100 px past the first, 300 px before the second
        {3260.f, 9},   // both ahead: the first in list order (300 px) wins the start
        {3000.f, 17},  // 560 px to the first
        {4000.f, -1},  // both behind: -40 px (a negative best is always replaced)
    };
    for (const Case& c : cases) {
        world->getPlayer()->setPositionX(c.front - 30.f);
        EXPECT_EQ(world->getRelayDistance(), c.metres) << c.front;
    }
}

TEST_F(WorldStepTest, IncentiveDistanceCountsToTheBarsEnd) {
    MapLayer* world = runWorld(1201);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getIncentiveDistance(), -1);
    // Choosing b1 and then e1 by hand shows the bar over the current segment (0 .. 2560).
    world->selectNextMap();
    world->selectNextMap();
    ASSERT_TRUE(world->hasIncentiveBar());
    ASSERT_EQ(world->getIncentiveEnd(), kSegmentWidth);
    world->getPlayer()->dash(10000.f, 1.f, true);
    struct Case {
        int frames;  // of 6.25 px
        int metres;
    } cases[] = {{0, 80}, {400, 1}, {403, 1}, {405, 0}};
    int done = 0;
    for (const Case& c : cases) {
        for (; done < c.frames; ++done) world->move(kDt);
        EXPECT_EQ(world->getIncentiveDistance(), c.metres) << world->getMoveDistance();
    }
}

TEST_F(WorldStepTest, APitKillsOnceAtTheFirstFrameBelowTheSegment) {
    PlayScene* scene = runPlayScene(1201);
    ASSERT_NE(scene, nullptr);
    MapLayer* world = scene->getMapLayer();
    level_.code = 9901;
    level_.startmap = "forest_b1";  // plain pit: columns 18 to 21 (x 1152 to 1408)
    level_.maps = {{"forest_a1"}};
    level_.endmap1 = "forest_end1";
    level_.endmap2 = "forest_end2";
    world->clearMap();
    world->startLevel(&level_);
    Player* runner = world->getPlayer();

    int deathFrame = -1;
    float yAtDeath = 0.f, lastAliveY = 0.f;
    for (int frame = 1; frame <= 400 && deathFrame < 0; ++frame) {
        lastAliveY = runner->getPositionY();
        frames(1);
        if (runner->getState() == PlayerStateDead) {
            deathFrame = frame;
            yAtDeath = runner->getPositionY();
        }
    }
    ASSERT_GT(deathFrame, 0) << "the runner falls into the pit";
    EXPECT_GT(runner->getPositionX(), 1152.f);
    EXPECT_LT(runner->getPositionX(), 1408.f + 30.f);
    // Death comes with the feet below the segment's bottom row: y <= -17.
    EXPECT_LE(yAtDeath, -17.f);
    EXPECT_GT(lastAliveY, -17.f);
    const float dieTime = runner->getDieTime();
    EXPECT_GT(dieTime, 0.f);
    // The body falls on: it is not killed again (the run-out only counts down).
    float previous = dieTime;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_LE(runner->getDieTime(), previous);
        previous = runner->getDieTime();
    }
    // After the run-out the relay offer comes, once.
    frames(120);
    EXPECT_EQ(runFlow_.count(RunFlowFake::Kind::Relay), 1);
    EXPECT_TRUE(runFlow_.showing(RunFlowFake::Kind::Relay));
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 2u);
}

}  // namespace
