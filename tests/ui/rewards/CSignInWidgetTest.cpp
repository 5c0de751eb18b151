/*
 * Signs in through the daily popup with simulated taps and frames, then checks the award tip, the
 * user's balances and what opens next. A simulated day runs in the order signIn, claim, nextDay:
 * the first opens the popup and taps its button, the second taps the tip and clears what follows
 * it, the third moves the virtual clock. The streak lives in the user data, while the static
 * CSignInWidget::m_accDay holds the zero-based row for the day and is checked once the popup has
 * been opened.
 */
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "ui/UiTestSupport.h"
#include "kit/CChangeName.h"
#include "ui/rewards/CSignAwardTip.h"
#include "ui/rewards/CSignInWidget.h"

namespace {

// Sample sign-in rows: 500, 800 coins, 10 diamonds, 1000, 1500 coins, 20
// diamonds, 3000 coins and 30 diamonds. VIP bonus 10 %, super VIP 20 %.
class CSignInWidgetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // At step 5 a claimed tip leads to the daily rank popup; at steps 0, 2 and 3 it would open
        // CChangeName instead.
        user().setGuideStep(5, true);
    }
    // Counts from the present clock reading, so successive calls add up.
    static void nextDay(int days = 1) { engine::Clock::useVirtual(engine::Clock::now() + 86400.0 * days); }
    CSignInWidget* open() {
        CUiManage::getInstance()->show(UI_POPUP_SIGN_IN);
        frames(1);
        // Reading the sounds also empties the record, so a test that checks them later does not
        // see those of the opening.
        sounds();
        return popup<CSignInWidget>(UI_POPUP_SIGN_IN);
    }
    // Signs in through the popup; returns the tip.
    CSignAwardTip* signIn() {
        CSignInWidget* popup = open();
        tap(popup->getSignInButton());
        auto tips = childrenOf<CSignAwardTip>();
        return tips.empty() ? nullptr : tips[0];
    }
    // Claims the tip and lets the chain settle.
    void claim() {
        frames(13);
        tapAt(engine::Vec2(640, 360));
        frames(15);
        // The guide step decides which of these the claim opens, so both outcomes are cleared;
        // otherwise they would still be in the scene on the next simulated day.
        for (auto* dialog : childrenOf<CChangeName>()) dialog->removeFromParent();
        for (int id : {UI_POPUP_DAILY_RANK, UI_POPUP_START}) scene()->removeChildByTag(id, true);
    }
};

TEST_F(CSignInWidgetTest, FirstSignInPaysRowZeroAndSavesTheStreak) {
    CSignInWidget* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(CSignInWidget::m_accDay, 0);
    EXPECT_TRUE(shows(popup, "每日登陆奖励（0/7）"));
    EXPECT_EQ(treeText(popup).find("signin/di_03.png"), std::string::npos) << "no day claimed";
    const int coins = user().getCoin();
    tap(popup->getSignInButton());
    // The streak is saved by the tap itself, before the tip is claimed; the coins are compared
    // only after claim().
    EXPECT_EQ(user().getAccSignInCount(), 1);
    EXPECT_TRUE(user().getAccSignInDay(nullptr));
    CSignAwardTip* tip = childrenOf<CSignAwardTip>().at(0);
    EXPECT_EQ(tip->getCoins(), 500);
    EXPECT_TRUE(shows(tip, "x500"));
    frames(15);
    // The local variable popup hides the fixture's template of that name, hence this->.
    EXPECT_EQ(this->popup<CSignInWidget>(UI_POPUP_SIGN_IN), nullptr) << "gone 0.2 s after the tap";
    claim();
    EXPECT_EQ(user().getCoin(), coins + 500);
}

TEST_F(CSignInWidgetTest, SeventhDayWrapsAndAMissedDayStartsOver) {
    // Coins expected per day. The zeros are the diamond rows, whose reward leaves the coin balance
    // unchanged.
    const int paid[] = {500, 800, 0, 1000, 1500, 0, 3000};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        const int coins = user().getCoin(), diamonds = user().getDiamond();
        CSignAwardTip* tip = signIn();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(CSignInWidget::m_accDay, day);
        if (day == 6) {
            EXPECT_TRUE(shows(tip, "x3000"));
            expectPrice(tip, "jinbi_01.png", "");
        }
        claim();
        EXPECT_EQ(user().getCoin() - coins, paid[day]);
        if (day == 6) {
            EXPECT_EQ(user().getDiamond() - diamonds, 30) << "both granted, the coins shown";
        }
        nextDay();
    }
    EXPECT_EQ(user().getAccSignInCount(), 0) << "wrapped";
    signIn();
    EXPECT_EQ(CSignInWidget::m_accDay, 0);
    claim();
    nextDay();
    signIn();
    EXPECT_EQ(CSignInWidget::m_accDay, 1);
    claim();
    nextDay(2);  // a missed day
    // Two sign-ins stand since the wrap, so an unbroken streak would open at 2. Opening alone
    // already shows the restart, with no tap needed.
    CSignInWidget* popup = open();
    EXPECT_EQ(CSignInWidget::m_accDay, 0);
    EXPECT_TRUE(shows(popup, "每日登陆奖励（0/7）"));
}

TEST_F(CSignInWidgetTest, DiamondDayShowsDiamondsAndClaimedBoxes) {
    for (int day = 0; day < 2; ++day) {
        signIn();
        claim();
        nextDay();
    }
    CSignInWidget* popup = open();
    EXPECT_EQ(CSignInWidget::m_accDay, 2);
    const std::string tree = treeText(popup);
    int claimed = 0;
    // Each claimed box puts the picture's name into the tree text once, so two sign-ins give two
    // matches.
    for (size_t at = tree.find("signin/di_03.png"); at != std::string::npos; at = tree.find("signin/di_03.png", at + 1))
        ++claimed;
    EXPECT_EQ(claimed, 2);
    tap(popup->getSignInButton());
    CSignAwardTip* tip = childrenOf<CSignAwardTip>().at(0);
    EXPECT_EQ(tip->getCoins(), 0);
    EXPECT_EQ(tip->getDiamonds(), 10);
    expectPrice(tip, "zuanshi_01.png", "");
    EXPECT_TRUE(shows(tip, "x10"));
}

TEST_F(CSignInWidgetTest, VipBonusIsTruncatedAndSuperVipWins) {
    struct Case {
        int vip, coins;
    };
    // Row zero pays 500: 10 % more is 550 and 20 % more is 600. Value 3 also gives 600, so the two
    // bonuses are neither added (650) nor compounded (660).
    for (const Case c : {Case{0, 500}, Case{1, 550}, Case{2, 600}, Case{3, 600}}) {
        SCOPED_TRACE(c.vip);
        // The clock stands still in this loop, so the reset is what lets each case sign in again,
        // at row zero and without the previous VIP value.
        user().initDefaultUserData();
        user().setGuideStep(5, false);
        if (c.vip) user().setVip(c.vip, false);
        CSignAwardTip* tip = signIn();
        EXPECT_EQ(tip->getCoins(), c.coins);
        claim();
    }
}

TEST_F(CSignInWidgetTest, DoubleTapsActOnce) {
    const int coins = user().getCoin();
    CSignInWidget* popup = open();
    auto* director = engine::Director::getInstance();
    const auto* b = popup->getSignInButton();
    const auto at = b->convertToWorldSpace(engine::Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
    // Both taps are queued before a single frame runs, so the second arrives before the popup has
    // had time to go.
    for (int id : {1, 2}) {
        director->queueTouchBegan(id, at);
        director->queueTouchEnded(id, at);
    }
    frames(1);
    EXPECT_EQ(user().getAccSignInCount(), 1);
    ASSERT_EQ(childrenOf<CSignAwardTip>().size(), 1u);
    frames(13);
    tapAt(engine::Vec2(640, 360));
    tapAt(engine::Vec2(640, 360));
    EXPECT_EQ(user().getCoin(), coins + 500);
}

TEST_F(CSignInWidgetTest, TheChainGoesOnByGuideStep) {
    struct Case {
        int step;
        bool renames;
    };
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, true}, Case{4, false}, Case{5, false}}) {
        SCOPED_TRACE(c.step);
        user().initDefaultUserData();
        user().setGuideStep(c.step, false);
        signIn();
        EXPECT_GE(user().getGuideStep(), 3) << "the sign-in lifts 0 to 2 to 3";
        frames(13);
        // Tapped by hand because claim() would remove the very dialogs counted below; the later
        // claim() only clears up.
        tapAt(engine::Vec2(640, 360));
        EXPECT_EQ(childrenOf<CChangeName>().size(), c.renames ? 1u : 0u);
        EXPECT_EQ(scene()->getChildByTag(UI_POPUP_DAILY_RANK) != nullptr, !c.renames);
        claim();
        nextDay();
    }
}

}  // namespace
