// The bonus-stage rival: the dodge table (which shots it dodges, how, and
// when), a 30-life rival beaten by its third landed hit with its score, its
// award and its removal 5 s later, and its place beside the runner.
// Stepped at the host's 1/60 s.
#include <string>

#include "data/EnemyConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "play/AttackUnit.h"
#include "play/Enemy.h"
#include "play/PlayScene.h"
#include "play/Prop.h"
#include "play/TargetsSupport.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;
using targets::shotsOf;

namespace {

class RivalTest : public WorldEnv {
protected:
    void TearDown() override {
        for (auto& [row, avoid] : savedAvoid_) row->avoid = avoid;
        WorldEnv::TearDown();
    }

    // A bonus stage with rival `code` in place beside the runner.
    MapLayer* bonusWorldWith(int code) {
        MapLayer* world = runWorld(1201);
        if (!world) return nullptr;
        // Well right of world x 0, where a rival dropped in the air finds the ground.
        hostFrames(120);
        world->enterIncentive();
        for (int i = 0; i < 120 && !world->isIncentive(); ++i) hostFrames(1);
        if (!world->isIncentive()) return nullptr;
        Enemy* rival =
            Enemy::create(code, 0, world->getPlayer()->getSpeed() + 400.f, Vec2(world->getMoveDistance(), 200.f));
        if (!rival) return nullptr;
        world->setEnemy(rival);
        for (int i = 0; i < 600 && !rival->isInPlace(); ++i) hostFrames(1);
        hostFrames(2);
        return rival->isInPlace() ? world : nullptr;
    }

    void setAvoid(_enemy* row, int avoid) {
        savedAvoid_.emplace_back(row, row->avoid);
        row->avoid = avoid;
    }

    std::vector<std::pair<_enemy*, int>> savedAvoid_;
};

TEST_F(RivalTest, DodgeTableAtAvoidZeroAndHundred) {
    // standheight 100, rollheight 60: over 265 ignored, h = y - 160 above 65 rolls, else jumps.
    struct Case {
        int avoid;
        float y;
        const char* dodge;  // "none", "roll", "jump"
    } cases[] = {
        {100, 240.f, "roll"}, {100, 200.f, "jump"}, {100, 270.f, "none"},
        {100, 265.f, "roll"}, {100, 225.f, "jump"},  // h = 65: not above rollheight + 5
        {0, 240.f, "none"},   {0, 200.f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.avoid) + " at y " + std::to_string(c.y));
        Director::getInstance()->reset();
        MapLayer* world = bonusWorldWith(2001);
        ASSERT_NE(world, nullptr);
        Enemy* rival = world->getEnemy();
        setAvoid(rival->getEnemyInfo(), c.avoid);
        ASSERT_EQ(rival->getState(), PlayerStateRun);
        ASSERT_EQ(rival->getSpeedX(), 400.f);

        // 1000 px behind the rival, closing at 900 - 400 = 500 px/s; a jump lasts 0.6 s (L = 300).
        AttackUnit* shot = AttackUnit::create(rival, AttackUnitTypeRival, false, false);
        shot->setSpeedX(900.f);
        shot->setPosition(Vec2(rival->getPositionX() - 1000.f, c.y));
        rival->haveAttack(shot);
        const std::string dodge = c.dodge;
        EXPECT_EQ(rival->getPendingDodges(), dodge == "none" ? 0 : 1);
        if (dodge == "none") {
            hostFrames(150);
            EXPECT_EQ(rival->getRollDodges() + rival->getJumpDodges(), 0);
            continue;
        }
        // delay = (1000 - h - 100 - 50 rand) / 500: between 1.54 and 1.72 s here.
        hostFrames(90);
        EXPECT_EQ(rival->getState(), PlayerStateRun) << "not yet";
        hostFrames(15 + 6);
        EXPECT_EQ(rival->getPendingDodges(), 0);
        if (dodge == "roll") {
            EXPECT_EQ(rival->getRollDodges(), 1);
            EXPECT_EQ(rival->getState(), PlayerStateRoll);
            // The roll lasts (300 + 50 rand) / 500: 0.6 to 0.7 s.
            hostFrames(45);
            EXPECT_NE(rival->getState(), PlayerStateRoll);
        } else {
            EXPECT_EQ(rival->getJumpDodges(), 1);
            EXPECT_EQ(rival->getState(), PlayerStateAir);
        }
    }
}

TEST_F(RivalTest, OnlySmallShotsAreReportedAndEachReportSchedulesItsOwnDodge) {
    MapLayer* world = bonusWorldWith(2001);
    ASSERT_NE(world, nullptr);
    Enemy* rival = world->getEnemy();
    setAvoid(rival->getEnemyInfo(), 100);
    Player* runner = world->getPlayer();
    ASSERT_TRUE(runner->killOne(false, true, true));
    EXPECT_EQ(rival->getPendingDodges(), 0) << "big shots are never reported";
    ASSERT_TRUE(runner->killOne(false, true, false));
    ASSERT_TRUE(runner->killOne(false, true, false));
    EXPECT_EQ(rival->getPendingDodges(), 2) << "a second dodge while the first waits; both run";
    for (int i = 0; i < 240 && rival->getPendingDodges() > 0; ++i) hostFrames(1);
    EXPECT_EQ(rival->getPendingDodges(), 0);
    EXPECT_EQ(rival->getRollDodges() + rival->getJumpDodges(), 2);
}

TEST_F(RivalTest, ThirtyLifeRivalFallsToTheThirdLandedHitScoresDropsItsAwardAndGoesFiveSecondsLater) {
    MapLayer* world = bonusWorldWith(1000);  // life 30, avoid 0, score 500, award 1006
    ASSERT_NE(world, nullptr);
    Enemy* rival = world->getEnemy();
    Player* runner = world->getPlayer();
    ASSERT_EQ(rival->getLife(), 30);
    // Fires `n` shots in consecutive frames and waits until they are gone.
    auto fire = [&](int n) {
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(runner->killOne(false, true, false));
            hostFrames(1);
        }
        for (int i = 0; i < 300 && !world->getAttacks().empty(); ++i) hostFrames(1);
        EXPECT_TRUE(world->getAttacks().empty());
    };
    fire(1);
    EXPECT_EQ(rival->getLife(), 20);
    hostFrames(40);
    fire(2);
    EXPECT_EQ(rival->getLife(), 10) << "the second shot landed while the rival was dimmed: no cost";
    hostFrames(40);
    EXPECT_EQ(tallies()->getEnemyScore(), 0.f);
    const size_t propsBefore = world->getProps().size();
    fire(1);
    EXPECT_EQ(rival->getLife(), 0);
    EXPECT_TRUE(rival->getDie());
    EXPECT_EQ(rival->getState(), PlayerStateDead);
    const float kill = 1.f + runner->getScoreAdd() + static_cast<float>(runner->getRoleInfo()->KillScoreAdd) / 100.f;
    EXPECT_FLOAT_EQ(tallies()->getEnemyScore(), 500.f * kill);
    ASSERT_EQ(world->getProps().size(), propsBefore + 1) << "its one award group drops one prop";
    EXPECT_EQ(static_cast<Prop*>(world->getProps().back())->GetInfo()->code, 1006);
    EXPECT_EQ(runner->getState() == PlayerStateDead, false) << "the rival's death does not end the run";

    // Removed 5 s after the killing hit (the frame before the last wait ended).
    int frames = 0;
    while (world->getEnemy() != nullptr && frames < 400) {
        hostFrames(1);
        ++frames;
    }
    EXPECT_EQ(world->getEnemy(), nullptr);
    EXPECT_NEAR(frames, 300, 2);
}

TEST_F(RivalTest, InPlaceTheRivalMovesExactlyWithTheRunnerAlsoThroughADash) {
    MapLayer* world = bonusWorldWith(2001);
    ASSERT_NE(world, nullptr);
    Enemy* rival = world->getEnemy();
    Player* runner = world->getPlayer();
    EXPECT_EQ(rival->getSlotOffset(), 600.f);
    EXPECT_EQ(rival->getSpeed(), runner->getSpeed()) << "it runs at the runner's speed once in place";
    for (int i = 0; i < 30; ++i) {
        hostFrames(1);
        EXPECT_EQ(rival->getPositionX(), runner->getPositionX() + 600.f);
    }
    runner->dash(1.f, 3.f, true);
    for (int i = 0; i < 30; ++i) {
        hostFrames(1);
        EXPECT_EQ(rival->getPositionX(), runner->getPositionX() + 600.f) << "pinned while the runner dashes";
    }
}

}  // namespace
