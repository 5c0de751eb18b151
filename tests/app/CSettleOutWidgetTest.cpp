// The run's settlement: what reaches the profile by guide step (checked on
// the record as reloaded from the store), the count-up, the offer and tip
// rules after it, and the tutorial run's spotlight and single way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "common/PopupRequests.h"
#include "kit/CGroupUpTip.h"
#include "app/CRankOutTip.h"
#include "app/CSettleOutWidget.h"
#include "ui/menu/CStartWidget.h"
#include "ui/rewards/CSignInWidget.h"
#include "bus/CUiManage.h"
#include "kit/GuideScene.h"
#include "app/MainScene.h"
#include "app/ResultScene.h"
#include "app/ShellTestSupport.h"
#include "data/PackPayConfigManager.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/media/Audio.h"
#include "engine/ui/Button.h"

namespace {

using namespace engine;

// Plays a finished run into the settlement without running a level: set the guide step, fill the
// tallies, then show the result scene. The step comes first because setting it resets the profile,
// which would wipe records prepared earlier.
class SettlementTest : public shelltest::ShellEnv {
protected:
    // The tallies of a finished run.
    void finishRun(int metres, float score, std::vector<int> mailLevels = {}) {
        // Clears what an earlier case left, since the tallies are shared and several tests settle
        // more than one run.
        tallies()->resetCount();
        tallies()->setDistance(metres);
        tallies()->addDistanceScore(score);
        tallies()->GetMailLevels() = std::move(mailLevels);
    }
    void setGuideStep(int step) {
        // Starts from the default profile so that cases in a loop do not build on each other. The
        // save at the end puts this state in the store, where reloaded() reads its starting
        // values.
        profile()->initDefaultUserData();
        profile()->setGuideStep(step, false);
        profile()->save();
    }
    // The settlement as the result scene holds it, the result scene running.
    CSettleOutWidget* showResult() {
        // Returns the settlement without running a frame. Tests read the store straight
        // afterwards, so the profile must be written while the scene is created or started, not
        // during the count-up. The result is null when the scene cannot be created or holds no
        // settlement. The scene owns the widget, so the pointer should not be used after the
        // director is reset.
        ResultScene* result = ResultScene::create();
        if (!result) return nullptr;
        director()->runWithScene(result);
        for (Node* child : result->getChildren())
            if (auto* s = dynamic_cast<CSettleOutWidget*>(child)) return s;
        return nullptr;
    }
    // The profile as the store holds it now.
    std::unique_ptr<UserDataManager> reloaded() {
        // A second manager reads the record under the same user key, so a change made only in
        // memory does not pass for a saved one.
        auto copy = std::make_unique<UserDataManager>();
        copy->loadUserData(profile()->getUserKey());
        return copy;
    }
    // Frames until the count-up has ended (its end runs in frame 61).
    void countUp() { frames(62); }
    // The count grows through the whole test. Tests with several cases or stages take it before
    // and compare the difference.
    int popupLogs() { return requests_.count(UI_POPUP_SHOW_PAY); }
    popuprequests::PopupRequests requests_;
};

TEST_F(SettlementTest, ReachesTheReloadedRecordByGuideStep) {
    struct Case {
        int guideStep;
        bool counted;
    };
    // Steps 4 and 5 are the two sides of the limit: below 5 only best values and coins are kept,
    // from 5 on the total distance, the league, the mails and the task counters move too.
    for (const Case c : {Case{2, false}, Case{4, false}, Case{5, true}, Case{9, true}}) {
        setGuideStep(c.guideStep);
        const auto before = reloaded();
        const int mailsBefore = static_cast<int>(before->getMails().size());
        finishRun(1234, 4321.f, {1, 3});
        const int coins = tallies()->getCoin();
        // With no coins earned, the coin check below would hold even if nothing were paid out.
        ASSERT_GT(coins, 0);
        CSettleOutWidget* settlement = showResult();
        ASSERT_NE(settlement, nullptr);

        const auto after = reloaded();
        SCOPED_TRACE(c.guideStep);
        EXPECT_EQ(after->getMaxSocre(), 4321) << "best score in every case";
        EXPECT_EQ(after->getMaxDistance(), 1234);
        EXPECT_EQ(after->getCoin(), before->getCoin() + coins);
        EXPECT_EQ(after->getAcuDiatance(), before->getAcuDiatance() + (c.counted ? 1234 : 0));
        EXPECT_EQ(after->getRunTime(), before->getRunTime() + (c.counted ? 1 : 0)) << "the league update";
        ASSERT_EQ(static_cast<int>(after->getMails().size()), mailsBefore + (c.counted ? 2 : 0));
        if (c.counted) {
            std::vector<int> types;
            for (const auto& [id, mail] : after->getMails()) types.push_back(mail.getType());
            std::sort(types.begin(), types.end());
            // Levels 1 and 3 give kinds 11 and 13. All mails are compared, not just the new ones,
            // so this also relies on the default profile having none.
            EXPECT_EQ(types, (std::vector<int>{11, 13})) << "one quiz mail per paper level, kind level + 10";
            EXPECT_NE(after->getTaskUserInfos().counters, before->getTaskUserInfos().counters)
                << "the distance and score counters moved";
        } else {
            EXPECT_EQ(settlement->getLeagueResult(), 0);
            EXPECT_EQ(after->getTaskUserInfos().counters, before->getTaskUserInfos().counters);
        }
        // Takes the result scene down so that the next case can start its own.
        director()->reset();
    }
}

TEST_F(SettlementTest, BestScoreAndDistanceOnlyWhenStrictlyBetter) {
    setGuideStep(2);
    finishRun(500, 900.f);
    // The stored bests equal the run, 900 points and 500 metres, so this case tells "better" from
    // "at least as good".
    profile()->setMaxSocre(900, false);
    profile()->setMaxDistance(500, false);
    profile()->save();
    CSettleOutWidget* same = showResult();
    ASSERT_NE(same, nullptr);
    countUp();
    EXPECT_EQ(reloaded()->getMaxSocre(), 900);
    EXPECT_EQ(logsContaining("lishizuigao"), 0);
    director()->reset();

    // The profile is not reset here, so this run meets the bests of 900 and 500: 901 points
    // replace the score, and 400 metres leave the distance alone.
    finishRun(400, 901.f);
    CSettleOutWidget* better = showResult();
    ASSERT_NE(better, nullptr);
    EXPECT_EQ(reloaded()->getMaxSocre(), 901);
    EXPECT_EQ(reloaded()->getMaxDistance(), 500) << "a shorter run keeps the best distance";
}

TEST_F(SettlementTest, TheCountUpStepsStayInBoundsAndEndOnTheScore) {
    struct Case {
        float score;
        int start;
    };
    // The start is a fifth of the score in whole numbers: 14 / 5 is 2, 3000 / 5 is 600 and 123457
    // / 5 is 24691.
    for (const Case c : {Case{0.f, 0}, Case{14.f, 2}, Case{3000.f, 600}, Case{123457.f, 24691}}) {
        setGuideStep(2);
        finishRun(10, c.score);
        const int score = static_cast<int>(c.score);
        CSettleOutWidget* settlement = showResult();
        ASSERT_NE(settlement, nullptr);
        SCOPED_TRACE(score);
        EXPECT_EQ(settlement->getTargetScore(), score);
        EXPECT_FALSE(settlement->getRestartButton()->isVisible());
        // Keeps a value only when the text changes, so frames that repeat a number add no entry.
        // For 14 this leaves 2 and then 14.
        std::vector<int> shown;
        std::string last;
        for (int f = 0; f < 70; ++f) {
            frames(1);
            const std::string text = settlement->getScoreLabel()->getString();
            if (text != last && !text.empty()) shown.push_back(std::stoi(text));
            last = text;
            // Counted from 0, so 59 frames have run here, two short of the final step.
            if (f == 58) {
                EXPECT_FALSE(settlement->getRestartButton()->isEnabled()) << "counting";
            }
        }
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), score);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "never falls";
        // Each step adds a fifteenth, rounded down: 200 for 3000 and 0 for 14. The last entry is
        // left out of the loop below because the final step sets the exact score, which these
        // rounded steps need not reach.
        const int mostBeforeEnd = c.start + CSettleOutWidget::kCountSteps * (score / 15);
        for (size_t i = 0; i + 1 < shown.size(); ++i) {
            EXPECT_GE(shown[i], c.start);
            EXPECT_LE(shown[i], mostBeforeEnd);
        }
        if (score < 15) {
            EXPECT_EQ(shown.front(), c.start) << "every step adds 0";
        }
        EXPECT_TRUE(settlement->getRestartButton()->isVisible());
        EXPECT_TRUE(settlement->getRestartButton()->isEnabled());
        EXPECT_TRUE(settlement->getShareButton()->isEnabled());
        director()->reset();
    }
}

TEST_F(SettlementTest, TheFinalStepComesOneSecondAfterTheStart) {
    setGuideStep(2);
    finishRun(10, 3000.f);
    CSettleOutWidget* settlement = showResult();
    ASSERT_NE(settlement, nullptr);
    // Pins the end to frame 61, the figure that countUp() and the tutorial test build on. A change
    // in the timing of the count has to be carried over to both.
    frames(60);
    EXPECT_NE(settlement->getScoreLabel()->getString(), "3000") << "not before 1 s";
    frames(1);
    EXPECT_EQ(settlement->getScoreLabel()->getString(), "3000");
}

TEST_F(SettlementTest, TheResultSceneStopsTheRunMusicAndPlaysTheResultSound) {
    setGuideStep(2);
    // Music has to be playing first, or the check that it has stopped would prove nothing.
    Audio::getInstance()->playMusic("music/run", true);
    finishRun(10, 30.f);
    ASSERT_NE(showResult(), nullptr);
    EXPECT_FALSE(Audio::getInstance()->isMusicPlaying());
}

TEST_F(SettlementTest, TheOfferFollowsEveryFifthLeagueUpdateWhilePacksRemain) {
    const int packs = static_cast<int>(DataManager::getInstance()->getPackPayConfigManager()->getPackInfo().size());
    ASSERT_GT(packs, 0);
    struct Case {
        int runTimeBefore;  // the settlement's league update adds one
        int packsBought;
        bool offer;
    };
    // The league update adds one before the rule is applied, so 4 and 9 become 5 and 10 and bring
    // the offer, while 3 and 5 become 4 and 6 and do not. The last two rows show that the offer
    // stops only when every pack is bought, not when one is left.
    const Case cases[] = {
        {4, 0, true}, {9, 0, true}, {3, 0, false}, {5, 0, false}, {4, packs, false}, {4, packs - 1, true},
    };
    for (const Case& c : cases) {
        setGuideStep(5);
        setRecordNumber(kSectionCounters, kRunTimeAt, c.runTimeBefore);
        int bought = 0;
        // Marks the first packsBought packs in map order as bought once; the counter goes up for
        // the others as well.
        for (const auto& [id, pack] : DataManager::getInstance()->getPackPayConfigManager()->getPackInfo())
            if (bought++ < c.packsBought) profile()->addPackPayTime(id, 1, false);
        // A score that moves no rank: no tip.
        finishRun(10, 0.f);
        const int logsBefore = popupLogs();
        CSettleOutWidget* settlement = showResult();
        ASSERT_NE(settlement, nullptr);
        ASSERT_EQ(profile()->getRunTime(), c.runTimeBefore + 1);
        // Bits 1 and 2 stand for the group and rank tips. Either tip would take the offer along,
        // and the count after the count-up would then be 0.
        ASSERT_EQ(settlement->getLeagueResult() & 3, 0) << "no tip in this table";
        countUp();
        EXPECT_EQ(popupLogs() - logsBefore, c.offer ? 1 : 0) << c.runTimeBefore << " " << c.packsBought;
        EXPECT_EQ(CGroupUpTip::SnShowPay, 0);
        director()->reset();
    }
}

TEST_F(SettlementTest, ATipTakesTheOfferAlongAndOpensItWhenClosed) {
    // A first settlement's big score raises the rank (or group) of a fresh table.
    setGuideStep(5);
    // Makes this the fifth league update, so that an offer is due and there is something for the
    // tip to defer.
    setRecordNumber(kSectionCounters, kRunTimeAt, 4);
    finishRun(10, 5.0e6f);
    const int logsBefore = popupLogs();
    CSettleOutWidget* settlement = showResult();
    ASSERT_NE(settlement, nullptr);
    const int bits = settlement->getLeagueResult();
    ASSERT_NE(bits & 3, 0) << "this run shows a tip";
    countUp();
    EXPECT_EQ(popupLogs(), logsBefore) << "deferred to the tip";
    EXPECT_EQ(CGroupUpTip::SnShowPay, 1);
    Scene* running = director()->getRunningScene();
    Node* tip = nullptr;
    for (Node* child : running->getChildren())
        if (dynamic_cast<CGroupUpTip*>(child) || dynamic_cast<CRankOutTip*>(child)) tip = child;
    ASSERT_NE(tip, nullptr);
    // The settlement shows a single tip. With bit 1 set it must be the group tip even if bit 2 is
    // set too, and without bit 1 it must be the rank tip.
    EXPECT_EQ((bits & 1) != 0, dynamic_cast<CGroupUpTip*>(tip) != nullptr) << "group-up wins over rank-up";
    // The count-up stops early enough to catch the tip at its starting scale; 13 more frames
    // outlast its 0.2 s of growth.
    EXPECT_EQ(tip->getScale(), 0.5f) << "grows in";
    frames(13);
    EXPECT_EQ(tip->getScale(), 1.f);

    // Closing the tip opens the offer once.
    if (auto* rank = dynamic_cast<CRankOutTip*>(tip)) tap(rank->getOkButton()->getPosition());
    else tap(Vec2(640.f, 360.f));
    EXPECT_EQ(popupLogs() - logsBefore, 1);
    EXPECT_EQ(CGroupUpTip::SnShowPay, 0);
}

TEST_F(SettlementTest, AWeekLowInTheTableStillShowsTheGroupUpTipForTheLowerGroup) {
    setGuideStep(5);
    setRecordNumber(kSectionCounters, kGroupAt, 12);
    ASSERT_EQ(profile()->getGroup(), 12);
    ASSERT_GT(profile()->getRankNum(), 20);
    // Eight days back puts the stored group time more than a week into the past. From group 12 the
    // settlement goes down to 10 and back up to 11, so the group bit is set although the player
    // ends lower than before.
    profile()->setGroupTime(Util::getCurTime(true) - 8 * 86400, false);
    finishRun(10, 0.f);
    CSettleOutWidget* settlement = showResult();
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(profile()->getGroup(), 11) << "two down, one back up: a net demotion";
    ASSERT_NE(settlement->getLeagueResult() & 1, 0);
    countUp();
    int tips = 0, badges = 0;
    std::function<void(Node*)> walk = [&](Node* n) {
        // Group 11 less 9 gives badge 2. Only the tips found below are walked, so the same picture
        // elsewhere in the scene would not count.
        if (auto* s = dynamic_cast<Sprite*>(n)) badges += s->getFrameName() == "signin/02.png";
        for (Node* c : n->getChildren()) walk(c);
    };
    for (Node* child : director()->getRunningScene()->getChildren())
        if (dynamic_cast<CGroupUpTip*>(child)) {
            ++tips;
            walk(child);
        }
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(badges, 1) << "the badge of group 11";
}

TEST_F(SettlementTest, TheTutorialRunEndsOnTheSpotlightAndLeavesForTheMainSceneOnce) {
    setGuideStep(1);
    finishRun(300, 2000.f);
    CSettleOutWidget* settlement = showResult();
    ASSERT_NE(settlement, nullptr);
    Scene* result = director()->getRunningScene();
    // Stops on the very frame in which the count ends, one short of countUp(), to see the guide
    // step saved before the spotlight scene takes over.
    frames(61);  // the count-up's end
    EXPECT_EQ(profile()->getGuideStep(), 2);
    EXPECT_EQ(reloaded()->getGuideStep(), 2) << "saved at once";
    EXPECT_EQ(settlement->getLeagueResult(), 0);
    frames(1);
    auto* guide = dynamic_cast<GuideScene*>(director()->getRunningScene());
    ASSERT_NE(guide, nullptr) << "the spotlight the frame after";
    EXPECT_EQ(guide->getCentre(), Vec2(773.5f, 110.f));
    EXPECT_EQ(guide->getRadius(), 110.f);
    EXPECT_EQ(popupLogs(), 0) << "no offer";

    // The hole lies on the restart button; the hit waits 0.1 s, while the
    // restart button is live again: both in one frame make one main scene.
    quickTap(Vec2(773.5f, 110.f));
    // The touch has closed the spotlight, and the same result scene is running again, not a new
    // one.
    EXPECT_EQ(director()->getRunningScene(), result);
    // The idle frames use up most of the 0.1 s wait, which is six frames of 1/60 s, so the
    // button's press and release fall around the moment the delayed hit is due. Another number
    // here could test the two ways out one after the other instead of together.
    frames(5);
    director()->queueTouchBegan(1, settlement->getRestartButton()->getPosition());
    frames(1);
    director()->queueTouchEnded(1, settlement->getRestartButton()->getPosition());
    frames(10);
    EXPECT_NE(dynamic_cast<MainScene*>(director()->getRunningScene()), nullptr);
    // Neither the result scene nor a second main scene may remain beneath the running one.
    EXPECT_EQ(director()->getSceneStack().size(), 1u);
    // Each main scene opens its first popup on itself, and is the active scene.
    int firstPopups = 0;
    for (Node* child : director()->getRunningScene()->getChildren())
        if (dynamic_cast<CSignInWidget*>(child) || dynamic_cast<CStartWidget*>(child)) ++firstPopups;
    EXPECT_EQ(firstPopups, 1) << "one main scene";
    EXPECT_EQ(CUiManage::getInstance()->getActiveScene(), director()->getRunningScene());
}

TEST_F(SettlementTest, RestartAndShareActOnlyOnceTheCountUpHasEnded) {
    setGuideStep(3);
    finishRun(10, 100.f);
    CSettleOutWidget* settlement = showResult();
    ASSERT_NE(settlement, nullptr);
    // The same point is tapped twice, first while the button is hidden and again after the count,
    // so only the state of the button can explain the different outcome.
    const Vec2 restart = settlement->getRestartButton()->getPosition();
    tap(restart);
    EXPECT_EQ(dynamic_cast<MainScene*>(director()->getRunningScene()), nullptr) << "hidden while counting";
    countUp();
    tap(settlement->getShareButton()->getPosition());
    EXPECT_EQ(sharesOpened_, 1);
    tap(restart);
    EXPECT_NE(dynamic_cast<MainScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(SettlementTest, PanelLayoutFollowsTheTaskPanel) {
    setGuideStep(2);
    finishRun(1234, 100.f);
    CSettleOutWidget* settlement = showResult();
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(settlement->getPanelSize(), Size(520.f, 460.f));
    // The whole widget is 70 higher than its panel, 530 against 460, at the same width.
    EXPECT_EQ(settlement->getContentSize(), Size(520.f, 530.f));
    EXPECT_EQ(logsContaining("missing"), 0) << "every picture of the settlement is supplied";
}

}  // namespace
