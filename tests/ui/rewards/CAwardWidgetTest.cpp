/*
 * Tests the prize draw on its own with small hand-built tables, then the egg popup and the prize
 * popup it leads to, driven by queued touches. Tapping an egg hides the board and creates a prize
 * popup that holds the drawn id; the first tap on that popup grants its lines and saves the user
 * record. The draw depends on the global srand48 state, so a test that needs a known prize must
 * seed after opening the board and right before the tap.
 */
#include "data/AwardConfigManager.h"
#include "engine/platform/Base64.h"
#include "engine/ui/Button.h"
#include "ui/UiTestSupport.h"
#include "ui/rewards/CAwardTipWidget.h"
#include "ui/rewards/CAwardWidget.h"

namespace {

// Fills in just the id and the weight. A repeated id would replace the earlier row, since the id
// is also the map key.
std::map<int, _award> table(std::initializer_list<std::pair<int, int>> idAndProb) {
    std::map<int, _award> t;
    for (const auto& [id, prob] : idAndProb) {
        _award row;
        row.ID = id;
        row.PROB = prob;
        t[id] = row;
    }
    return t;
}

TEST(AwardDrawTest, WeightsDecideTheOddsAndMultiplesOfTenNeverWin) {
    srand48(11);
    // Ids 1 and 2 weigh 1 and 3 of a total of 4, hence 0.25 and 0.75. Rows 10 and 20 carry far
    // more weight, so counting them in the total would show at once.
    const auto t = table({{1, 1}, {2, 3}, {10, 50}, {20, 7}});
    std::map<int, int> wins;
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) ++wins[CAwardTipWidget::drawAwardId(t)];
    EXPECT_EQ(wins.count(10) + wins.count(20), 0u);
    // With 8000 draws the standard deviation is about 0.005, so 0.03 leaves ample room while still
    // catching a wrong weight.
    EXPECT_NEAR(wins[1] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(wins[2] / double(draws), 0.75, 0.03);
}

TEST(AwardDrawTest, APoolWithoutCandidatesDrawsNothing) {
    // Three ways to have no candidate: no rows, only multiples of ten, and weights of zero or
    // less. An id of 0 stands for no prize.
    for (const auto& t : {table({}), table({{10, 5}, {20, 1}}), table({{1, 0}, {3, -4}})}) {
        EXPECT_EQ(CAwardTipWidget::drawAwardId(t), 0);
    }
}

TEST(AwardDrawTest, TheSameSeedDrawsTheSamePrize) {
    const auto t = table({{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    srand48(5);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(CAwardTipWidget::drawAwardId(t));
    srand48(5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CAwardTipWidget::drawAwardId(t), first[i]);
}

class CAwardWidgetTest : public uitest::UiTest {
protected:
    CAwardWidget* open() {
        CUiManage::getInstance()->show(UI_POPUP_AWARD_EGG);
        frames(13);
        // Discards the sounds made while opening, so later checks see only what their own taps
        // play.
        sounds();
        return popup<CAwardWidget>(UI_POPUP_AWARD_EGG);
    }
};

TEST_F(CAwardWidgetTest, AnyEggGivesTheSamePrizeAndOnlyOnePrizePopup) {
    std::vector<int> drawn;
    for (int egg = 0; egg < 3; ++egg) {
        CAwardWidget* eggs = open();
        ASSERT_NE(eggs, nullptr);
        // The same seed in every round leaves the egg's index as the only difference, so equal ids
        // show that the choice of egg does not matter.
        srand48(3);
        // A second egg tapped in the same frame finds the board already hidden.
        auto* director = engine::Director::getInstance();
        // Two touches with different ids at the centres of two eggs, both queued before the single
        // frame below handles them.
        for (int i : {egg, (egg + 1) % 3}) {
            const auto* b = eggs->getEgg(i);
            const auto at =
                b->convertToWorldSpace(engine::Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
            director->queueTouchBegan(10 + i, at);
            director->queueTouchEnded(10 + i, at);
        }
        frames(1);
        EXPECT_FALSE(eggs->isVisible()) << "hidden in the frame of the tap";
        auto tips = childrenOf<CAwardTipWidget>();
        ASSERT_EQ(tips.size(), 1u);
        drawn.push_back(tips[0]->getDrawnId());
        frames(13);
        EXPECT_EQ(popup<CAwardWidget>(UI_POPUP_AWARD_EGG), nullptr);
        // The prize popups must go, or the next round would count more than one.
        for (auto* tip : childrenOf<CAwardTipWidget>()) tip->removeFromParent();
    }
    EXPECT_NE(drawn[0], 0);
    EXPECT_EQ(drawn[1], drawn[0]);
    EXPECT_EQ(drawn[2], drawn[0]);
}

TEST_F(CAwardWidgetTest, TheFirstTapGrantsTheLinesOnce) {
    // Sample row 4 is "100413*1#212*200": one prop 1004 and 200 coins.
    const auto& awards = DataManager::getInstance()->getAwardConfigManager()->getAwardInfos();
    // Looks for a seed whose first draw is row 4. The loop ends only if row 4 can win, so it needs
    // a positive weight in the sample table.
    int seed = 0;
    for (;; ++seed) {
        srand48(seed);
        if (CAwardTipWidget::drawAwardId(awards) == 4) break;
    }
    CAwardWidget* eggs = open();
    // The search used up the first draw, so the generator is seeded again for the tap to repeat
    // it.
    srand48(seed);
    tap(eggs->getEgg(1));
    auto* tip = childrenOf<CAwardTipWidget>().at(0);
    ASSERT_EQ(tip->getDrawnId(), 4);
    ASSERT_EQ(tip->getLines().size(), 2u);
    EXPECT_TRUE(shows(tip, "x200"));
    EXPECT_TRUE(shows(tip, "x1"));
    const int coins = user().getCoin(), props = user().getPropNumber(1004);
    frames(13);
    sounds();
    tapAt(engine::Vec2(640, 360));  // the panel
    tapAt(engine::Vec2(100, 100));  // the dimmed area, during the close
    EXPECT_EQ(user().getCoin(), coins + 200);
    EXPECT_EQ(user().getPropNumber(1004), props + 1);
    // Both taps play the key sound, yet the coins and the prop went up once: the second tap is
    // heard but grants nothing.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/key", "sound/key"}));
    frames(13);
    EXPECT_TRUE(childrenOf<CAwardTipWidget>().empty());
    // Compares the stored record with the one in memory, so a grant that was never saved fails
    // here.
    const std::string saved =
        engine::Base64::decodeToString(engine::UserDefault::getInstance()->getStringForKey("defaultuser"));
    EXPECT_EQ(saved, user().toRecordText());
}

}  // namespace
