// The pre-run prop rows: owned counts, buying a prop, and the lucky-draw row
// charged by the day's draw price list.
#include "ui/UiScreenSupport.h"
#include "kit/CTxtTipWidget.h"
#include "data/AHashConfigManager.h"
#include "data/PropConfigManager.h"
#include "engine/draw/Sprite.h"
#include "ui/menu/CNumGoldNode.h"
#include "ui/menu/CStartGoldNode.h"
#include "ui/menu/CTipShopDialog.h"

using namespace uitest;
using engine::ui::Widget;

namespace {

constexpr int kAttack = 1001;  // 500 coins in the sample table

// Buys through real rows against the shared profile. Each test starts with no draws today and no
// attack props; the price list sits in the DataManager singleton and is saved and put back around
// each test.
class PropRowTest : public ScreenEnv {
protected:
    void SetUp() override {
        ScreenEnv::SetUp();
        savedPrices_ = prices();
        setDrawsToday(0);
        setOwned(kAttack, 0);
    }
    // Tests overwrite or clear the price list in place, so it is restored here or the changed
    // prices could reach the next test.
    void TearDown() override {
        prices() = savedPrices_;
        ScreenEnv::TearDown();
    }
    // Returns a reference to the live list, so an assignment through it changes the prices the
    // rows read.
    static std::vector<int>& prices() { return DataManager::getInstance()->getAHashConfigManager()->drawPrices; }
    // The profile offers an addition here, so the difference is added: going from 0 to 7 adds 7,
    // going from 3 to 0 adds -3.
    static void setDrawsToday(int n) { profile()->addRandNum(n - profile()->getRandNum(), false); }
    // Lowers the count by using up one prop at a time and raises it with a single addition. The
    // loop also ends when useGameTool returns something other than 0, so a refused use cannot keep
    // it running forever.
    static void setOwned(int prop, int n) {
        while (profile()->getPropNumber(prop) > n && profile()->useGameTool(prop, false) == 0) {}
        if (n > profile()->getPropNumber(prop)) profile()->addGameTool(prop, n - profile()->getPropNumber(prop), false);
    }

    CStartGoldNode* row(int code) {
        _prop* prop = DataManager::getInstance()->getPropConfigManager()->getPropInfo(code);
        CStartGoldNode* node = CStartGoldNode::create(prop, 2, engine::Size(588.f, 95.f));
        scene_->addChild(node);
        return node;
    }
    // A missing label yields "?", which no test expects, so it shows up as a failed comparison and
    // not as a null access.
    static std::string countShown(CStartGoldNode* node) {
        auto* label = dynamic_cast<engine::Label*>(node->getCountPlate()->getChildByTag(CStartGoldNode::kCountTag));
        return label ? label->getString() : "?";
    }
    // The amount lies two levels down, as a label inside the price node; if either is missing the
    // result is "?".
    static std::string priceShown(CStartGoldNode* node) {
        engine::Node* price = node->getChildByTag(CStartGoldNode::kPriceTag);
        auto* label = price ? dynamic_cast<engine::Label*>(price->getChildByTag(CNumGoldNode::kAmountTag)) : nullptr;
        return label ? label->getString() : "?";
    }
    // Returns the frame name of the first sprite among the price node's children, which tells
    // coins from diamonds. The row must have a price node.
    static std::string pricePicture(CStartGoldNode* node) {
        engine::Node* price = node->getChildByTag(CStartGoldNode::kPriceTag);
        for (engine::Node* child : price->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) return sprite->getFrameName();
        return "";
    }
    static void buy(CStartGoldNode* node) { node->touchBuy(nullptr, Widget::TouchEventType::ENDED); }
    // Gives 0 when no shortage dialog is open. The tests expect tab 2 when coins are short and tab
    // 1 when diamonds are.
    int shortageTab() const {
        auto* tip = dynamic_cast<CTipShopDialog*>(scene_->getChildByTag(UI_POPUP_TIP_SHOP));
        return tip ? tip->getShopTab() : 0;
    }

    std::vector<int> savedPrices_;
};

TEST_F(PropRowTest, OwnedCountPlate) {
    // A null text means the plate is hidden, as with 0 owned. The number is capped at 999, so 1000
    // and 4321 both read 999 while the profile keeps the real count.
    const std::pair<int, const char*> cases[] = {{0, nullptr}, {1, "1"}, {999, "999"}, {1000, "999"}, {4321, "999"}};
    for (const auto& [owned, text] : cases) {
        setOwned(kAttack, owned);
        CStartGoldNode* node = row(kAttack);
        EXPECT_EQ(node->getCountPlate()->isVisible(), text != nullptr) << owned;
        if (text) {
            EXPECT_EQ(countShown(node), text) << owned;
        }
        node->removeFromParent();
    }
}

TEST_F(PropRowTest, BuyingAPropChargesAddsAndToasts) {
    CStartGoldNode* node = row(kAttack);
    EXPECT_EQ(priceShown(node), "500");
    EXPECT_EQ(pricePicture(node), "jinbi_01.png");
    // The press alone must not charge; buying waits for ENDED, so the 1000 coins are still there.
    node->touchBuy(nullptr, Widget::TouchEventType::BEGAN);
    EXPECT_EQ(profile()->getCoin(), 1000) << "acts on release only";
    buy(node);
    EXPECT_EQ(profile()->getCoin(), 500);
    EXPECT_EQ(profile()->getPropNumber(kAttack), 1);
    EXPECT_TRUE(node->getCountPlate()->isVisible());
    EXPECT_EQ(countShown(node), "1");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/buy.wav"});
    CTxtTipWidget* toast = topOf<CTxtTipWidget>(scene_);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(textsUnder(toast), std::vector<std::string>{"恭喜您获得：攻击"});
}

TEST_F(PropRowTest, TooFewCoinsOpensTheCoinShortage) {
    // One coin below the price of 500, the nearest amount that must be refused. Nothing is charged
    // or added, and the shortage dialog comes in place of the toast.
    profile()->setCoin(499, false);
    CStartGoldNode* node = row(kAttack);
    buy(node);
    EXPECT_EQ(profile()->getCoin(), 499);
    EXPECT_EQ(profile()->getPropNumber(kAttack), 0);
    EXPECT_EQ(shortageTab(), 2);
    EXPECT_EQ(topOf<CTxtTipWidget>(scene_), nullptr);
}

TEST_F(PropRowTest, DrawPricesFollowTheDaysDraws) {
    // In these entries the amount is the number without its last digit: 2 gives 0, 201 gives 20
    // and 501 gives 50.
    prices() = {2, 201, 501};  // free, 20 diamonds, 50 diamonds
    CStartGoldNode* draw = row(CStartGoldNode::kLuckyDraw);
    EXPECT_EQ(priceShown(draw), "0");
    EXPECT_EQ(pricePicture(draw), "jinbi_01.png");
    struct Step {
        int coins, diamonds, draws;
        const char* label;
    };
    // The draws already made today pick the entry. The first draw is free and leaves 100 diamonds,
    // the second costs 20 and leaves 80, the third costs 50 and leaves 30. The label shows the
    // price of the next draw and stays at 50 once the list has run out.
    const Step steps[] = {{1000, 100, 1, "20"}, {1000, 80, 2, "50"}, {1000, 30, 3, "50"}};
    for (const Step& s : steps) {
        buy(draw);
        scene_->removeChildByTag(UI_POPUP_AWARD_EGG);  // the egg popup done with
        EXPECT_EQ(profile()->getCoin(), s.coins) << s.draws;
        EXPECT_EQ(profile()->getDiamond(), s.diamonds) << s.draws;
        EXPECT_EQ(profile()->getRandNum(), s.draws);
        EXPECT_EQ(priceShown(draw), s.label);
    }
    // The picture was chosen when the row was built.
    EXPECT_EQ(pricePicture(draw), "jinbi_01.png");
    EXPECT_EQ(opened(110), 3);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/buy.wav", "sound/buy.wav", "sound/buy.wav"}));

    // The fourth costs 50 again, which 30 diamonds cannot pay.
    buy(draw);
    // A refused draw must not count as one of the day's draws, or it would move the price along
    // without a purchase.
    EXPECT_EQ(profile()->getRandNum(), 3);
    EXPECT_EQ(profile()->getDiamond(), 30);
    EXPECT_EQ(shortageTab(), 1);
    EXPECT_EQ(opened(110), 3);
}

TEST_F(PropRowTest, DrawRowBuiltLaterStartsFromTheDaysPrice) {
    prices() = {2, 201, 501};
    // Seven draws lie past the end of a list of three, so the last entry applies. The row is built
    // at that price and so gets the diamond picture, where a row built before the first draw keeps
    // the coin.
    setDrawsToday(7);
    CStartGoldNode* draw = row(CStartGoldNode::kLuckyDraw);
    EXPECT_EQ(priceShown(draw), "50");
    EXPECT_EQ(pricePicture(draw), "zuanshi_01.png");
}

TEST_F(PropRowTest, EmptyDrawListSellsNothing) {
    // With no entries there is no price to look up. The row can still be built, buying neither
    // charges nor counts a draw, and building and buying together leave a single log entry.
    prices().clear();
    CStartGoldNode* draw = row(CStartGoldNode::kLuckyDraw);
    buy(draw);
    EXPECT_EQ(profile()->getRandNum(), 0);
    EXPECT_EQ(profile()->getCoin(), 1000);
    EXPECT_EQ(logsContaining("draw price list is empty"), 1);
}

}  // namespace
