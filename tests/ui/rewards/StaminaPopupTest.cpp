// The stamina purchase and wait popups: the offer by purchases made today,
// charging and its refusal, the one-press purchase, and the wait countdown.
#include "ui/UiScreenSupport.h"
#include "data/AHashConfigManager.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/menu/CTipShopDialog.h"
#include "ui/rewards/CBuyFan.h"
#include "ui/rewards/CWaitFanWidget.h"

using namespace uitest;
using engine::ui::Widget;

namespace {

// Runs both popups against a purchase table that each test can replace. The table and the count of
// purchases made today belong to shared data, so the fixture puts the table back and sets the
// count to zero after every test.
class StaminaPopupTest : public ScreenEnv {
protected:
    void SetUp() override {
        ScreenEnv::SetUp();
        // Copied by value before a test writes to the table; a reference would change along with
        // it.
        saved_ = table();
        setPurchasesToday(0);
    }
    void TearDown() override {
        // Restored before the base class tears down, since both steps still go through the shared
        // data and the profile.
        table() = saved_;
        setPurchasesToday(0);
        ScreenEnv::TearDown();
    }
    static std::vector<EnargyInfo>& table() { return DataManager::getInstance()->getAHashConfigManager()->enargyInfos; }
    // The profile can only add to the count, so the difference is passed: going from 3 to 0 adds
    // -3.
    static void setPurchasesToday(int n) { profile()->addHearTime(n - profile()->getHeartTime(), false); }

    CBuyFan* openBuy() {
        CBuyFan* buy = CBuyFan::create();
        scene_->addChild(buy);
        return buy;
    }
    // The close button hangs on the frame and the other buttons on the container, so the tag
    // decides where to look. Gives null if the child is missing or is not a button.
    static engine::ui::Button* button(CFanDialog* dialog, int tag) {
        engine::Node* parent = tag == CFanDialog::kCloseTag ? static_cast<engine::Node*>(dialog->getFrame())
                                                            : static_cast<engine::Node*>(dialog->getContainer());
        return dynamic_cast<engine::ui::Button*>(parent->getChildByTag(tag));
    }
    // Calls the handler directly instead of queueing a touch, so a press can be repeated even
    // while the popup is closing.
    static void pressBuy(CBuyFan* buy) {
        buy->touchBuy(button(buy, CFanDialog::kActionTag), Widget::TouchEventType::ENDED);
    }

    std::vector<EnargyInfo> saved_;
};

TEST_F(StaminaPopupTest, OfferFollowsPurchasesToday) {
    // The first number packs price and currency: 201 / 10 = 20 is the price and 201 % 10 = 1 the
    // currency. The second number is the amount of stamina. The count of purchases today is the
    // index into the table.
    table() = {{201, 5}, {401, 5}, {802, 10}};
    struct Case {
        int today, price, currency, amount;
    };
    // The fourth purchase of a three-entry table uses the last entry.
    const Case cases[] = {{0, 20, 1, 5}, {1, 40, 1, 5}, {2, 80, 2, 10}, {3, 80, 2, 10}, {9, 80, 2, 10}};
    for (const Case& c : cases) {
        setPurchasesToday(c.today);
        const CBuyFan::Offer offer = CBuyFan::currentOffer();
        EXPECT_EQ(offer.price, c.price) << c.today;
        EXPECT_EQ(offer.currency, c.currency) << c.today;
        EXPECT_EQ(offer.amount, c.amount) << c.today;
    }
    table().clear();
    // An empty table still yields an offer, so the popup does not depend on the table having
    // entries.
    const CBuyFan::Offer fallback = CBuyFan::currentOffer();
    EXPECT_EQ(fallback.price, 100);
    EXPECT_EQ(fallback.currency, 2);
    EXPECT_EQ(fallback.amount, 5);
}

TEST_F(StaminaPopupTest, PriceDigitPicksThePicture) {
    // Digit 2 shows the coin picture; both 1 and 3 show diamonds, so a digit other than these two
    // falls on the diamond side. The price is the rest of the code, 302 / 10 = 30.
    const std::pair<int, std::string> cases[] = {
        {302, "jinbi_01.png"}, {301, "zuanshi_01.png"}, {303, "zuanshi_01.png"}};
    for (const auto& [code, picture] : cases) {
        table() = {{code, 5}};
        CBuyFan* buy = openBuy();
        engine::ui::Button* action = button(buy, CFanDialog::kActionTag);
        ASSERT_NE(action, nullptr);
        // The button's children are read by position, picture first and price second, so adding
        // them in another order breaks this test.
        auto* coin = dynamic_cast<engine::Sprite*>(action->getChildren().at(0));
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->getFrameName(), picture) << code;
        auto* price = dynamic_cast<engine::Label*>(action->getChildren().at(1));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getString(), "30");
        buy->removeFromParent();
    }
}

TEST_F(StaminaPopupTest, PurchaseChargesCountsAddsAndClosesOnce) {
    // The second entry makes a repeated purchase visible: it would cost 40 more, leaving 40
    // diamonds and 20 stamina instead of 80 and 15.
    table() = {{201, 5}, {401, 5}};
    setStamina(10);
    CBuyFan* buy = openBuy();
    pressBuy(buy);
    EXPECT_EQ(profile()->getDiamond(), 80);
    EXPECT_EQ(profile()->getHeartTime(), 1);
    EXPECT_EQ(profile()->getFantuan(), 15);  // purchases go past the cap
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/buy.wav"});
    // Presses during the close buy nothing more.
    pressBuy(buy);
    buy->touchBuy(button(buy, CFanDialog::kCloseTag), Widget::TouchEventType::ENDED);
    EXPECT_EQ(profile()->getFantuan(), 15);
    EXPECT_EQ(profile()->getDiamond(), 80);
    frames(13);
    EXPECT_EQ(countOf<CBuyFan>(scene_), 0);
}

TEST_F(StaminaPopupTest, RefusedPurchaseOpensTheShortageDialogAndStaysOpen) {
    // The profile holds 100 diamonds and 1000 coins, so both prices are out of reach. The second
    // number is the shop tab the shortage dialog must point to: 1 for diamonds, 2 for coins.
    const std::pair<int, int> cases[] = {{5001, 1}, {50002, 2}};  // 500 diamonds, 5000 coins
    for (const auto& [code, tab] : cases) {
        SCOPED_TRACE(code);
        table() = {{code, 5}};
        setStamina(3);
        CBuyFan* buy = openBuy();
        sounds();
        pressBuy(buy);
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/buy.wav"});  // played before the charge
        EXPECT_EQ(profile()->getFantuan(), 3);
        EXPECT_EQ(profile()->getHeartTime(), 0);
        EXPECT_EQ(profile()->getDiamond(), 100);
        EXPECT_EQ(profile()->getCoin(), 1000);
        auto* tip = dynamic_cast<CTipShopDialog*>(scene_->getChildByTag(UI_POPUP_TIP_SHOP));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getShopTab(), tab);
        // A successful purchase is gone after 13 frames, so 20 frames are enough to tell that this
        // popup is not closing.
        frames(20);
        EXPECT_EQ(countOf<CBuyFan>(scene_), 1);
        // Removes the popup left open and its dialog, or the next case would count two.
        scene_->removeAllChildren();
    }
}

TEST_F(StaminaPopupTest, CloseButtonCloses) {
    CBuyFan* buy = openBuy();
    buy->touchBuy(button(buy, CFanDialog::kCloseTag), Widget::TouchEventType::ENDED);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key.wav"});
    frames(13);
    EXPECT_EQ(countOf<CBuyFan>(scene_), 0);
    EXPECT_EQ(profile()->getHeartTime(), 0);
}

TEST_F(StaminaPopupTest, PopupsSwallowTouchesUnderThem) {
    // The button fills the 1280 x 720 screen and is added first, so it lies under the popup and
    // would get the touch if the popup let it through.
    int pressed = 0;
    auto* under = engine::ui::Button::create();
    under->setScale9Enabled(true);
    under->setContentSize(engine::Size(1280.f, 720.f));
    under->setPosition(640.f, 360.f);
    under->addTouchEventListener(
        [&](engine::Ref*, Widget::TouchEventType t) { pressed += t == Widget::TouchEventType::ENDED; });
    scene_->addChild(under);
    scene_->addChild(CWaitFanWidget::create());
    engine::Director::getInstance()->queueTouchBegan(1, engine::Vec2(100.f, 100.f));
    engine::Director::getInstance()->queueTouchEnded(1, engine::Vec2(100.f, 100.f));
    frames(1);
    EXPECT_EQ(pressed, 0);
}

TEST_F(StaminaPopupTest, WaitPopupCountsDownFromTheCountersLastTick) {
    CFantuanLayout::sCilcle_STime = 1000;
    // 655 seconds after the cycle start is one full cycle of 600 plus 55, so 600 - 55 = 545
    // seconds remain, shown as 09:05.
    CFantuanLayout::sCur_STime = 1000 + 600 + 55;
    CWaitFanWidget* wait = CWaitFanWidget::create();
    scene_->addChild(wait);
    EXPECT_EQ(wait->getTimeLabel()->getString(), "09:05");
    // It does not read the clock: without a counter's tick it stands still.
    engine::Clock::advance(5.0);
    frames(30);
    EXPECT_EQ(wait->getTimeLabel()->getString(), "09:05");
    // Stands in for a counter's tick: 60 seconds into the cycle leave 540, shown as 09:00 once the
    // popup has refreshed.
    CFantuanLayout::sCur_STime += 5;
    frames(13);
    EXPECT_EQ(wait->getTimeLabel()->getString(), "09:00");
}

TEST_F(StaminaPopupTest, RecoverNowOpensThePurchaseAndCloses) {
    CWaitFanWidget* wait = CWaitFanWidget::create();
    scene_->addChild(wait);
    wait->touchBt(button(wait, CFanDialog::kActionTag), Widget::TouchEventType::ENDED);
    // The purchase popup is there at once, while the wait popup still needs its closing frames, so
    // the two overlap for a moment.
    EXPECT_EQ(countOf<CBuyFan>(scene_), 1);
    frames(13);
    EXPECT_EQ(countOf<CWaitFanWidget>(scene_), 0);
    EXPECT_EQ(countOf<CBuyFan>(scene_), 1);

    // Closing with the other button must not open a purchase: the count stays at the one from the
    // first half.
    CWaitFanWidget* again = CWaitFanWidget::create();
    scene_->addChild(again);
    again->touchBt(button(again, CFanDialog::kCloseTag), Widget::TouchEventType::ENDED);
    frames(13);
    EXPECT_EQ(countOf<CWaitFanWidget>(scene_), 0);
    EXPECT_EQ(countOf<CBuyFan>(scene_), 1);
}

}  // namespace
