// The heads-up display: the score label, the role bonus panel's sums, and the
// notices with their pictures, texts and lifetimes; the distance marks of a
// whole 3200 m run. Stepped at the host's 1/60 s.
#include <string>
#include <vector>

#include "data/AHashConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/SkillUpConfigManager.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/media/Audio.h"
#include "play/EnergyBar.h"
#include "play/IncentiveBar.h"
#include "play/LifeBar.h"
#include "play/PlayScene.h"
#include "play/StatusLayer.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

// Runs a StatusLayer in a scene and reads the HUD back through its children and getters. The
// notices are child nodes told apart by tag: a show call puts one up, notice() finds it,
// textsUnder() reads its labels, and lifetimeOf() steps frames until none with that tag is left.
// The last test takes the HUD from a whole PlayScene instead and lets the run bring up the
// notices. The profile is shared between tests, so it is set to the same defaults before and after
// each one.
class HudStatusTest : public WorldEnv {
protected:
    void SetUp() override {
        WorldEnv::SetUp();
        profile()->initDefaultUserData();
        profile()->setGuideStep(5, false);
    }
    void TearDown() override {
        // The profile is put back before the base class tears its own state down, the reverse of
        // the order in SetUp.
        profile()->initDefaultUserData();
        profile()->setGuideStep(5, false);
        WorldEnv::TearDown();
    }

    StatusLayer* runHud() {
        StatusLayer* hud = StatusLayer::create();
        Scene* scene = Scene::create();
        scene->addChild(hud, 20);
        Director::getInstance()->runWithScene(scene);
        return hud;
    }

    // Every text of the labels under a node, depth first.
    static std::vector<std::string> textsUnder(const Node* node) {
        // A child's own text comes before those of its descendants, and siblings keep their order
        // in the child list. The expected lists in the tests depend on that order. The node passed
        // in is not read itself.
        std::vector<std::string> out;
        for (const Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<const Label*>(child)) out.push_back(label->getString());
            if (auto* digits = dynamic_cast<const LabelAtlas*>(child)) out.push_back(digits->getString());
            for (const std::string& t : textsUnder(child)) out.push_back(t);
        }
        return out;
    }

    // Gives the first match in child order, or null once none is left. While two notices of a tag
    // overlap it can stand for only one of them, so those checks use countNotices.
    static Node* notice(StatusLayer* hud, StatusLayer::NoticeTag tag) {
        for (Node* child : hud->getChildren())
            if (child->getTag() == tag) return child;
        return nullptr;
    }

    // Frames (1/60 s) a notice of `tag` stays on screen.
    static int lifetimeOf(StatusLayer* hud, StatusLayer::NoticeTag tag) {
        int n = 0;
        // The limit of 1000 frames ends the wait for a notice that never goes; the result is then
        // far from any expected lifetime and the check fails. Overlapping notices of the same tag
        // are waited for together.
        while (hud->countNotices(tag) > 0 && n < 1000) {
            hostFrames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(HudStatusTest, ScoreLabelGrowsLeftFromTheRightEdgeAt1170) {
    StatusLayer* hud = runHud();
    LabelAtlas* label = hud->getScoreLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getCharMapFile(), "image/number/01.png");
    EXPECT_NE(label->getTexture(), nullptr) << "the sample digits exist";
    hud->setScore(123456);
    EXPECT_EQ(label->getString(), "123456");
    EXPECT_EQ(hud->getScore(), 123456);
    // Six digits of 31 by 48. With the anchor on the right edge, a longer score widens the label
    // to the left and its position stays the same.
    EXPECT_EQ(label->getContentSize(), Size(6 * 31, 48));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(1.f, 0.5f));
    EXPECT_EQ(label->getPosition(), Vec2(1170.f, 670.f)) << "the last digit ends at x 1170";
    EXPECT_EQ(hud->getLifeBar()->getPosition(), Vec2(30.f, 680.f));
    EXPECT_EQ(hud->getEnergyBar()->getPosition(), Vec2(90.f, 590.f));
    EXPECT_EQ(hud->getIncentiveBar()->getPosition(), Vec2(1220.f, 550.f));
    EXPECT_FALSE(hud->isIncentiveShown());
    hud->showIncentiveProgress();
    EXPECT_TRUE(hud->isIncentiveShown());
    // With no progress the ring stands at half, its starting point, and not at zero.
    EXPECT_EQ(hud->getIncentiveBar()->getRingPercentage(), 50.f);
    hud->hideIncentiveProgress();
    EXPECT_FALSE(hud->isIncentiveShown());
}

TEST_F(HudStatusTest, ScoreLabelShowsTheLastScoreSetInAFrameAndComesBackToZero) {
    StatusLayer* hud = runHud();
    LabelAtlas* label = hud->getScoreLabel();
    ASSERT_NE(label, nullptr);
    // Covers a repeated value, a return to 0 and a change in the number of digits: 40 after 5
    // widens the label from 31 to 62.
    for (int score : {7, 12, 12, 0, 5, 40}) {
        hud->setScore(score);
        EXPECT_EQ(label->getString(), std::to_string(score));
        EXPECT_EQ(label->getContentSize().width, 31.f * static_cast<float>(std::to_string(score).size()));
    }
    // The label showed 40 before this frame and must show it after. An update that is skipped
    // because the value looks unchanged since the last frame would leave the 9 standing.
    hud->setScore(9);
    hud->setScore(40);  // twice in one frame, back to the value shown before
    hostFrames(1);
    EXPECT_EQ(label->getString(), "40");
    EXPECT_EQ(hud->getScore(), 40);
}

TEST_F(HudStatusTest, RolePanelSumsTheRoleLevelTheSkillLevelAndEachVipKind) {
    // A level-3 role row with coin 10 % and score 5 %, the owned skill's level row with coin 2 % and
    // score 3 %; the sample VIP entries add 10 / 10 (VIP) and 20 / 20 (super VIP).
    _roleup* roleRow = DataManager::getInstance()->getRoleUpManager()->getRoleUpInfo(1001, 3);
    _skillLevelInfo* skillRow = DataManager::getInstance()->getSkillUpConfigManager()->getSkillLevelInfo(
        profile()->getRoleUser(1001)->skillId, profile()->getSkillLevel(profile()->getRoleUser(1001)->skillId));
    ASSERT_NE(roleRow, nullptr);
    ASSERT_NE(skillRow, nullptr);
    // The rows are the managers' own data, edited in place so that the sums pick the values up.
    // The copies are written back at the end, or later tests would read the changed percentages.
    const _roleup roleSaved = *roleRow;
    const _skillLevelInfo skillSaved = *skillRow;
    roleRow->CoinAddPercentage = 10;
    roleRow->ScoreAddPercentage = 5;
    skillRow->CoinAdd = 2;
    skillRow->ScoreAdd = 3;
    const AHashConfigManager* hashes = DataManager::getInstance()->getAHashConfigManager();
    ASSERT_EQ(hashes->getVipInfo(1)->coinBonus, 10);
    ASSERT_EQ(hashes->getVipInfo(2)->scoreBonus, 20);

    struct Case {
        // 1 is VIP, 2 is super VIP and 3 is both, whose bonuses add up: coin 10 + 2 + 10 + 20 =
        // 42, score 5 + 3 + 10 + 20 = 38.
        int vipBits;
        int coin, score;
    } cases[] = {{0, 12, 8}, {1, 22, 18}, {2, 32, 28}, {3, 42, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vipBits);
        // Drops the VIP bits of the case before, so the sums start again from role and skill
        // alone.
        profile()->initDefaultUserData();
        if (c.vipBits) profile()->setVip(c.vipBits, false);
        // The sums come from a static call, so they are checked before any HUD exists.
        const StatusLayer::RoleAddition sums = StatusLayer::roleAdditionOf(1001, 3);
        EXPECT_EQ(sums.name, "小白");
        EXPECT_EQ(sums.level, 3);
        EXPECT_EQ(sums.coinPercent, c.coin);
        EXPECT_EQ(sums.scorePercent, c.score);
    }

    // The panel shows them, slides in by 180 from the right edge and is gone after 4 s.
    profile()->initDefaultUserData();
    StatusLayer* hud = runHud();
    hud->showRoleAddition(1001, 3);
    Node* panel = notice(hud, StatusLayer::NOTICE_ROLE_ADDITION);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(textsUnder(panel), (std::vector<std::string>{"小白", "Lv:3", "金币+12%", "积分+8%"}));
    EXPECT_EQ(panel->getPosition(), Vec2(1280.f, 230.f));
    // One frame past half a second, by which time the slide from 1280 to 1100 has ended.
    hostFrames(31);
    EXPECT_EQ(panel->getPosition(), Vec2(1100.f, 230.f));
    // 4 s are 240 frames, of which 31 have already been stepped. One frame either way is allowed
    // for the start and the end.
    EXPECT_NEAR(lifetimeOf(hud, StatusLayer::NOTICE_ROLE_ADDITION), 240 - 31, 1);
    *roleRow = roleSaved;
    *skillRow = skillSaved;
}

TEST_F(HudStatusTest, NoticesRemoveThemselvesAfterTheirSequences) {
    struct Case {
        const char* name;
        StatusLayer::NoticeTag tag;
        float seconds;
        // A plain function pointer, which the lambdas below can convert to because they capture
        // nothing.
        void (*show)(StatusLayer*);
    } cases[] = {
        {"speed-up", StatusLayer::NOTICE_UP_SPEED, 2.0f, [](StatusLayer* h) { h->showUpSpeed(); }},
        {"guide text", StatusLayer::NOTICE_GUIDE_TEXT, 2.5f,
         [](StatusLayer* h) { h->showGuideText("ui_run_jump.png"); }},
        {"distance", StatusLayer::NOTICE_DISTANCE, 3.0f, [](StatusLayer* h) { h->showDistance(1000); }},
        {"quiz paper", StatusLayer::NOTICE_TAKE_PAPER, 4.0f, [](StatusLayer* h) { h->showTakePaper(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::getInstance()->reset();
        StatusLayer* hud = runHud();
        c.show(hud);
        EXPECT_EQ(hud->countNotices(c.tag), 1);
        // Seconds times 60: the guide text's 2.5 s make 150 frames, give or take one.
        EXPECT_NEAR(lifetimeOf(hud, c.tag), static_cast<int>(c.seconds * 60.f), 1);
    }
}

TEST_F(HudStatusTest, TwoSpeedUpNoticesOverlapEachWithItsSound) {
    StatusLayer* hud = runHud();
    Audio::getInstance()->drainStarted();
    hud->showUpSpeed();
    Node* first = notice(hud, StatusLayer::NOTICE_UP_SPEED);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), Vec2(1280.f, 460.f));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(1.f, 0.5f));
    EXPECT_EQ(first->getLocalZOrder(), 20);
    EXPECT_EQ(first->getOpacity(), 0);
    hostFrames(60);
    EXPECT_EQ(first->getOpacity(), 255);
    hud->showUpSpeed();
    EXPECT_EQ(hud->countNotices(StatusLayer::NOTICE_UP_SPEED), 2);
    // The first notice is now 122 frames old, past its 120, while the second has run for 62. The
    // next 60 take the second to 122 as well.
    hostFrames(62);
    EXPECT_EQ(hud->countNotices(StatusLayer::NOTICE_UP_SPEED), 1) << "the first has gone, the second runs on";
    hostFrames(60);
    EXPECT_EQ(hud->countNotices(StatusLayer::NOTICE_UP_SPEED), 0);
    // The energy bar's full charge plays this same file. No energy is set here, so both sounds
    // come from the notices.
    EXPECT_EQ(soundsPlayed("sound/nengliang.wav"), 2);
}

TEST_F(HudStatusTest, DistanceNoticeDropsInWithTheMarkAndItsUnitCentred) {
    StatusLayer* hud = runHud();
    hud->showDistance(2000);
    EXPECT_EQ(logsContaining("StatusLayer::showDistance ------------------------> 2000"), 1);
    Node* box = notice(hud, StatusLayer::NOTICE_DISTANCE);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPosition(), Vec2(640.f, 720.f));
    EXPECT_EQ(textsUnder(box), std::vector<std::string>{"2000"});
    // The parts are read by position in the child list: 0 is the background, 1 the digits and 2
    // the unit. A change in the order they are added breaks these checks.
    const Node* digits = box->getChildren().at(1);
    const Node* unit = box->getChildren().at(2);
    // 4 digits x 21 = 84 wide, the unit 30: both at (84 - 30) / 2.
    EXPECT_EQ(digits->getPosition(), Vec2(27.f, 38.f));
    EXPECT_EQ(unit->getPosition(), Vec2(27.f, 38.f));
    // The drop is as long as the background is high. Reading the height from the node keeps the
    // check valid for a picture of another size.
    const float h = box->getChildren().at(0)->getContentSize().height;
    hostFrames(40);
    EXPECT_EQ(box->getPositionY(), 720.f - h) << "dropped into view";
}

TEST_F(HudStatusTest, ANoticeShownAgainPlaysFrameByFrameAsANewOne) {
    // Each frame until it has gone: where the notice and its parts stand, how
    // opaque it is and what its digits say.
    auto played = [](StatusLayer* hud, StatusLayer::NoticeTag tag) {
        std::vector<std::string> shown;
        // The limit of 600 frames is well above the 2 and 3 s of the notices played here, so it
        // only matters for one that never goes.
        for (int frame = 0; frame < 600; ++frame) {
            const Node* box = notice(hud, tag);
            if (!box) break;
            std::string line = std::to_string(box->getLocalZOrder()) + " " + std::to_string(box->getOpacity());
            line += " " + std::to_string(box->getPositionX()) + "," + std::to_string(box->getPositionY());
            // The children's positions are recorded too, so a part left where the last showing put
            // it makes the lines differ.
            for (const Node* child : box->getChildren())
                line += " " + std::to_string(child->getPositionX()) + "," + std::to_string(child->getPositionY());
            for (const std::string& text : textsUnder(box)) line += " " + text;
            // Recorded before the frame is stepped, so the first line holds the state straight
            // after the show call.
            shown.push_back(line);
            hostFrames(1);
        }
        return shown;
    };
    struct Case {
        const char* name;
        StatusLayer::NoticeTag tag;
        void (*first)(StatusLayer*);
        // The distance case goes from 3 digits to 5. The shared x of digits and unit moves from
        // (63 - 30) / 2 = 16.5 to (105 - 30) / 2 = 37.5, so a node shown again with its old layout
        // would be caught.
        void (*again)(StatusLayer*);
    } cases[] = {
        {"speed-up", StatusLayer::NOTICE_UP_SPEED, [](StatusLayer* h) { h->showUpSpeed(); },
         [](StatusLayer* h) { h->showUpSpeed(); }},
        {"distance", StatusLayer::NOTICE_DISTANCE, [](StatusLayer* h) { h->showDistance(500); },
         [](StatusLayer* h) { h->showDistance(10500); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::getInstance()->reset();
        StatusLayer* fresh = runHud();
        c.again(fresh);
        // The reference comes from a HUD that has shown no notice before, so its node is new.
        const std::vector<std::string> expected = played(fresh, c.tag);
        // Two empty or very short recordings would also be equal. The shorter notice lasts 2 s,
        // about 120 lines, so 100 proves that it really played.
        ASSERT_GT(expected.size(), 100u);

        Director::getInstance()->reset();
        StatusLayer* hud = runHud();
        // As in a run: the HUD's first frame has gone before any notice.
        hostFrames(1);
        c.first(hud);
        // Holds a reference for the rest of the case. Without it the node could be freed and a new
        // one placed at the same address, and the comparison of pointers below would pass for the
        // wrong reason.
        const RefPtr<Node> first(notice(hud, c.tag));
        ASSERT_TRUE(first);
        // Called for its stepping alone: it runs until the first notice has gone, and the
        // recording is dropped.
        played(hud, c.tag);
        hostFrames(1);
        c.again(hud);
        EXPECT_EQ(notice(hud, c.tag), first.get()) << "the same node, shown again";
        EXPECT_EQ(played(hud, c.tag), expected);
        // One still on screen is not taken: a second one overlaps it.
        c.again(hud);
        // Ten frames are far less than either lifetime, so the notice is still up when the next
        // one is asked for and its node cannot be used again.
        hostFrames(10);
        c.again(hud);
        EXPECT_EQ(hud->countNotices(c.tag), 2);
    }
}

TEST_F(HudStatusTest, QuizPaperNoticeNamesTheClassOfThePaper) {
    struct Case {
        // 1 to 3 pick the class named in the text. 7 is outside that range: the notice still
        // appears and slides in, but carries no label.
        int type;
        std::vector<std::string> texts;
    } cases[] = {{1, {"A类有奖问答题目"}}, {2, {"B类有奖问答题目"}}, {3, {"C类有奖问答题目"}}, {7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Director::getInstance()->reset();
        StatusLayer* hud = runHud();
        hud->showTakePaper(c.type);
        EXPECT_EQ(logsContaining("StatusLayer::showTakePaper ------------------------> type:" + std::to_string(c.type)),
                  1);
        Node* box = notice(hud, StatusLayer::NOTICE_TAKE_PAPER);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(textsUnder(box), c.texts);
        EXPECT_EQ(box->getPosition(), Vec2(1280.f, 500.f));
        // The slide's length is the background's width, read from the node so that the check does
        // not depend on the picture's size.
        const float w = box->getChildren().at(0)->getContentSize().width;
        hostFrames(31);
        EXPECT_NEAR(box->getPositionX(), 1280.f - w, 0.01f) << "slid in by its width";
    }
}

TEST_F(HudStatusTest, A3200MetreRunShowsTheMarks500To3000EachForThreeSeconds) {
    PlayScene* scene = PlayScene::create();
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    MapLayer* world = scene->getMapLayer();
    StatusLayer* hud = scene->getStatusLayer();
    std::vector<std::string> shown;
    std::vector<int> lifetimes;
    Node* current = nullptr;
    int age = 0;
    // Distance is counted at 32 units a metre, so the run ends at 3200 * 32 = 102400. The frame
    // limit stops a run that no longer advances, and the assertion after the loop then fails.
    for (int frame = 0; frame < 40000 && world->getMoveDistance() < 3200.f * 32.f; ++frame) {
        // Kept off the ground (no pit can end the run) at the stage's own speed.
        Player* runner = world->getPlayer();
        // Asked for again only once the last dash has ended, so the runner is dashing in every
        // frame stepped here.
        if (!runner->isDash()) runner->dash(1000.f, 1.f, true);
        hostFrames(1);
        Node* now = notice(hud, StatusLayer::NOTICE_DISTANCE);
        // A later mark may come back in the same node. That still counts as new, because current
        // is cleared as soon as the notice has gone.
        if (now && now != current) {
            shown.push_back(textsUnder(now).at(0));
            current = now;
            age = 0;
        }
        // age was set to 0 on the first frame the notice was seen and has grown by one in each
        // frame since, so here it is the number of frames it stayed up.
        if (current && !now) {
            lifetimes.push_back(age);
            current = nullptr;
        }
        ++age;
    }
    ASSERT_GE(world->getMoveDistance(), 3200.f * 32.f);
    EXPECT_EQ(shown, (std::vector<std::string>{"500", "1000", "2000", "3000"})) << "none at 1500";
    // Four marks appear but only three lifetimes are required, because the run can stop while the
    // 3000 notice is still on screen.
    ASSERT_GE(lifetimes.size(), 3u);
    for (int frames : lifetimes) EXPECT_NEAR(frames, 180, 1);
    // After a whole run the HUD's score must equal the one the tallies kept.
    EXPECT_EQ(hud->getScore(), tallies()->getScore());
}

}  // namespace
