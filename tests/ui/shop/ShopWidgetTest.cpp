// The shop: its start tab, the tabs, the diamond-for-coin exchange, diamond
// packs with the first-purchase skill, the goods cells, the pay-pack offer
// after opening and the close.
#include <algorithm>

#include "ui/UiScreenSupport.h"
#include "kit/CGotTipWidget.h"
#include "kit/CTxtTipWidget.h"
#include "data/PackPayConfigManager.h"
#include "data/ShopConfigManager.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "ui/shop/CShopWidget.h"

using namespace uitest;
using engine::ui::CheckBox;
using engine::ui::Widget;

namespace {

// Opens the shop through CUiManage, as the game's popups are opened, and then works its tabs and
// buttons by calling the handlers directly. Pages, tabs, cells and buttons are all found by tag.
class ShopWidgetTest : public ScreenEnv {
protected:
    // The start tab travels as a pointer and may be null, which opens the coin page. Gives null if
    // no shop is in the scene under its tag.
    CShopWidget* openShop(const int* tab) {
        CUiManage::getInstance()->show(UI_POPUP_SHOP, UI_OPERATOR_SHOW, tab);
        return dynamic_cast<CShopWidget*>(scene_->getChildByTag(UI_POPUP_SHOP));
    }
    static CheckBox* tab(CShopWidget* shop, int tag) {
        return dynamic_cast<CheckBox*>(shop->getPanel()->getChildByTag(tag));
    }
    static bool pageShown(CShopWidget* shop, int tag) { return shop->getPanel()->getChildByTag(tag)->isVisible(); }
    // What a finger does to a tab: the engine toggles it, then calls the handler.
    static void touchTab(CShopWidget* shop, int tag) {
        CheckBox* box = tab(shop, tag);
        // Touching the tab that is already chosen therefore deselects it and sends UNSELECTED; the
        // handler has to select it again.
        box->setSelected(!box->isSelected());
        shop->checkTouch(box, box->isSelected() ? CheckBox::EventType::SELECTED : CheckBox::EventType::UNSELECTED);
    }
    // Presses the buy button of shop row `id`.
    static void buyRow(CShopWidget* shop, int id) {
        // The button's tag is the row id and the two lists share one id range, so both are
        // searched.
        for (engine::ui::ListView* list : {shop->getCoinList(), shop->getDiamondList()})
            for (Widget* cell : list->getItems())
                if (auto* button = dynamic_cast<engine::ui::Button*>(cell->getChildByTag(id))) {
                    shop->touchBuy(button, Widget::TouchEventType::ENDED);
                    // Leaves at once because the purchase may take the banners out of the lists,
                    // which would upset the loops still running over their items.
                    return;
                }
        // Marks the test as failed without stopping it, so a wrong id does not pass as a purchase
        // that changed nothing.
        ADD_FAILURE() << "no buy button for row " << id;
    }
    // A banner counts only as the first item; an empty list has none.
    static bool hasBanner(engine::ui::ListView* list) {
        const auto& items = list->getItems();
        return !items.empty() && items.front()->getTag() == CShopWidget::kBannerTag;
    }
    static void ownFirstPurchaseSkill() {
        if (!profile()->getSkills().count(CShopWidget::kFirstPurchaseSkill))
            profile()->unlockSkill(CShopWidget::kFirstPurchaseSkill, true, false);
    }
};

TEST_F(ShopWidgetTest, StartTabTable) {
    // Named variables are needed because the shop takes the address of the tab number.
    const int one = 1, two = 2, four = 4, zero = 0;
    const std::pair<const int*, bool> cases[] = {
        {&one, true}, {&two, false}, {&four, false}, {&zero, false}, {nullptr, false}};
    for (const auto& [param, diamonds] : cases) {
        // -1 stands for the null pointer in the trace.
        SCOPED_TRACE(param ? *param : -1);
        CShopWidget* shop = openShop(param);
        ASSERT_NE(shop, nullptr);
        EXPECT_FLOAT_EQ(shop->getScale(), 1.f) << "full size";
        EXPECT_EQ(pageShown(shop, CShopWidget::kDiamondPageTag), diamonds);
        EXPECT_EQ(pageShown(shop, CShopWidget::kCoinPageTag), !diamonds);
        EXPECT_EQ(tab(shop, CShopWidget::kDiamondTabTag)->isSelected(), diamonds);
        EXPECT_EQ(tab(shop, CShopWidget::kCoinTabTag)->isSelected(), !diamonds);
        // Starting on the diamond tab plays the tab sound, while starting on the coin tab is
        // silent.
        EXPECT_EQ(sounds(), diamonds ? std::vector<std::string>{"sound/key.wav"} : std::vector<std::string>{});
        shop->removeFromParent();
    }
}

TEST_F(ShopWidgetTest, TabsSwitchPagesAndTheChosenTabStaysChosen) {
    CShopWidget* shop = openShop(nullptr);
    // The coin tab is already chosen, so the toggle switches it off first. It must end up selected
    // again, with its page unchanged and no sound.
    touchTab(shop, CShopWidget::kCoinTabTag);
    EXPECT_TRUE(tab(shop, CShopWidget::kCoinTabTag)->isSelected());
    EXPECT_TRUE(pageShown(shop, CShopWidget::kCoinPageTag));
    EXPECT_TRUE(sounds().empty());

    touchTab(shop, CShopWidget::kDiamondTabTag);
    EXPECT_FALSE(tab(shop, CShopWidget::kCoinTabTag)->isSelected());
    EXPECT_TRUE(pageShown(shop, CShopWidget::kDiamondPageTag));
    EXPECT_FALSE(pageShown(shop, CShopWidget::kCoinPageTag));
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key.wav"});
}

TEST_F(ShopWidgetTest, DiamondExchangeWithEnoughAndTooFewDiamonds) {
    // Row 1: 20 diamonds for 2000 coins.
    const _shopConfigInfo* row = DataManager::getInstance()->getShopConfigManager()->getShopConfigInfo(1);
    // The amounts below rest on this row, so a changed table stops the test here with a clear
    // cause. The null check comes first and keeps the fields from being read through a null
    // pointer.
    ASSERT_TRUE(row && row->Type == 1 && row->Cost == 20 && row->Get == 2000);
    // One diamond short of the price: nothing is charged, a toast appears and the shop moves to
    // the diamond page.
    profile()->setDiamond(19, false);
    CShopWidget* shop = openShop(nullptr);
    buyRow(shop, 1);
    EXPECT_EQ(profile()->getDiamond(), 19);
    EXPECT_EQ(profile()->getCoin(), 1000);
    CTxtTipWidget* toast = topOf<CTxtTipWidget>(scene_);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(textsUnder(toast), std::vector<std::string>{"亲，钻石不足啦！"});
    EXPECT_TRUE(pageShown(shop, CShopWidget::kDiamondPageTag));
    EXPECT_EQ(shop->getSelectedTab(), tab(shop, CShopWidget::kDiamondTabTag));

    // Exactly the price is enough and leaves zero. The coins go from 1000 to 3000, and the
    // lifetime total grows by the same 2000.
    profile()->setDiamond(20, false);
    const int lifetime = profile()->getAccumCoin();
    buyRow(shop, 1);
    EXPECT_EQ(profile()->getDiamond(), 0);
    EXPECT_EQ(profile()->getCoin(), 3000);
    EXPECT_EQ(profile()->getAccumCoin(), lifetime + 2000);
    EXPECT_EQ(profile()->getShouChongCount(), 0) << "coin purchases never touch the first-purchase count";
}

TEST_F(ShopWidgetTest, FirstPackGrantsTheSkillOnce) {
    // The grant depends on the skill being absent, so this is checked before the purchase count is
    // set to zero.
    ASSERT_EQ(profile()->getSkills().count(CShopWidget::kFirstPurchaseSkill), 0u);
    profile()->setShouChongCount(0, false);
    // Has to exist before the purchase, since it counts the messages sent from then on.
    MessageCounter granted(WIDGET_MSG_SKILL_GRANTED);
    CShopWidget* shop = openShop(nullptr);
    EXPECT_TRUE(hasBanner(shop->getCoinList()));
    EXPECT_TRUE(hasBanner(shop->getDiamondList()));
    EXPECT_EQ(textsUnder(shop->getCoinList()->getItems().front()).front(), "购买任意钻石");
    EXPECT_EQ(textsUnder(shop->getDiamondList()->getItems().front()).front(), "购买任意金币");

    buyRow(shop, 3);  // 60 diamonds
    // The 100 diamonds at the start plus the 60 of the pack.
    EXPECT_EQ(profile()->getDiamond(), 160);
    EXPECT_EQ(profile()->getShouChongCount(), 1);
    EXPECT_EQ(profile()->getSkills().count(CShopWidget::kFirstPurchaseSkill), 1u);
    EXPECT_EQ(granted.count, 1);
    EXPECT_EQ(countOf<CGotTipWidget>(scene_), 1);
    // The banners leave the open shop at once, without it being opened again.
    EXPECT_FALSE(hasBanner(shop->getCoinList()));
    EXPECT_FALSE(hasBanner(shop->getDiamondList()));

    buyRow(shop, 4);  // 330 more, and nothing else
    EXPECT_EQ(profile()->getDiamond(), 490);
    EXPECT_EQ(granted.count, 1);
    // Still the tip from the first pack; a second grant would make it two.
    EXPECT_EQ(countOf<CGotTipWidget>(scene_), 1);
}

TEST_F(ShopWidgetTest, FirstPackWithTheSkillOwnedOnlyCounts) {
    // The purchase count is zero, as in the test before, so the owned skill alone keeps the
    // banners away. The pack still raises the count to 1, but sends no message and shows no tip.
    ownFirstPurchaseSkill();
    profile()->setShouChongCount(0, false);
    MessageCounter granted(WIDGET_MSG_SKILL_GRANTED);
    CShopWidget* shop = openShop(nullptr);
    EXPECT_FALSE(hasBanner(shop->getCoinList()));
    EXPECT_FALSE(hasBanner(shop->getDiamondList()));
    buyRow(shop, 3);
    EXPECT_EQ(profile()->getDiamond(), 160);
    EXPECT_EQ(profile()->getShouChongCount(), 1);
    EXPECT_EQ(granted.count, 0);
    EXPECT_EQ(countOf<CGotTipWidget>(scene_), 0);
}

TEST_F(ShopWidgetTest, GoodsInAscendingIdPerList) {
    CShopWidget* shop = openShop(nullptr);
    std::vector<int> coins, diamonds;
    // A cell is recognised by the row id on one of its children. The ids are collected in cell
    // order, so the comparison checks both the order and which list a row went to.
    for (Widget* cell : shop->getCoinList()->getItems())
        for (int id : {1, 2, 3, 4})
            if (cell->getChildByTag(id)) coins.push_back(id);
    for (Widget* cell : shop->getDiamondList()->getItems())
        for (int id : {1, 2, 3, 4})
            if (cell->getChildByTag(id)) diamonds.push_back(id);
    EXPECT_EQ(coins, (std::vector<int>{1, 2}));
    EXPECT_EQ(diamonds, (std::vector<int>{3, 4}));
}

TEST_F(ShopWidgetTest, DiscountBadge) {
    CShopWidget* shop = openShop(nullptr);
    // The badge shows the discount divided by ten with one decimal, so 85 becomes 8.5 and 50
    // becomes 5.0. Null means that no badge is expected, as at the full price of 100.
    const std::pair<int, const char*> cases[] = {{100, nullptr}, {99, "9.9折"}, {85, "8.5折"}, {50, "5.0折"}};
    for (const auto& [discount, text] : cases) {
        _shopConfigInfo row;
        row.ID = 7;
        row.Type = 2;
        row.Get = 10;
        row.LogoID = 1;
        row.Discount = discount;
        // The row is made up here and the cell is built straight from it, so the discounts do not
        // depend on the shop table.
        engine::ui::Layout* cell = shop->createWidthInfo(row);
        const auto texts = textsUnder(cell);
        // Looks for the discount sign in every text of the cell, so a badge with a wrong number is
        // reported apart from a missing one.
        const bool badge = std::any_of(texts.begin(), texts.end(),
                                       [](const std::string& t) { return t.find("折") != std::string::npos; });
        EXPECT_EQ(badge, text != nullptr) << discount;
        if (text) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << discount;
        }
    }
}

TEST_F(ShopWidgetTest, CloseSendsTheResumeAtOnceAndGoesLater) {
    MessageCounter resume(WIDGET_MSG_RELAY_RESUME);
    CShopWidget* shop = openShop(nullptr);
    shop->closeTouch(nullptr, Widget::TouchEventType::ENDED);
    // No frame has run yet, so the message comes from the handler itself and not from the end of
    // the closing.
    EXPECT_EQ(resume.count, 1);
    EXPECT_NE(scene_->getChildByTag(UI_POPUP_SHOP), nullptr);
    frames(13);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_SHOP), nullptr);
}

TEST_F(ShopWidgetTest, PayOfferFollowsOnlyWhilePacksRemain) {
    openShop(nullptr);
    // The offer is not there after 11 frames but is after 13, so it follows the opening with a
    // short delay.
    frames(11);
    EXPECT_EQ(opened(UI_POPUP_SHOW_PAY), 0);
    frames(2);
    EXPECT_EQ(opened(UI_POPUP_SHOW_PAY), 1);

    scene_->removeAllChildren();
    // Gives a purchase to every pack that has no entry yet, so that none remains to be offered.
    for (const auto& [id, pack] : DataManager::getInstance()->getPackPayConfigManager()->getPackInfo())
        if (!profile()->getPackPayInfo().count(id)) profile()->addPackPayTime(id, 1, false);
    openShop(nullptr);
    frames(20);
    // The counter keeps the earlier opening even though the scene was emptied, so 1 means that no
    // second offer came. The 20 frames run well past the point where the first one appeared.
    EXPECT_EQ(opened(UI_POPUP_SHOW_PAY), 1);
}

}  // namespace
