/*
 * Tests the daily league results popup, the award popup it leads to, and what claiming the award
 * does. The popups take rank, group and scores from the user record, so league must set that
 * record up before a popup is created. OK on the results opens the award; claiming pays the coins,
 * then either asks for the pay offer or, after a promotion, shows a tip that takes over the offer.
 * Popups move while they open, so tests run frames before they tap.
 */
#include "kit/CGroupUpTip.h"
#include "engine/ui/Button.h"
#include "ui/ScreenBox.h"
#include "ui/UiTestSupport.h"
#include "engine/draw/Label.h"
#include "engine/draw/Sprite.h"
#include "kit/CNewListview.h"
#include "ui/rewards/CDailyAward.h"
#include "common/PopupRequests.h"
#include "ui/rewards/CDailyRank.h"

namespace {

// Sample group 10 (Max 10000) rewards: rank 1 2000 coins, 2 to 3 1500, 4 to
// 10 1000, 11 to 30 500.
class CDailyAwardTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A static value outlives a test, so the 1 set by a promotion would otherwise carry over
        // into the next one.
        CGroupUpTip::SnShowPay = 0;
    }
    // A league of 30 in group 10 with the player at `rank` and the day's best.
    void league(int rank, int dailyMax = 0) {
        std::vector<int> scores;
        // The scores fall from 9000 to 6100 without ties, so index i always holds rank i + 1, and
        // the player is placed at index rank - 1.
        for (int i = 0; i < 30; ++i) scores.push_back(9000 - 100 * i);
        ASSERT_TRUE(user().initFromString(profiletest::leagueRecord(10, scores, rank - 1, dailyMax)));
        ASSERT_EQ(user().getRankNum(), rank);
        ASSERT_EQ(user().getGroup(), 10);
    }
};

TEST_F(CDailyAwardTest, TheAwardComesFromTheFirstCoveringRow) {
    struct Case {
        int group, rank, coins;
    };
    // Takes ranks at the edges of the bands, such as 3 and 4 or 10 and 11, where an off-by-one
    // would change the amount. The last two expect 1000 for a rank beyond the league's 30 and for
    // group 99.
    for (const Case c : {Case{10, 1, 2000}, Case{10, 3, 1500}, Case{10, 4, 1000}, Case{10, 10, 1000}, Case{10, 11, 500},
                         Case{10, 30, 500}, Case{17, 31, 1000}, Case{99, 1, 1000}}) {
        EXPECT_EQ(CDailyAward::awardFor(c.group, c.rank), c.coins) << c.group << " " << c.rank;
    }
}

TEST_F(CDailyAwardTest, ResultsScrollToThePlayersRow) {
    struct Case {
        int rank;
        float moved;
    };
    // Rows are 95 high and the list moves by rank - 2 rows, which leaves one row above the player:
    // rank 15 moves 13 rows. Rank 1 has nothing to scroll, and rank 29 stops at 26.7 rows instead
    // of 27 because the list ends there.
    for (const Case c : {Case{1, 0}, Case{3, 95}, Case{15, 13 * 95}, Case{29, 26.7f * 95}}) {
        SCOPED_TRACE(c.rank);
        league(c.rank);
        CUiManage::getInstance()->show(UI_POPUP_DAILY_RANK);
        auto* popup = this->popup<CDailyRank>(UI_POPUP_DAILY_RANK);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getList()->getItems().size(), 30u);
        frames(1);
        // Taken after one frame as the starting point; the next 14 frames let the scroll finish.
        const float before = popup->getList()->getInnerContainerPosition().y;
        frames(14);
        EXPECT_NEAR(popup->getList()->getInnerContainerPosition().y - before, c.moved, 0.01f);
        popup->removeFromParent();
    }
}

TEST_F(CDailyAwardTest, EachResultsPopupScrollsToTheRankItWasBuiltWith) {
    league(15);
    // Created directly, because the test needs two of these popups on the scene at once.
    CDailyRank* first = CDailyRank::create();
    scene()->addChild(first);
    // Changes the record before the first popup has run a frame. If the rank were looked up when
    // the scroll starts, or shared between popups, the first would stay at the top instead of
    // moving 13 rows.
    league(1);
    CDailyRank* second = CDailyRank::create();
    scene()->addChild(second);
    frames(1);
    const float firstBefore = first->getList()->getInnerContainerPosition().y;
    const float secondBefore = second->getList()->getInnerContainerPosition().y;
    frames(14);
    EXPECT_NEAR(first->getList()->getInnerContainerPosition().y - firstBefore, 13 * 95, 0.01f)
        << "not the rank of the popup built after it";
    EXPECT_NEAR(second->getList()->getInnerContainerPosition().y - secondBefore, 0, 0.01f);
}

TEST_F(CDailyAwardTest, ResultsLeadToTheAward) {
    league(4);
    CUiManage::getInstance()->show(UI_POPUP_DAILY_RANK);
    frames(15);
    auto* results = popup<CDailyRank>(UI_POPUP_DAILY_RANK);
    tap(results->getOkButton());
    // The results are hidden at once but leave the scene only after their closing frames, hence
    // the separate check at the end.
    EXPECT_FALSE(results->isVisible());
    ASSERT_NE(popup<CDailyAward>(UI_POPUP_DAILY_AWARD), nullptr);
    frames(15);
    EXPECT_EQ(popup<CDailyRank>(UI_POPUP_DAILY_RANK), nullptr);
}

TEST_F(CDailyAwardTest, TheWinnersNameKeepsClearOfTheCoins) {
    // The longest name the change-name dialog takes keeps its size; only longer ones shrink.
    const std::pair<std::string, bool> cases[] = {{"me", true},
                                                  {"六个字的名字", true},
                                                  {"abcdefghijklmnopqrst", false},
                                                  {"一二三四五六七八九十一二三四五六七八九十", false}};
    for (const auto& [name, keepsSize] : cases) {
        SCOPED_TRACE(name);
        league(4);
        // Must be set before the popup opens, because the test looks for a label that already
        // shows this name.
        user().getPlayerRankRow()->name = name;
        CUiManage::getInstance()->show(UI_POPUP_DAILY_AWARD);
        auto* award = popup<CDailyAward>(UI_POPUP_DAILY_AWARD);
        ASSERT_NE(award, nullptr);
        const engine::Node *shown = nullptr, *coin = nullptr;
        // Finds the label by its exact text and the coin by its picture's file name, both among
        // the direct children only, so moving either into a container breaks the search.
        for (engine::Node* child : award->getChildren()) {
            if (auto* l = dynamic_cast<engine::Label*>(child); l && l->getString() == name) shown = l;
            if (auto* s = dynamic_cast<engine::Sprite*>(child);
                s && treeText(s).find("jinbi_01.png") != std::string::npos)
                coin = s;
        }
        ASSERT_TRUE(shown && coin) << "the name and the coin icon";
        EXPECT_LE(uitest::screenBox(shown).getMaxX(), uitest::screenBox(coin).getMinX()) << "runs under the coins";
        // A scale of exactly 1 means that the name was not shrunk to fit.
        EXPECT_EQ(shown->getScale() == 1.f, keepsSize);
        award->removeFromParent();
    }
}

TEST_F(CDailyAwardTest, ClaimPaysOnceRecordsTheScoreAndOpensTheOffer) {
    popuprequests::PopupRequests requests;
    league(4, 5000);
    CUiManage::getInstance()->show(UI_POPUP_DAILY_AWARD);
    frames(15);
    auto* award = popup<CDailyAward>(UI_POPUP_DAILY_AWARD);
    EXPECT_EQ(award->getCoins(), 1000);
    EXPECT_TRUE(shows(award, "signin/zaijiezaili_01.png")) << "the cheer from rank 4";
    // Read before any button is pressed, so the changes below come from the taps alone.
    const int coins = user().getCoin();
    const int runs = user().getRunTime();
    tap(award->getShareButton());
    EXPECT_EQ(user().getCoin(), coins) << "sharing pays nothing";
    tap(award->getClaimButton());
    // The second tap arrives while the popup is closing and must neither pay nor count again: 1000
    // coins and one score update in all.
    tap(award->getClaimButton());
    EXPECT_EQ(user().getCoin(), coins + 1000);
    EXPECT_EQ(user().getRunTime(), runs + 1) << "one league score update";
    EXPECT_EQ(requests.count(UI_POPUP_SHOW_PAY), 1) << "the pay-pack offer at once";
    EXPECT_TRUE(childrenOf<CGroupUpTip>().empty());
    frames(15);
    EXPECT_EQ(popup<CDailyAward>(UI_POPUP_DAILY_AWARD), nullptr);
}

TEST_F(CDailyAwardTest, FirstAboveTheGroupsTopIsPromoted) {
    popuprequests::PopupRequests requests;
    // Rank 1 with a daily best of 20000, above the group's Max of 10000, meets both conditions for
    // moving from group 10 to 11.
    league(1, 20000);
    CUiManage::getInstance()->show(UI_POPUP_DAILY_AWARD);
    frames(15);
    auto* award = popup<CDailyAward>(UI_POPUP_DAILY_AWARD);
    EXPECT_FALSE(shows(award, "signin/zaijiezaili_01.png"));
    tap(award->getClaimButton());
    EXPECT_EQ(user().getGroup(), 11);
    // Exactly one league message goes out, with the value 1.
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_LEAGUE});
    EXPECT_EQ(recorder->values, std::vector<int>{1});
    // The flag leaves the pay offer to the promotion tip, which is why no offer is requested here.
    EXPECT_EQ(CGroupUpTip::SnShowPay, 1);
    EXPECT_EQ(childrenOf<CGroupUpTip>().size(), 1u);
    EXPECT_EQ(requests.count(UI_POPUP_SHOW_PAY), 0) << "the tip opens the offer when it closes";
}

TEST_F(CDailyAwardTest, FirstBelowTheTopMakesOneScoreUpdate) {
    popuprequests::PopupRequests requests;
    // Still first, but 9500 stays below 10000, so there is no promotion and the offer comes
    // straight from the claim.
    league(1, 9500);
    CUiManage::getInstance()->show(UI_POPUP_DAILY_AWARD);
    frames(15);
    // Read after the popup has opened, so only the update made by the claim is counted.
    const int runs = user().getRunTime();
    tap(popup<CDailyAward>(UI_POPUP_DAILY_AWARD)->getClaimButton());
    EXPECT_EQ(user().getGroup(), 10);
    EXPECT_EQ(user().getRunTime(), runs + 1);
    EXPECT_EQ(requests.count(UI_POPUP_SHOW_PAY), 1);
}

}  // namespace
