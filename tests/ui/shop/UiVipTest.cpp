// The VIP popup: the VIP kinds bought with enough and too few coins or
// diamonds, active and expired by the clock, and the monthly card's
// purchase, daily claims and VIP bonus.
#include <algorithm>

#include "ui/UiScreenSupport.h"
#include "kit/CGotTipWidget.h"
#include "kit/CTxtTipWidget.h"
#include "data/AHashConfigManager.h"
#include "data/Util.h"
#include "engine/draw/Label.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "ui/shop/CUiVip.h"

using namespace uitest;
using engine::ui::Widget;

namespace {

constexpr int kDay = 86400;

// The tests overwrite prices, gifts and bonuses in the config tables, which belong to the shared
// DataManager and outlive a single test. The fixture therefore copies them after the base set-up
// and puts them back before the base tear-down, so that no test sees another's values.
class UiVipTest : public ScreenEnv {
protected:
    void SetUp() override {
        ScreenEnv::SetUp();
        savedVip_ = tuning()->vipInfos;
        savedCard_ = tuning()->yueKaInfo;
    }
    void TearDown() override {
        tuning()->vipInfos = savedVip_;
        tuning()->yueKaInfo = savedCard_;
        ScreenEnv::TearDown();
    }
    static AHashConfigManager* tuning() { return DataManager::getInstance()->getAHashConfigManager(); }
    CUiVip* open() {
        CUiManage::getInstance()->show(UI_POPUP_VIP);
        return dynamic_cast<CUiVip*>(scene_->getChildByTag(UI_POPUP_VIP));
    }
    // Compares whole texts, not parts of them: "1/30" is not found in a label reading "11/30".
    static bool shows(engine::Node* node, const std::string& text) {
        const auto texts = textsUnder(node);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Looks only at the direct children of the page's content and gives null when the tag is
    // absent, which the purchase test uses to check that the buy button has gone. Look the button
    // up again after a purchase, since the content changes.
    static engine::ui::Button* button(CUiVip* vip, int page, int tag) {
        return dynamic_cast<engine::ui::Button*>(vip->getContent(page)->getChildByTag(tag));
    }
    static void press(CUiVip* vip, engine::ui::Button* b) { vip->touchBt(b, Widget::TouchEventType::ENDED); }

    std::vector<VipInfo> savedVip_;
    YueKaInfo savedCard_;
};

TEST_F(UiVipTest, NeverBoughtShowsTheOfferAndEveryPrivilegeLine) {
    CUiVip* vip = open();
    ASSERT_NE(vip, nullptr);
    EXPECT_FLOAT_EQ(vip->getScale(), 0.5f) << "grows in";
    engine::Node* content = vip->getContent(0);
    EXPECT_TRUE(shows(content, "很遗憾！您还不是我们的VIP客户!"));
    EXPECT_TRUE(shows(content, "购买VIP可获得更多的特权哟！"));
    engine::ui::Button* buy = button(vip, 0, CUiVip::kVipButtonTag);
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(shows(buy, "购买VIP"));
    // The last digit of a price picks the currency and the rest is the amount, so the button shows
    // the price divided by 10.
    EXPECT_TRUE(shows(buy, std::to_string(tuning()->vipInfos[0].price / 10)));
    EXPECT_TRUE(shows(vip->getContent(1), "很遗憾！您还不是我们的超级VIP客户!"));
    // The sample VIP lines, numbered, 42 apart.
    const auto& lines = tuning()->vipInfos[0].lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(shows(vip->getPage(0), "1." + lines[0]));
    EXPECT_TRUE(shows(vip->getPage(0), std::to_string(lines.size()) + "." + lines.back()));
    EXPECT_TRUE(vip->getPage(0)->isVisible());
    EXPECT_FALSE(vip->getPage(2)->isVisible());
}

TEST_F(UiVipTest, PriceDigitsAndShortBalances) {
    // The amount is price / 10 and the currency is price % 10: 3002 is 300 coins, 301 is 30
    // diamonds, and 103 is granted with only 5 of each because digit 3 charges nothing. The paid
    // cases sit at the boundary, with a balance that is short and one that is exactly enough.
    struct Case {
        int price, coins, diamonds;
        bool granted;
        int coinsAfter, diamondsAfter;
    };
    const Case cases[] = {
        {3002, 250, 100, false, 250, 100},                                      // 300 coins: short, silent
        {3002, 300, 100, true, 0, 100},      {301, 1000, 29, false, 1000, 29},  // 30 diamonds
        {301, 1000, 30, true, 1000, 0},      {103, 5, 5, true, 5, 5},           // digit 3: no charge
        {1005, 1000, 100, false, 1000, 100},                                    // any other digit: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        resetProfile();
        tuning()->vipInfos[0].price = c.price;
        // The sample gift of 10000 coins would otherwise hide what the price took from the coins.
        tuning()->vipInfos[0].gifts.clear();  // the charge alone
        profile()->setCoin(c.coins, false);
        profile()->setDiamond(c.diamonds, false);
        const int bits = profile()->getVip();
        MessageCounter refresh(WIDGET_MSG_START_REFRESH);
        CUiVip* vip = open();
        press(vip, button(vip, 0, CUiVip::kVipButtonTag));
        EXPECT_EQ(profile()->getCoin(), c.coinsAfter);
        EXPECT_EQ(profile()->getDiamond(), c.diamondsAfter);
        // Bit 0 of the VIP value stands for the first VIP kind. A refused purchase must leave it
        // as it was before the press.
        EXPECT_EQ((profile()->getVip() & 1) != 0, c.granted || (bits & 1));
        EXPECT_EQ(refresh.count, c.granted ? 1 : 0);
        EXPECT_EQ(topOf<CTxtTipWidget>(scene_) != nullptr, c.granted);
        // Clears this case's tip and popup, so that topOf in the next case cannot find an old one.
        scene_->removeAllChildren();
    }
}

// The buy button's price row: the currency picture, then the amount beside it, not over it.
TEST_F(UiVipTest, ThePriceAmountStandsBesideItsCurrencyPicture) {
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        CUiVip* vip = open();
        engine::ui::Button* buy = button(vip, page, page == 0 ? CUiVip::kVipButtonTag : CUiVip::kSuperVipButtonTag);
        ASSERT_NE(buy, nullptr);
        const engine::Node* picture = nullptr;
        const engine::Label* amount = nullptr;
        for (engine::Node* child : buy->getChildren()) {
            if (dynamic_cast<engine::Sprite*>(child)) picture = child;
            // The button holds two kinds of label; the caption contains "VIP", so the label
            // without it is the amount.
            if (auto* label = dynamic_cast<engine::Label*>(child);
                label && label->getString().find("VIP") == std::string::npos)
                amount = label;
        }
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(amount, nullptr);
        // A picture of no width would let the comparison below pass even if nothing were drawn.
        ASSERT_GT(picture->getContentSize().width, 0.f);
        EXPECT_GE(amount->getBoundingBox().getMinX(), picture->getBoundingBox().getMaxX());
        EXPECT_LE(amount->getBoundingBox().getMaxX(), buy->getContentSize().width);
        EXPECT_GE(picture->getBoundingBox().getMinX(), 0.f);
        scene_->removeAllChildren();
    }
}

TEST_F(UiVipTest, PurchaseGrantsGiftAndShowsActiveUntilThirtyDaysPass) {
    CUiVip* vip = open();
    const int coins = profile()->getCoin();
    press(vip, button(vip, 0, CUiVip::kVipButtonTag));
    // The sample price is 30 diamonds, taken from the 100 at the start.
    EXPECT_EQ(profile()->getDiamond(), 70);
    EXPECT_EQ(profile()->getCoin(), coins + 10000) << "the sample gift: 10000 coins";
    EXPECT_EQ(profile()->getVipCount(1), 30);
    EXPECT_TRUE(shows(topOf<CTxtTipWidget>(scene_), "恭喜您成为我们的VIP客户！"));
    EXPECT_EQ(countOf<CGotTipWidget>(scene_), 1);
    EXPECT_TRUE(shows(vip->getContent(0), "你是我们的VIP客户!"));
    EXPECT_TRUE(shows(vip->getContent(0), "感谢您的支持！"));
    EXPECT_EQ(button(vip, 0, CUiVip::kVipButtonTag), nullptr);

    // Reopened: the first privilege line goes and the rest are 50 apart.
    scene_->removeAllChildren();
    vip = open();
    const auto& lines = tuning()->vipInfos[0].lines;
    // Numbering starts again at 1 after the first line is dropped, so lines[1] now carries the
    // number that lines[0] had. This needs at least two sample lines.
    EXPECT_TRUE(shows(vip->getPage(0), "1." + lines[1]));
    EXPECT_FALSE(shows(vip->getPage(0), "1." + lines[0]));

    // Active up to 2591999 s after the purchase day's midnight, whatever the days left.
    const int start = profile()->getVipTime(1);
    // The limit is inclusive: 2591999 is 30 x 86400 - 1, so the last second of the thirtieth day
    // is still active and the next one is not.
    engine::Clock::set(start + CUiVip::kVipSeconds);
    EXPECT_TRUE(CUiVip::isVipActive(1));
    engine::Clock::set(start + CUiVip::kVipSeconds + 1.0);
    EXPECT_FALSE(CUiVip::isVipActive(1));
    scene_->removeAllChildren();
    vip = open();
    EXPECT_TRUE(shows(vip->getContent(0), "很遗憾！您还不是我们的VIP客户!"));
    // Bought again: 30 days from today, and the gift again.
    const int coinsBefore = profile()->getCoin();
    press(vip, button(vip, 0, CUiVip::kVipButtonTag));
    EXPECT_GT(profile()->getVipTime(1), start);
    EXPECT_EQ(profile()->getVipCount(1), 30);
    EXPECT_EQ(profile()->getCoin(), coinsBefore + 10000);
}

TEST_F(UiVipTest, CardPurchaseThenOneClaimADay) {
    // The sample card: 25 diamonds, 30 claims of 10 diamonds.
    const YueKaInfo& card = tuning()->yueKaInfo;
    // The counts below, such as 29 and "1/30", hold only for a card of 30 claims.
    ASSERT_EQ(card.claims, 30);
    CUiVip* vip = open();
    EXPECT_TRUE(shows(vip->getContent(2), "购买月卡优惠多多！"));
    press(vip, button(vip, 2, CUiVip::kCardButtonTag));
    EXPECT_EQ(profile()->getYueKaCount(), 29);
    EXPECT_EQ(profile()->getDiamond(), 100 - 25 + 10) << "the purchase takes its first claim";
    EXPECT_EQ(countOf<CGotTipWidget>(scene_), 1);
    engine::Node* content = vip->getContent(2);
    EXPECT_TRUE(shows(content, "月卡剩余领取次数还剩29天。"));
    EXPECT_TRUE(shows(content, "今日月卡已领取!"));
    // The claim button has the same tag as the purchase button it replaces, so it has to be looked
    // up anew. After today's claim it stays in the content, hidden and disabled, showing the
    // claims used: 30 - 29 = 1.
    engine::ui::Button* claim = button(vip, 2, CUiVip::kCardButtonTag);
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->isVisible());
    EXPECT_FALSE(claim->isEnabled());
    EXPECT_TRUE(shows(claim, "1/30"));

    // Refused until more than 86399 s have passed.
    engine::Clock::advance(kDay - 1);
    // Called directly, as the button is hidden. The popup count below is 2 because the one from
    // the purchase is still on the scene.
    vip->touchYueCb();
    EXPECT_EQ(profile()->getYueKaCount(), 29);
    EXPECT_EQ(countOf<CGotTipWidget>(scene_), 2) << "the come-back-tomorrow note";
    // Now 86400 s have passed since the claim, the first whole second beyond the limit of 86399.
    engine::Clock::advance(1);
    vip->updateYueKaView(vip->getContent(2));
    claim = button(vip, 2, CUiVip::kCardButtonTag);
    EXPECT_TRUE(claim->isVisible());
    press(vip, claim);
    EXPECT_EQ(profile()->getYueKaCount(), 28);
    // 85 after the purchase plus 10 for this claim.
    EXPECT_EQ(profile()->getDiamond(), 95);

    // The last claim brings the purchase offer back.
    profile()->setYueKaCount(1, false);
    engine::Clock::advance(kDay);
    vip->touchYueCb();
    EXPECT_EQ(profile()->getYueKaCount(), 0);
    EXPECT_TRUE(shows(vip->getContent(2), "购买月卡优惠多多！"));
}

TEST_F(UiVipTest, CardClaimBonusAndAwardKinds) {
    tuning()->vipInfos[0].cardBonus = 10;
    tuning()->vipInfos[1].cardBonus = 20;
    // vipBits has one bit for each VIP kind, 1 for the first and 3 for both. The bonuses add up
    // before they apply: 10 % + 20 % of 100 gives 130. For 15 with 10 %, the 1.5 extra is cut to
    // 1, giving 16.
    struct Case {
        int award, amount, vipBits;
        int coins, diamonds, tool;  // gains
    };
    const Case cases[] = {
        {112, 100, 0, 0, 100, 0}, {112, 100, 3, 0, 130, 0},  // both bonuses
        {112, 15, 1, 0, 16, 0},                              // 15 x 10 % truncated
        {212, 100, 0, 100, 0, 0}, {100213, 4, 0, 0, 0, 4},   // game tool 1002
        {100310, 4, 0, 0, 0, 0},                             // any other kind: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.award);
        resetProfile();
        if (c.vipBits) profile()->setVip(c.vipBits, false);
        tuning()->yueKaInfo.award = c.award;
        tuning()->yueKaInfo.amount = c.amount;
        // Sets up a running card without buying one, since a purchase would cost diamonds and take
        // a claim of its own.
        profile()->setYueKaCount(5, false);
        engine::Clock::advance(kDay);
        // Balances are read before the claim and compared as differences, so the cases do not
        // depend on what the fresh profile holds.
        const int coins = profile()->getCoin(), diamonds = profile()->getDiamond();
        const int tools = profile()->getPropNumber(1002);
        CUiVip* vip = open();
        vip->gotYueKa();
        EXPECT_EQ(profile()->getCoin() - coins, c.coins);
        EXPECT_EQ(profile()->getDiamond() - diamonds, c.diamonds);
        EXPECT_EQ(profile()->getPropNumber(1002) - tools, c.tool);
        // A claim is used up in every case, even for the award kind that gives nothing.
        EXPECT_EQ(profile()->getYueKaCount(), 4);
        scene_->removeAllChildren();
    }
}

TEST_F(UiVipTest, TabsSwitchPages) {
    CUiVip* vip = open();
    // The result is dropped on purpose: sounds made while opening must not count in the checks
    // below.
    sounds();
    engine::ui::CheckBox* first = vip->getTab(0);
    // A check box flips itself before it reports the event, so a tap on the current tab arrives
    // already unselected. The handler has to select it again, or no tab would be marked; it does
    // so without a sound.
    first->setSelected(false);  // the engine's toggle
    vip->checkTouch(first, engine::ui::CheckBox::EventType::UNSELECTED);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(sounds().empty());

    engine::ui::CheckBox* card = vip->getTab(2);
    card->setSelected(true);
    vip->checkTouch(card, engine::ui::CheckBox::EventType::SELECTED);
    // The handler clears the previous tab itself; the boxes do not exclude one another.
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(vip->getPage(0)->isVisible());
    EXPECT_TRUE(vip->getPage(2)->isVisible());
    EXPECT_EQ(vip->getSelectedTab(), card);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key.wav"});
}

TEST_F(UiVipTest, CloseGoesAfterAFifthOfASecond) {
    CUiVip* vip = open();
    // The close button has no getter; it is found by its tag as a sibling of the tabs.
    vip->touchBt(vip->getTab(0)->getParent()->getChildByTag(CUiVip::kCloseTag), Widget::TouchEventType::ENDED);
    frames(13);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_VIP), nullptr);
}

}  // namespace
