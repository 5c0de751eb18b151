// The pay-pack offer: which packs each offer type finds, purchase limits and
// weights, buying with coins, diamonds or for free, and one or two packs
// shown in turn.
#include <set>

#include "ui/UiScreenSupport.h"
#include "kit/CGotTipWidget.h"
#include "engine/draw/Layer.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "ui/menu/CTipShopDialog.h"
#include "ui/shop/CShowPayWidget.h"

using namespace uitest;
using engine::ui::Widget;

namespace {

// The sample table: 10 regular (30 diamonds, weight 5, no limit), 11 discount
// (free, weight 0, limit 1), 20 regular (5000 coins, weight 3, limit 2), 21
// discount (60 diamonds, weight 2, limit 1), 31 discount (100 coins, weight 1, limit 2).
class ShowPayWidgetTest : public ScreenEnv {
protected:
    // Builds the offer without putting it on the scene and lists its pack IDs in the order they
    // would be shown. A null widget and an offer with no packs both give an empty list.
    static std::vector<int> offered(PayOfferType type) {
        std::vector<int> ids;
        if (CShowPayWidget* pay = CShowPayWidget::createWithType(type))
            for (const _payPackInfo& pack : pay->getOffered()) ids.push_back(pack.id);
        return ids;
    }
    // The packs a type offers over many draws.
    static std::set<int> offeredEver(PayOfferType type) {
        std::set<int> ids;
        // Reseeding before each draw makes the 40 results the same on every run, so a pack of low
        // weight cannot turn up in one run and be missed in the next.
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            engine::Random::seed(seed);
            for (int id : offered(type)) ids.insert(id);
        }
        return ids;
    }
    // Raises only the purchase count: no price is charged and no award given. Counts add up, so a
    // pack is used up once the times passed reach its limit in the sample table.
    static void buyOut(int pack, int times) { profile()->addPackPayTime(pack, times, false); }
    CShowPayWidget* open(PayOfferType type) {
        // The type goes in as a pointer to this method's own parameter, which is valid only until
        // open() returns.
        CUiManage::getInstance()->show(UI_POPUP_SHOW_PAY, UI_OPERATOR_SHOW, &type);
        return dynamic_cast<CShowPayWidget*>(scene_->getChildByTag(UI_POPUP_SHOW_PAY));
    }
    // Calls the handler directly with the end of a touch, so a press reaches the widget even while
    // the button is hidden or the widget is closing.
    static void press(CShowPayWidget* pay, engine::ui::Button* button) {
        pay->touchCb(button, Widget::TouchEventType::ENDED);
    }
    // Closes the got-items popup as a touch would; its close runs the offer on.
    void closeGotItems() {
        CGotTipWidget* got = topOf<CGotTipWidget>(scene_);
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps the next
        // line from using a null popup.
        ASSERT_NE(got, nullptr);
        got->doClose();
        frames(13);
    }
};

TEST_F(ShowPayWidgetTest, OfferTypeTableWithNothingBought) {
    EXPECT_EQ(offered(21), std::vector<int>{21});
    EXPECT_EQ(offered(11), std::vector<int>{11}) << "a weight of 0 does not stop the pack of the type's own ID";
    // 10 is a pack ID in the table, yet as a type it offers nothing, unlike 11 and 21 above, which
    // find the pack of their own ID.
    for (PayOfferType none : {10, 3, 7, -1, -10}) EXPECT_TRUE(offered(none).empty()) << none;
    EXPECT_EQ(offered(12).size(), 1u);
    EXPECT_EQ(offeredEver(0), (std::set<int>{10, 20})) << "type 0: the regular packs";
    EXPECT_EQ(offeredEver(41), (std::set<int>{10, 20, 21, 31})) << "no pack 41: one drawn, never weight 0";
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::seed(seed);
        const std::vector<int> two = offered(2);
        ASSERT_EQ(two.size(), 2u) << seed;
        // The last digit of a sample ID tells the kind: 11, 21 and 31 are discount packs, 10 and
        // 20 regular ones. The size is asserted first so that both indexes exist.
        EXPECT_EQ(two[0] % 10, 1) << "the discount pack first";
        EXPECT_EQ(two[1] % 10, 0);
    }
}

// Purchases pile up through this test, so the order of the steps matters: 21, then 31, then 11,
// then 20 reach their limits, and each check relies on the ones before.
TEST_F(ShowPayWidgetTest, LimitsDecideWhatRemains) {
    buyOut(21, 1);
    const std::set<int> others = offeredEver(21);
    EXPECT_FALSE(others.count(21)) << "bought to its limit: another pack instead";
    EXPECT_EQ(others, (std::set<int>{10, 20, 31}));

    // The only discount pack left has weight 0: one regular pack.
    buyOut(31, 2);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::seed(seed);
        const std::vector<int> one = offered(2);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0] % 10, 0);
    }
    // No discount pack left: two different regular packs.
    buyOut(11, 1);
    // Compare the step above: a discount pack that is left but has weight 0 gives one regular
    // pack, while none left gives two. As a set, a pair such as 10 and 10 would shrink to one ID
    // and fail, while either order passes.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::seed(seed);
        const std::vector<int> two = offered(2);
        EXPECT_EQ(std::set<int>(two.begin(), two.end()), (std::set<int>{10, 20}));
    }
    // Type 0 ignores the limits.
    buyOut(20, 2);
    EXPECT_EQ(offeredEver(0), (std::set<int>{10, 20}));
    EXPECT_TRUE(CShowPayWidget::mayStillBuy(DataManager::getInstance()->getPackPayConfigManager()->getPackInfo().at(10),
                                            profile()->getPackPayInfo()))
        << "no limit";
}

TEST_F(ShowPayWidgetTest, BuyingWithTooFewCoinsAndThenEnough) {
    // One coin short of the price, to test the boundary: 99 is refused with nothing recorded, and
    // exactly 100 is accepted below.
    profile()->setCoin(99, false);
    CShowPayWidget* pay = open(31);  // 100 coins for 80 diamonds
    ASSERT_NE(pay, nullptr);
    ASSERT_EQ(pay->getOffered().size(), 1u);
    EXPECT_FLOAT_EQ(pay->getScale(), 0.5f) << "grows in";
    press(pay, pay->getBuyButton());
    EXPECT_EQ(profile()->getCoin(), 99);
    auto* tip = dynamic_cast<CTipShopDialog*>(scene_->getChildByTag(UI_POPUP_TIP_SHOP));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getShopTab(), 2);
    EXPECT_EQ(profile()->getPackPayInfo().count(31), 0u);
    EXPECT_TRUE(pay->getPanel()->isVisible());
    tip->removeFromParent();

    MessageCounter refresh(WIDGET_MSG_START_REFRESH);
    profile()->setCoin(100, false);
    press(pay, pay->getBuyButton());
    EXPECT_EQ(profile()->getCoin(), 0);
    // The 100 diamonds at the start plus the pack's 80.
    EXPECT_EQ(profile()->getDiamond(), 180);
    EXPECT_EQ(profile()->getPackPayInfo().at(31), 1);
    EXPECT_FALSE(pay->getPanel()->isVisible());
    EXPECT_EQ(refresh.count, 0) << "not before the got-items popup closes";
    closeGotItems();
    EXPECT_EQ(refresh.count, 1);
    // The offer starts its own close only after the popup's, so it needs a second run of 13 frames
    // before it leaves the scene.
    frames(13);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_SHOW_PAY), nullptr);
}

TEST_F(ShowPayWidgetTest, PriceEndingInThreeIsFree) {
    CShowPayWidget* pay = open(11);
    ASSERT_NE(pay, nullptr);
    press(pay, pay->getBuyButton());
    // Both balances are still those of the sample profile, so neither currency was charged.
    EXPECT_EQ(profile()->getCoin(), 1000);
    EXPECT_EQ(profile()->getDiamond(), 100);
    EXPECT_NE(profile()->getRoleUser(1003), nullptr) << "its award: role 1003";
    EXPECT_EQ(profile()->getPackPayInfo().at(11), 1);
    EXPECT_EQ(countOf<CGotTipWidget>(scene_), 1);
}

TEST_F(ShowPayWidgetTest, TwoPacksShowInTurnEachEndingWithTheRefresh) {
    engine::Random::seed(3);
    CShowPayWidget* pay = open(2);
    ASSERT_NE(pay, nullptr);
    ASSERT_EQ(pay->getOffered().size(), 2u);
    MessageCounter refresh(WIDGET_MSG_START_REFRESH);
    press(pay, pay->getCloseButton());
    EXPECT_EQ(refresh.count, 1);
    // The same widget moves on to its second pack, index 1 counting from 0, and its panel grows in
    // again from half size.
    EXPECT_EQ(pay->getShownIndex(), 1);
    EXPECT_TRUE(pay->getPanel()->isVisible());
    EXPECT_FLOAT_EQ(pay->getPanel()->getScale(), 0.5f);
    frames(13);
    EXPECT_FLOAT_EQ(pay->getPanel()->getScale(), 1.f);
    press(pay, pay->getCloseButton());
    EXPECT_EQ(refresh.count, 2);
    // No frames have run since the last press, so the widget is still on the scene and the pointer
    // is still good.
    press(pay, pay->getCloseButton());
    EXPECT_EQ(refresh.count, 2) << "taps during the close do nothing";
    frames(13);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_SHOW_PAY), nullptr);
    EXPECT_TRUE(profile()->getPackPayInfo().empty()) << "closing buys nothing";
}

TEST_F(ShowPayWidgetTest, NothingToOfferClosesAfterAFifthOfASecond) {
    CShowPayWidget* pay = open(3);
    ASSERT_NE(pay, nullptr);
    // The widget is created and shown even with no packs, but it has no panel, so code that uses
    // getPanel() must allow for null here.
    EXPECT_EQ(pay->getPanel(), nullptr);
    frames(13);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_SHOW_PAY), nullptr);
}

}  // namespace
