// The currency bar: counters 200 or 240 wide, the coin counter 30 left of
// the diamond counter, redrawn only on change at the half-second poll, and
// plus buttons into the shop.
#include <gtest/gtest.h>

#include <climits>

#include "kit/CCoinLayout.h"
#include "bus/CUiManage.h"
#include "app/ShellTestSupport.h"
#include "engine/draw/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/ScreenBox.h"
#include "ui/shop/CShopWidget.h"

namespace {

using namespace engine;

class CoinBarTest : public shelltest::ShellEnv {
protected:
    void SetUp() override {
        ShellEnv::SetUp();
        scene_ = runBareScene();
        // The plus buttons open the shop on the active scene, so the bare scene has to be
        // registered as that.
        CUiManage::getInstance()->setActiveScene(scene_);
    }
    void TearDown() override {
        // Cleared before the base class tears down, so the manager isn't left pointing at this
        // test's scene.
        CUiManage::getInstance()->setActiveScene(nullptr);
        ShellEnv::TearDown();
    }
    CCoinLayout* addBar() {
        CCoinLayout* bar = CCoinLayout::create(true);
        scene_->addChild(bar);
        return bar;
    }
    // Measures a number at full size in a label of its own, giving the tests a width that doesn't
    // depend on how the bar laid itself out.
    static float labelWidth(int value) {
        return Label::createWithTTF(std::to_string(value), "fonts/gamefont.ttf", 30)->getContentSize().width;
    }
    static std::string shown(ui::Layout* counter) {
        return static_cast<Label*>(counter->getChildByTag(CCoinLayout::TAG_VALUE))->getString();
    }
    Scene* scene_ = nullptr;
};

TEST_F(CoinBarTest, CountersAre200Or240WideWhateverTheNaturalWidthAbove200) {
    CCoinLayout* probe = addBar();
    ui::Layout* c = probe->getCoinCounter();
    // Everything in a counter except the number: 15 of spacing, the icon and the plus button.
    // Adding the label's width gives the natural width.
    const float parts = 15.f + c->getChildByTag(CCoinLayout::TAG_ICON)->getContentSize().width +
                        c->getChildByTag(CCoinLayout::TAG_PLUS)->getContentSize().width;
    ASSERT_GT(parts, 60.f) << "icon and plus are supplied";

    bool sawNarrow = false, sawWide = false, sawWideFar = false;
    // From one digit to the ten of INT_MAX, so that natural widths fall below 200, above it and
    // beyond 240.
    for (int value : {0, 7, 99, 12345, 999999, 1234567, 99999999, INT_MAX}) {
        profile()->setCoin(value, false);
        profile()->setDiamond(value, false);
        // A bar draws its counters when it is created, so a new one shows the value without
        // waiting for a poll.
        CCoinLayout* bar = addBar();
        const float natural = parts + labelWidth(value);
        // The limit is inclusive: a natural width of 200 stays 200, while 201 or 300 both give
        // 240.
        const float width = natural <= 200.f ? 200.f : 240.f;
        sawNarrow |= width == 200.f;
        sawWide |= width == 240.f;
        sawWideFar |= natural > 240.f;
        for (ui::Layout* counter : {bar->getCoinCounter(), bar->getDiamondCounter()}) {
            EXPECT_EQ(shown(counter), std::to_string(value)) << "a plain integer";
            EXPECT_EQ(counter->getContentSize(), Size(width, 65.f)) << value << " natural " << natural;
            Node* frame = counter->getChildByTag(CCoinLayout::TAG_FRAME);
            // The frame is 30 narrower than its counter and centred in it: 170 wide at x 100, or
            // 210 wide at x 120.
            EXPECT_EQ(frame->getContentSize(), Size(width - 30.f, 53.f));
            EXPECT_EQ(frame->getPosition(), Vec2(width / 2.f, 32.5f));
        }
        EXPECT_EQ(bar->getDiamondCounter()->getPosition(), Vec2(1250.f, 654.f));
        // The diamond counter stays put and its width pushes the coin counter left: 1250 - 200 -
        // 30 is 1020, and 1250 - 240 - 30 is 980.
        EXPECT_EQ(bar->getCoinCounter()->getPositionX(), 1250.f - width - 30.f);
    }
    // Guards the test itself: without these flags, a change of font or pictures could leave one of
    // the widths untried.
    EXPECT_TRUE(sawNarrow && sawWide && sawWideFar) << "both widths, and 240 for a natural width past it";
    EXPECT_EQ(logsContaining("missing"), 0);
}

TEST_F(CoinBarTest, EveryValueReadsBetweenTheIconAndThePlusButton) {
    for (int value : {0, 4321, 99999, 1234567, 99999999, 999999999, INT_MAX}) {
        SCOPED_TRACE(value);
        profile()->setCoin(value, false);
        profile()->setDiamond(value, false);
        CCoinLayout* bar = addBar();
        for (ui::Layout* counter : {bar->getCoinCounter(), bar->getDiamondCounter()}) {
            const Node* label = counter->getChildByTag(CCoinLayout::TAG_VALUE);
            // Screen boxes include scaling, so a shrunk number is measured as it is seen.
            const Rect text = uitest::screenBox(label);
            const Rect icon = uitest::screenBox(counter->getChildByTag(CCoinLayout::TAG_ICON));
            const Rect plus = uitest::screenBox(counter->getChildByTag(CCoinLayout::TAG_PLUS));
            EXPECT_GE(text.getMinX(), icon.getMaxX()) << "runs under the icon";
            EXPECT_LE(text.getMaxX(), plus.getMinX()) << "runs under the plus button";
            EXPECT_GE(label->getScale(), 0.7f) << "shrunk past reading";
            // Holds in both directions: a number drawn narrower than its full-size width must be
            // scaled down, and one that fits must keep its full scale.
            EXPECT_EQ(label->getScale() < 1.f, labelWidth(value) > text.size.width) << "only a value too long shrinks";
        }
        bar->removeFromParent();
    }
}

TEST_F(CoinBarTest, RedrawsAtTheHalfSecondPollOnlyWhenAValueChanged) {
    profile()->setCoin(0, false);
    profile()->setDiamond(9, false);
    CCoinLayout* bar = addBar();
    frames(1);
    const int drawn = bar->getRedrawCount();
    EXPECT_EQ(drawn, 2) << "each counter drawn once at creation";
    // Long enough to take in a poll, which must find both values unchanged.
    frames(60);
    EXPECT_EQ(bar->getRedrawCount(), drawn) << "unchanged values are not redrawn";

    const float coinX = bar->getCoinCounter()->getPositionX();
    const float diamondWidth = bar->getDiamondCounter()->getContentSize().width;
    profile()->setDiamond(10, false);
    // The change is made just after a poll, so one more frame is too early, while the 30 after it
    // reach the next poll.
    frames(1);
    EXPECT_EQ(shown(bar->getDiamondCounter()), "9") << "not before the next poll";
    frames(30);
    EXPECT_EQ(shown(bar->getDiamondCounter()), "10");
    EXPECT_EQ(bar->getRedrawCount(), drawn + 1) << "only the diamond counter";
    // Widths are either 200 or 240, so the growth is 0 or 40; taking it from the bar keeps the
    // check right for both.
    const float grew = bar->getDiamondCounter()->getContentSize().width - diamondWidth;
    EXPECT_EQ(bar->getCoinCounter()->getPositionX(), coinX - grew) << "the coin counter moves by the growth";
}

TEST_F(CoinBarTest, PlusButtonsOpenTheShopOrShowTheOneAlreadyThere) {
    CCoinLayout* bar = addBar();
    frames(1);
    // Coins open the shop on its coin tab, diamonds on its diamond tab.
    const std::pair<ui::Button*, int> pluses[] = {{bar->getCoinPlus(), CShopWidget::kCoinTabTag},
                                                  {bar->getDiamondPlus(), CShopWidget::kDiamondTabTag}};
    for (const auto& [plus, tab] : pluses) {
        // A button's position is relative to its counter, so the counter has to convert it to the
        // world position that a tap needs.
        const Vec2 at = plus->getParent()->convertToWorldSpace(plus->getPosition());
        tap(at);
        auto* opened = dynamic_cast<CShopWidget*>(scene_->getChildByTag(UI_POPUP_SHOP));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getSelectedTab()->getTag(), tab);
        // With the first shop gone, the second button has to open a new one on its own tab instead
        // of showing the one already there.
        opened->removeFromParent();
    }

    // Inside the shop (popup 101 on the scene) the shop is only shown.
    Node* shop = Node::create();
    // Hidden beforehand, so that being visible afterwards can only come from the tap. A plain node
    // will do, since the open shop is looked up by its tag.
    shop->setVisible(false);
    scene_->addChild(shop, 0, UI_POPUP_SHOP);
    const Vec2 at = bar->getDiamondCounter()->convertToWorldSpace(bar->getDiamondPlus()->getPosition());
    tap(at);
    EXPECT_TRUE(shop->isVisible());
    // The same node under the tag means that no second shop took its place.
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_SHOP), shop);
}

TEST_F(CoinBarTest, WithoutCountersTheBarIsEmpty) {
    CCoinLayout* bar = CCoinLayout::create(false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getChildrenCount(), 0u);
    // A refresh must also get by when there are no counters to redraw.
    bar->refrush(3);
}

}  // namespace
