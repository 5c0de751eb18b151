#include "kit/GuideScene.h"
#include "data/RoleUpManager.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "ui/UiTestSupport.h"
#include "ui/menu/CRoleWidget2.h"
#include "ui/menu/CTipShopDialog.h"
#include "ui/menu/RoleSkillDraw.h"

namespace {

// Sample roles: 1001 (5 levels, one-key 80002: 8000 coins), 1002 (unlock 5000
// coins, one-key 1201: 120 diamonds), 1003 (unlock 60 diamonds, one-key 3:
// free), 1004 (free unlock, one-key 504: digit 4, charges nothing).
class CRoleWidget2Test : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        user().setGuideStep(5, true);
    }

    CRoleWidget2* open(int roleId) {
        CUiManage::getInstance()->show(UI_POPUP_ROLE, UI_OPERATOR_SHOW, &roleId);
        auto* screen = popup<CRoleWidget2>(UI_POPUP_ROLE);
        frames(1);
        sounds();
        recorder->clear();
        return screen;
    }
    // Shows role r on the screen by its avatar.
    void showRole(CRoleWidget2* screen, int r) {
        if (screen->getShowRoleId() == r) return;
        tap(screen->getViews().at(r).avatar);
        frames(10);
        sounds();
    }
    static const CRoleWidget2::tagView& view(CRoleWidget2* s, int r) { return s->getViews().at(r); }
    static std::string levelDigits(CRoleWidget2* s, int r) {
        return static_cast<engine::LabelAtlas*>(view(s, r).levelNode->getChildByTag(r))->getString();
    }
};

TEST_F(CRoleWidget2Test, OpensOnTheGivenRoleWithItsAvatarRaised) {
    struct Case {
        int param, shown;
    };
    for (const Case c : {Case{-1, 1001}, Case{1003, 1003}, Case{4242, 1001}}) {
        SCOPED_TRACE(c.param);
        CRoleWidget2* screen = open(c.param);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getShowRoleId(), c.shown);
        EXPECT_FLOAT_EQ(screen->getScale(), 1.0f) << "shown at full size";
        for (const auto& [id, v] : screen->getViews()) {
            EXPECT_EQ(v.page->isVisible(), id == c.shown) << id;
            EXPECT_FLOAT_EQ(v.avatar->getPositionY(), id == c.shown ? 155.f : 105.f) << id;
        }
        screen->removeFromParent();
    }
}

TEST_F(CRoleWidget2Test, NotOwnedRoleShowsLevelOneAgainstTheHighest) {
    CRoleWidget2* screen = open(1002);
    EXPECT_EQ(view(screen, 1002).avatar->getNormalTextureName(), "roleskill/touxiang_1002_02.png");
    EXPECT_EQ(view(screen, 1001).avatar->getNormalTextureName(), "roleskill/touxiang_1001_01.png");
    EXPECT_EQ(levelDigits(screen, 1002), "1");
    // life 100 of 140
    EXPECT_NEAR(view(screen, 1002).lifeBar->getPercent(), 100.f / 140.f * 100.f, 1e-3);
    EXPECT_TRUE(shows(view(screen, 1002).attrPanel, "下一等级"));
    EXPECT_TRUE(shows(view(screen, 1002).attrPanel, "攻击：5.0s"));
}

TEST_F(CRoleWidget2Test, ActionButtonByState) {
    struct Case {
        const char* what;
        int role;
        std::function<void()> setup;
        std::string title, picture, priceIcon, price;
    };
    const Case cases[] = {
        {"selected, level-up for coins", 1001, [] {}, "", "roleskill/uplevelBt_01.png", "jinbi_01.png", "1000"},
        {"not owned, coin unlock", 1002, [] {}, "", "roleskill/uplevelBt_01.png", "jinbi_01.png", "5000"},
        {"not owned, diamond unlock", 1003, [] {}, "", "roleskill/zuanshianniu_01.png", "zuanshi_01.png", "60"},
        {"not owned, free unlock", 1004, [] {}, "", "roleskill/uplevelBt_01.png", "", ""},
        {"both prices show the coins only", 1001,
         [] {
             user().doRoleUp(1001, false, false);
             user().doRoleUp(1001, false, false);
         },
         "", "roleskill/uplevelBt_01.png", "jinbi_01.png", "3000"},
        {"selected at the highest level", 1001, [] { user().doRoleUp(1001, true, false); }, "满级",
         "roleskill/manjianniu_01.png", "", ""},
        {"owned, not selected", 1002, [] { user().unlockRole(1002, true, false); }, "使用", "roleskill/shiyong_01.png",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user().initDefaultUserData();
        user().setGuideStep(5, false);
        c.setup();
        CRoleWidget2* screen = open(c.role);
        engine::ui::Button* b = view(screen, c.role).actionButton;
        EXPECT_EQ(b->getTitleText(), c.title);
        EXPECT_EQ(b->getNormalTextureName(), c.picture);
        expectPrice(b, c.priceIcon, c.price);
        EXPECT_TRUE(shows(b, "effect/yjmj")) << "glow";
        screen->removeFromParent();
    }
}

TEST_F(CRoleWidget2Test, LevelUpForTheExactPriceLeavesZeroCoins) {
    user().setCoin(1000, true);
    CRoleWidget2* screen = open(1001);
    tap(view(screen, 1001).actionButton);
    EXPECT_EQ(user().getRoleUser(1001)->level, 2);
    EXPECT_EQ(user().getCoin(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/levelup"});
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_ROLE_CHANGED});
    EXPECT_EQ(recorder->values, std::vector<int>{1001});
    EXPECT_EQ(levelDigits(screen, 1001), "2");
    EXPECT_NEAR(view(screen, 1001).lifeBar->getPercent(), 120.f / 180.f * 100.f, 1e-3);
    EXPECT_TRUE(shows(view(screen, 1001).coinLabel, "2%"));
    EXPECT_TRUE(shows(view(screen, 1001).actionButton, "\"2000\""));
    EXPECT_EQ(popup<CTipShopDialog>(UI_POPUP_TIP_SHOP), nullptr);
}

TEST_F(CRoleWidget2Test, ShortageOpensTheDialogWithItsCodeAndChangesNothing) {
    struct Case {
        int role;
        std::function<void()> setup;
        int code;
    };
    const Case cases[] = {
        {1001, [] { user().setCoin(999, false); }, 2},
        {1002, [] { user().setCoin(4999, false); }, 2},
        {1003, [] { user().setDiamond(59, false); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        user().initDefaultUserData();
        user().setGuideStep(5, false);
        c.setup();
        user().save();
        const std::string before = user().toRecordText();
        CRoleWidget2* screen = open(c.role);
        tap(view(screen, c.role).actionButton);
        auto* dialog = popup<CTipShopDialog>(UI_POPUP_TIP_SHOP);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getCode(), c.code);
        EXPECT_EQ(user().toRecordText(), before);
        EXPECT_EQ(count(sounds(), "sound/levelup"), 0);
        EXPECT_TRUE(recorder->ids.empty());
        EXPECT_EQ(levelDigits(screen, c.role), "1");
        dialog->removeFromParent();
        screen->removeFromParent();
    }
}

TEST_F(CRoleWidget2Test, SelectingSwapsUseAndThePriceWithOneMessage) {
    user().unlockRole(1002, true, true);
    CRoleWidget2* screen = open(1002);
    EXPECT_EQ(view(screen, 1002).actionButton->getTitleText(), "使用");
    tap(view(screen, 1002).actionButton);
    EXPECT_EQ(user().getCurSelRole(), 1002);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_ROLE_CHOSEN});
    EXPECT_EQ(recorder->values, std::vector<int>{1002});
    EXPECT_EQ(view(screen, 1001).actionButton->getTitleText(), "使用");
    EXPECT_EQ(view(screen, 1002).actionButton->getTitleText(), "");
    EXPECT_TRUE(shows(view(screen, 1002).actionButton, "\"3000\""));
}

TEST_F(CRoleWidget2Test, UnlockLeavesTheRoleOwnedButNotSelected) {
    CRoleWidget2* screen = open(1004);
    tap(view(screen, 1004).actionButton);
    ASSERT_NE(user().getRoleUser(1004), nullptr);
    EXPECT_EQ(user().getRoleUser(1004)->level, 1);
    EXPECT_EQ(user().getRoleUser(1004)->skillId, 1001);
    EXPECT_EQ(user().getCurSelRole(), 1001);
    EXPECT_EQ(user().getCoin(), 10000) << "free unlock";
    EXPECT_EQ(view(screen, 1004).actionButton->getTitleText(), "使用");
    EXPECT_EQ(view(screen, 1004).avatar->getNormalTextureName(), "roleskill/touxiang_1004_01.png");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_ROLE_CHANGED});
}

TEST_F(CRoleWidget2Test, OneKeyRaiseByPriceDigit) {
    struct Case {
        int role;
        int coins, diamonds;  // charged, from 10000 coins and 120 diamonds
        const char* icon;     // shown, "" for none
        const char* amount;
    };
    const Case cases[] = {
        {1001, 8000, 0, "jinbi_01.png", "8000"},
        {1002, 0, 120, "zuanshi_01.png", "120"},
        {1003, 0, 0, "", ""},
        {1004, 0, 0, "zuanshi_01.png", "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        user().initDefaultUserData();
        user().setGuideStep(5, false);
        user().setDiamond(120, false);
        CRoleWidget2* screen = open(c.role);
        engine::ui::Button* max = view(screen, c.role).maxButton;
        EXPECT_TRUE(shows(max, "一键满级"));
        expectPrice(max, c.icon, c.amount);
        tap(max);
        const int highest = DataManager::getInstance()->getRoleUpManager()->getMaxRoleupID(c.role) % 100;
        ASSERT_NE(user().getRoleUser(c.role), nullptr);
        EXPECT_EQ(user().getRoleUser(c.role)->level, highest);
        EXPECT_EQ(10000 - user().getCoin(), c.coins);
        EXPECT_EQ(120 - user().getDiamond(), c.diamonds);
        EXPECT_EQ(max->getTitleText(), "满级");
        EXPECT_FALSE(max->isEnabled());
        EXPECT_EQ(view(screen, c.role).actionButton->getTitleText(), c.role == 1001 ? "满级" : "使用");
        EXPECT_EQ(view(screen, c.role).avatar->getNormalTextureName(),
                  "roleskill/touxiang_" + std::to_string(c.role) + "_01.png");
        EXPECT_EQ(levelDigits(screen, c.role), std::to_string(highest));
        EXPECT_TRUE(shows(view(screen, c.role).attrPanel, "巅峰等级"));
        const auto s = sounds();
        EXPECT_EQ(s, (std::vector<std::string>{"sound/key", "sound/levelup"}));
        EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_ROLE_CHANGED});
        screen->removeFromParent();
    }
}

TEST_F(CRoleWidget2Test, HighestLevelBySingleStepsDisablesOneKeyAndATapDoesNothing) {
    user().setCoin(11000, true);
    CRoleWidget2* screen = open(1001);
    for (int i = 0; i < 4; ++i) tap(view(screen, 1001).actionButton);
    EXPECT_EQ(user().getRoleUser(1001)->level, 5);
    EXPECT_EQ(user().getCoin(), 0);
    EXPECT_EQ(view(screen, 1001).maxButton->getTitleText(), "满级");
    EXPECT_FALSE(view(screen, 1001).maxButton->isEnabled());
    EXPECT_EQ(view(screen, 1001).actionButton->getTitleText(), "满级");
    sounds();
    recorder->clear();
    tap(view(screen, 1001).actionButton);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(recorder->ids.empty());
}

TEST_F(CRoleWidget2Test, AvatarTapsSwitchPages) {
    CRoleWidget2* screen = open(1001);
    tap(view(screen, 1001).avatar);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_EQ(screen->getShowRoleId(), 1001);
    tap(view(screen, 1003).avatar);
    frames(10);
    EXPECT_EQ(screen->getShowRoleId(), 1003);
    EXPECT_FALSE(view(screen, 1001).page->isVisible());
    EXPECT_TRUE(view(screen, 1003).page->isVisible());
    EXPECT_FLOAT_EQ(view(screen, 1001).avatar->getPositionY(), 105.f);
    EXPECT_FLOAT_EQ(view(screen, 1003).avatar->getPositionY(), 155.f);
}

TEST_F(CRoleWidget2Test, CloseRemovesTheScreenAfterTheDelayWithoutAMessage) {
    CRoleWidget2* screen = open(1001);
    tap(screen->getCloseButton());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_NE(popup<CRoleWidget2>(UI_POPUP_ROLE), nullptr);
    frames(12);
    EXPECT_EQ(popup<CRoleWidget2>(UI_POPUP_ROLE), nullptr);
    EXPECT_TRUE(recorder->ids.empty());
}

TEST_F(CRoleWidget2Test, GuidedLevelUpSpotlightsTheActionThenTheCloseButton) {
    user().initDefaultUserData();
    user().setGuideStep(3, true);
    int role = 1001;
    CUiManage::getInstance()->show(UI_POPUP_ROLE, UI_OPERATOR_SHOW, &role);
    frames(2);
    auto* first = dynamic_cast<GuideScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getCentre().x, 720.f);
    EXPECT_FLOAT_EQ(first->getCentre().y, 99.f);
    EXPECT_FLOAT_EQ(first->getRadius(), 90.f);
    // The spotlight lies on the action button.
    auto* screen = popup<CRoleWidget2>(UI_POPUP_ROLE);
    auto* b = view(screen, 1001).actionButton;
    const auto centre =
        b->convertToWorldSpace(engine::Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
    EXPECT_NEAR(centre.x, 720.f, 0.5f);
    EXPECT_NEAR(centre.y, 99.f, 0.5f);
    tapAt(engine::Vec2(720, 99));
    frames(2);
    EXPECT_EQ(user().getRoleUser(1001)->level, 2);
    auto* second = dynamic_cast<GuideScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->getCentre().x, 1140.f);
    EXPECT_FLOAT_EQ(second->getRadius(), 50.f);
    EXPECT_EQ(user().getGuideStep(), 3);
    tapAt(engine::Vec2(1140, 570));
    frames(15);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene());
    EXPECT_EQ(popup<CRoleWidget2>(UI_POPUP_ROLE), nullptr);
    EXPECT_EQ(user().getGuideStep(), 4);
}

TEST_F(CRoleWidget2Test, FailedGuidedLevelUpBringsNoSecondSpotlight) {
    user().initDefaultUserData();
    user().setCoin(0, false);
    user().setGuideStep(2, true);
    int role = 1001;
    CUiManage::getInstance()->show(UI_POPUP_ROLE, UI_OPERATOR_SHOW, &role);
    frames(2);
    tapAt(engine::Vec2(720, 99));
    frames(3);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene());
    EXPECT_NE(popup<CTipShopDialog>(UI_POPUP_TIP_SHOP), nullptr);
    EXPECT_EQ(user().getGuideStep(), 2);
}

TEST(RoleSkillDrawTest, BarPercentIsClampedAndNotANumberIsFull) {
    struct Case {
        float value, highest, percent;
    };
    for (const Case c :
         {Case{5, 10, 50}, Case{0, 0, 100}, Case{3, 0, 100}, Case{12, 10, 100}, Case{-1, 10, 0}, Case{-1, 0, 0}}) {
        EXPECT_FLOAT_EQ(RoleSkillDraw::barPercent(c.value, c.highest), c.percent) << c.value << "/" << c.highest;
    }
}

}  // namespace
