// The head bar: the discount pack shown and rotated (A, B, A, B), its
// countdown with hours modulo 60, the end of discounts for good, the
// write-back at destruction, and the row's layout.
#include <gtest/gtest.h>

#include <memory>

#include "common/PopupRequests.h"
#include "kit/CHeadTabLayout.h"
#include "bus/CUiManage.h"
#include "kit/SDKDelegate.h"
#include "app/ShellTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace {

using namespace engine;

// The sample table's discount packs, ascending: limits 1, 1 and 2.
constexpr int kA = 11;
constexpr int kB = 21;
constexpr int kC = 31;

// The fixture opens bars on the shell's test profile. requests_ counts the popups asked for,
// scene_ is the active scene, and bar_ holds the bar under test. A test prepares the profile
// first, then calls open(), because the bar takes its pack and its seconds from the profile as it
// is created.
class HeadBarTest : public shelltest::ShellEnv {
protected:
    popuprequests::PopupRequests requests_;
    void SetUp() override {
        ShellEnv::SetUp();
        SDKDelegate::UseYoumiAds = true;
        scene_ = runBareScene();
        CUiManage::getInstance()->setActiveScene(scene_);
    }
    void TearDown() override {
        // The bar is let go while the profile it writes back to still stands, so this comes before
        // the base environment is torn down.
        bar_.reset();
        CUiManage::getInstance()->setActiveScene(nullptr);
        // The flag is static and one test clears it; without this the value would leak into the
        // tests that follow.
        SDKDelegate::UseYoumiAds = true;
        ShellEnv::TearDown();
    }
    // Lets the former bar go before creating the next. The returned pointer is borrowed: bar_ owns
    // the reference, so it is good only until the next open(), close() or TearDown().
    CHeadTabLayout* open() {
        bar_.reset();
        bar_ = RefPtr<CHeadTabLayout>(CHeadTabLayout::create());
        return bar_.get();
    }
    // Leaves the start screen: the bar writes back.
    void close() {
        // Dropping bar_ alone may not destroy the bar, as the autorelease pool can still hold the
        // reference create() left there. Clearing the pool makes the destructor, and with it the
        // write-back, run now.
        bar_.reset();
        AutoreleasePool::getInstance()->clear();
    }
    // Must come before open(): a bar that already exists keeps its own pack and seconds.
    void startWith(int index, int seconds) {
        profile()->setDisIndex(index, false);
        profile()->setDisAllTime(seconds, false);
    }
    // Loads a second manager under the same user key, so a test sees what was really saved and not
    // the values the live profile holds in memory.
    std::unique_ptr<UserDataManager> reloaded() {
        auto copy = std::make_unique<UserDataManager>();
        copy->loadUserData(profile()->getUserKey());
        return copy;
    }
    Scene* scene_ = nullptr;
    RefPtr<CHeadTabLayout> bar_;
};

TEST_F(HeadBarTest, ANewProfileShowsTheLowestAvailableDiscountFor60Hours) {
    ASSERT_EQ(profile()->getDisIndex(), -1);
    CHeadTabLayout* bar = open();
    EXPECT_EQ(bar->getCurrentDiscount(), kA);
    // 60 hours of 3600 seconds make 216000.
    EXPECT_EQ(bar->getRemaining(), 216000);
    ASSERT_NE(bar->getDiscountPanel(), nullptr);
    EXPECT_EQ(profile()->getDisIndex(), kA);
    EXPECT_EQ(profile()->getDisAllTime(), 216000);
    EXPECT_EQ(bar->getCountdownText(), "36:36:36") << "the labels' first text until the first second";
    EXPECT_EQ(logsContaining("missing"), 0);
}

TEST_F(HeadBarTest, TheCountdownShowsTheValueBeforeEachSecondWithHoursModulo60) {
    CHeadTabLayout* bar = open();
    // Half a second completes nothing, so neither the text nor the count moves; the second half
    // brings the accumulator to 1 and causes the first tick.
    bar->updateView(0.5f);
    EXPECT_EQ(bar->getCountdownText(), "36:36:36");
    bar->updateView(0.5f);
    // The text is made from the value before it is lowered: 216000 / 3600 = 60 hours, and 60
    // modulo 60 is 0. The count then drops to 215999.
    EXPECT_EQ(bar->getCountdownText(), "00:00:00") << "216000 s is 60 hours, shown as 00";
    EXPECT_EQ(bar->getRemaining(), 215999);
    bar->updateView(1.f);
    EXPECT_EQ(bar->getCountdownText(), "59:59:59");
    // 215998 seconds are left here. Pass n shows 215999 - n, so the last of the 212398 passes
    // shows 3601, which is 01:00:01.
    for (int i = 0; i < 215999 - 3601; ++i) bar->updateView(1.f);
    EXPECT_EQ(bar->getCountdownText(), "01:00:01");
    bar->updateView(1.f);
    EXPECT_EQ(bar->getCountdownText(), "01:00:00");
    bar->updateView(1.f);
    EXPECT_EQ(bar->getCountdownText(), "00:59:59");
}

TEST_F(HeadBarTest, EveryBarCountsOnTheOneSharedAccumulator) {
    CHeadTabLayout* first = open();
    const RefPtr<CHeadTabLayout> second(CHeadTabLayout::create());
    ASSERT_NE(second->getDiscountPanel(), nullptr);
    // The first bar brings the shared accumulator to 0.6 without a tick. The second brings it to
    // 1.2, takes the whole second for itself and leaves 0.2, so only the second bar's count falls.
    first->updateView(0.6f);
    second->updateView(0.6f);
    EXPECT_EQ(first->getRemaining(), 216000);
    EXPECT_EQ(second->getRemaining(), 215999) << "its 0.6 s completed the second the first bar began";
    EXPECT_NEAR(CHeadTabLayout::shared()->accumulated, 0.2f, 1e-5f);
}

TEST_F(HeadBarTest, SpentCountdownsRotateABAB) {
    startWith(kA, 1);
    CHeadTabLayout* bar = open();
    ASSERT_EQ(bar->getCurrentDiscount(), kA);
    bar->updateView(1.f);  // shows 00:00:01, then 0 left
    EXPECT_EQ(bar->getRemaining(), 0);
    // The change of pack belongs to the update after the one that reached 0, and even a single
    // short frame is enough for it.
    bar->updateView(1.f / 60.f);
    EXPECT_EQ(bar->getCurrentDiscount(), kB);
    EXPECT_EQ(bar->getRemaining(), 216000);
    EXPECT_EQ(profile()->getDisIndex(), kB);
    // From B the lowest other pack is A (11), and from A it is B (21). C is not reached as long as
    // both of these can still be bought.
    std::vector<int> order = {kA, kB};
    for (int i = 0; i < 2; ++i) {
        bar->findNextDiscount_2(true);
        order.push_back(bar->getCurrentDiscount());
    }
    EXPECT_EQ(order, (std::vector<int>{kA, kB, kA, kB})) << "the first available pack other than the current one";
}

TEST_F(HeadBarTest, TheOnlyAvailablePackStartsOverAndABoughtOutOneIsReplacedBeforeItsOffer) {
    // A and B have a limit of 1, so one purchase each closes them and leaves C alone.
    profile()->addPackPayTime(kA, 1, false);
    profile()->addPackPayTime(kB, 1, false);
    CHeadTabLayout* bar = open();
    EXPECT_EQ(bar->getCurrentDiscount(), kC) << "bought packs are passed over";
    // Five seconds bring C down from 216000, so the full time seen below can only come from a
    // restart and not from an untouched countdown.
    for (int i = 0; i < 5; ++i) bar->updateView(1.f);
    bar->findNextDiscount_2(true);
    EXPECT_EQ(bar->getCurrentDiscount(), kC);
    EXPECT_EQ(bar->getRemaining(), 216000) << "restarted for the same pack";

    // One purchase of C's two: still offered.
    profile()->addPackPayTime(kC, 1, false);
    bar->touchDiscount(bar->getDiscountButton(), ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(bar->getCurrentDiscount(), kC);
    EXPECT_EQ(requests_.count(UI_POPUP_SHOW_PAY), 1);
}

TEST_F(HeadBarTest, WhenNoDiscountRemainsThePanelGoesAndNeverComesBack) {
    // C is the current pack and, with A and B bought below, the last one left, so buying it out
    // ends the discounts.
    startWith(kC, 2);
    profile()->addPackPayTime(kA, 1, false);
    profile()->addPackPayTime(kB, 1, false);
    CHeadTabLayout* bar = open();
    // The panel leaves after a delay that needs running frames, so here the bar has to be in the
    // scene; the other tests drive updateView by hand.
    scene_->addChild(bar);
    ASSERT_NE(bar->getDiscountPanel(), nullptr);
    const Size step = bar->getGiftButton()->getNormalTextureSize();
    // Columns start at 15 and are one button width plus 20 apart. Gift is column 0 and the
    // discount panel column 1, which puts the free button in column 2.
    EXPECT_EQ(bar->getFreeButton()->getPositionX(), 15.f + 2 * (step.width + 20.f));

    // The profile changes without the bar being told. The touch has to look at the purchases again
    // before it makes an offer, and it finds C at its limit of 2.
    profile()->addPackPayTime(kC, 2, false);  // bought out
    bar->touchDiscount(bar->getDiscountButton(), ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(bar->getCurrentDiscount(), -1);
    EXPECT_EQ(requests_.count(UI_POPUP_SHOW_PAY), 0) << "no offer for a pack that is gone";
    // 29 frames of 1/60 s are about 0.48 s, just short of the half second; two more pass it.
    frames(29);
    EXPECT_NE(bar->getDiscountPanel(), nullptr) << "0.5 s later";
    frames(2);
    EXPECT_EQ(bar->getDiscountPanel(), nullptr);
    EXPECT_EQ(bar->getFreeButton()->getPositionX(), 15.f + (step.width + 20.f)) << "the others close up";
    EXPECT_EQ(reloaded()->getDisIndex(), CHeadTabLayout::kDiscountsFinished) << "saved at once";

    close();
    // The new bar reads the finished marker from the profile, so it builds no panel and looks for
    // no other pack.
    CHeadTabLayout* later = open();
    EXPECT_EQ(later->getDiscountPanel(), nullptr);
    EXPECT_EQ(later->getCurrentDiscount(), CHeadTabLayout::kDiscountsFinished);
    // This bar was not added to the scene, so closing it does destroy it, and its write-back has
    // to leave the finished marker alone.
    close();
    EXPECT_EQ(reloaded()->getDisIndex(), CHeadTabLayout::kDiscountsFinished) << "not written over";
}

TEST_F(HeadBarTest, APackWhoseTimeRanOutUnseenMovesOnAtTheNextStart) {
    // The start screen went in the frame the countdown reached 0.
    startWith(kA, 0);
    // With 0 seconds stored for A, the move to the next pack happens during creation, with no
    // update in between.
    CHeadTabLayout* bar = open();
    EXPECT_EQ(bar->getCurrentDiscount(), kB);
    EXPECT_EQ(bar->getRemaining(), 216000);
    EXPECT_NE(bar->getDiscountPanel(), nullptr) << "not a spent discount without a panel";
}

TEST_F(HeadBarTest, LeavingWritesTheCountdownBackAndSaves) {
    CHeadTabLayout* bar = open();
    for (int i = 0; i < 3; ++i) bar->updateView(1.f);
    ASSERT_EQ(bar->getRemaining(), 215997);
    close();
    // Read before the bar is opened again below, so these values come from the closing alone.
    const auto saved = reloaded();
    EXPECT_EQ(saved->getDisIndex(), kA);
    EXPECT_EQ(saved->getDisAllTime(), 215997);
    EXPECT_EQ(open()->getRemaining(), 215997) << "the countdown goes on where it stopped";
}

TEST_F(HeadBarTest, TheRowLaysOutGiftDiscountFreeAndVideoEvenWhenTheVideoIsHidden) {
    // Cleared before open(), so the bar is built with the video switched off.
    SDKDelegate::UseYoumiAds = false;
    CHeadTabLayout* bar = open();
    const Size step = bar->getGiftButton()->getNormalTextureSize();
    // With a width of 0 the columns would still be 20 apart and the positions below could match
    // although no picture was loaded.
    ASSERT_GT(step.width, 0.f);
    const float y = 710.f - step.height;
    const Node* row[] = {bar->getGiftButton(), bar->getDiscountPanel(), bar->getFreeButton(), bar->getVideoButton()};
    // The hidden video button keeps column 3: hiding changes its visibility and not its place.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(row[k]->getPosition(), Vec2(15.f + k * (step.width + 20.f), y)) << k;
    EXPECT_FALSE(bar->getVideoButton()->isVisible());
}

TEST_F(HeadBarTest, ButtonsOpenTheirPopupsAndTheVideo) {
    CHeadTabLayout* bar = open();
    using T = ui::Widget::TouchEventType;
    bar->touchTabBt(bar->getGiftButton(), T::ENDED);
    // A BEGAN touch must ask for nothing; the count of one code popup below would be 2 if it did.
    bar->touchTabBt(bar->getFreeButton(), T::BEGAN);
    bar->touchTabBt(bar->getFreeButton(), T::ENDED);
    bar->touchShowAds(bar->getVideoButton(), T::ENDED);
    EXPECT_EQ(requests_.count(UI_POPUP_SHOW_PAY), 1);
    EXPECT_EQ(requests_.count(UI_POPUP_CODE), 1) << "on touch ended only";
    EXPECT_EQ(videosAsked_, 1);
}

}  // namespace
