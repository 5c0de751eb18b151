#include "data/SkillUpConfigManager.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/UiTestSupport.h"
#include "ui/menu/CSkillWidget2.h"
#include "ui/menu/CTipShopDialog.h"

namespace {

// Sample skills: 1001 (owned, 5 levels, one-key 60002: 6000 coins), 1002
// (unlock 3000 coins, one-key 1501: 150 diamonds), 1003 (unlock 50
// diamonds, one-key 3: free), 1004 (unlock 8000 coins and 20 diamonds,
// one-key 2004: digit 4, charges nothing).
class CSkillWidget2Test : public uitest::UiTest {
protected:
    CSkillWidget2* open(const int* skillId) {
        CUiManage::getInstance()->show(UI_POPUP_SKILL, UI_OPERATOR_SHOW, skillId);
        auto* screen = popup<CSkillWidget2>(UI_POPUP_SKILL);
        frames(1);
        sounds();
        recorder->clear();
        return screen;
    }
    CSkillWidget2* open(int skillId) { return open(&skillId); }
    static const CSkillWidget2::tagView& view(CSkillWidget2* s, int id) { return s->getViews().at(id); }
    static std::string levelDigits(CSkillWidget2* s, int id) {
        return static_cast<engine::LabelAtlas*>(view(s, id).levelBox->getChildByTag(id))->getString();
    }
};

TEST_F(CSkillWidget2Test, OpensOnTheGivenSkillWithItsButtonRaised) {
    user().unlockSkill(1002, true, false);
    user().selectSkill(1002, false);
    struct Case {
        const int* param;
        int shown;
    };
    const int first = -1, third = 1003, unknown = 77;
    for (const Case c : {Case{nullptr, 1002}, Case{&first, 1001}, Case{&third, 1003}, Case{&unknown, 1001}}) {
        SCOPED_TRACE(c.shown);
        CSkillWidget2* screen = open(c.param);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getShowSkillId(), c.shown);
        EXPECT_FLOAT_EQ(screen->getScale(), 1.0f);
        for (const auto& [id, v] : screen->getViews()) {
            EXPECT_EQ(v.page->isVisible(), id == c.shown) << id;
            EXPECT_FLOAT_EQ(v.listButton->getPositionY(), id == c.shown ? 170.f : 125.f) << id;
        }
        screen->removeFromParent();
    }
}

TEST_F(CSkillWidget2Test, NotOwnedSkillShowsItsLockedPictureAndLevelOne) {
    CSkillWidget2* screen = open(1003);
    EXPECT_EQ(view(screen, 1003).listButton->getNormalTextureName(), "roleskill/skill_1003_02.png");
    EXPECT_EQ(view(screen, 1001).listButton->getNormalTextureName(), "roleskill/skill_1001_01.png");
    EXPECT_EQ(levelDigits(screen, 1003), "1");
    EXPECT_TRUE(shows(view(screen, 1003).attrPanel, "冰锥个数："));
    EXPECT_TRUE(shows(view(screen, 1003).attrPanel, "下一等级"));
}

TEST_F(CSkillWidget2Test, ActionButtonByState) {
    struct Case {
        const char* what;
        int skill;
        std::function<void()> setup;
        std::string title, picture, priceIcon, price;
    };
    const Case cases[] = {
        {"selected, level-up for coins", 1001, [] {}, "", "roleskill/uplevelBt_01.png", "jinbi_01.png", "1000"},
        {"not owned, coin unlock", 1002, [] {}, "", "roleskill/uplevelBt_01.png", "jinbi_01.png", "3000"},
        {"not owned, diamond unlock", 1003, [] {}, "", "roleskill/zuanshianniu_01.png", "zuanshi_01.png", "50"},
        {"both prices show the coins only", 1004, [] {}, "", "roleskill/uplevelBt_01.png", "jinbi_01.png", "8000"},
        {"selected at the highest level", 1001, [] { user().doSkillUp(1001, true, false); }, "满级",
         "roleskill/manjianniu_01.png", "", ""},
        {"owned, not selected", 1002, [] { user().unlockSkill(1002, true, false); }, "使用", "roleskill/shiyong_01.png",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user().initDefaultUserData();
        c.setup();
        CSkillWidget2* screen = open(c.skill);
        engine::ui::Button* b = view(screen, c.skill).actionButton;
        EXPECT_EQ(b->getTitleText(), c.title);
        EXPECT_EQ(b->getNormalTextureName(), c.picture);
        expectPrice(b, c.priceIcon, c.price);
        screen->removeFromParent();
    }
}

TEST_F(CSkillWidget2Test, LevelUpForTheExactPriceLeavesZeroCoins) {
    user().setCoin(1000, true);
    CSkillWidget2* screen = open(1001);
    tap(view(screen, 1001).actionButton);
    EXPECT_EQ(user().getSkillLevel(1001), 2);
    EXPECT_EQ(user().getCoin(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/levelup"});
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_SKILL_CHANGED});
    EXPECT_EQ(recorder->values, std::vector<int>{1001});
    EXPECT_EQ(levelDigits(screen, 1001), "2");
    EXPECT_TRUE(shows(view(screen, 1001).actionButton, "\"2000\""));
    EXPECT_TRUE(shows(view(screen, 1001).attrPanel, "6.0s"));
}

TEST_F(CSkillWidget2Test, ShortageOpensTheDialogWithItsCodeAndChangesNothing) {
    struct Case {
        int skill;
        std::function<void()> setup;
        int code;
    };
    const Case cases[] = {
        {1001, [] { user().setCoin(999, false); }, 2},
        {1002, [] { user().setCoin(2999, false); }, 2},
        {1003, [] { user().setDiamond(49, false); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        user().initDefaultUserData();
        c.setup();
        const std::string before = user().toRecordText();
        CSkillWidget2* screen = open(c.skill);
        tap(view(screen, c.skill).actionButton);
        auto* dialog = popup<CTipShopDialog>(UI_POPUP_TIP_SHOP);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getCode(), c.code);
        EXPECT_EQ(user().toRecordText(), before);
        EXPECT_EQ(count(sounds(), "sound/levelup"), 0);
        EXPECT_TRUE(recorder->ids.empty());
        dialog->removeFromParent();
        screen->removeFromParent();
    }
}

TEST_F(CSkillWidget2Test, SelectingSwapsUseAndThePriceWithOneMessage) {
    user().unlockSkill(1002, true, true);
    CSkillWidget2* screen = open(1002);
    tap(view(screen, 1002).actionButton);
    EXPECT_EQ(user().getCurSkill(), 1002);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_SKILL_CHOSEN});
    EXPECT_EQ(recorder->values, std::vector<int>{1002});
    EXPECT_EQ(view(screen, 1001).actionButton->getTitleText(), "使用");
    EXPECT_TRUE(shows(view(screen, 1002).actionButton, "\"3000\""));
}

TEST_F(CSkillWidget2Test, UnlockPostsNoMessage) {
    CSkillWidget2* screen = open(1002);
    tap(view(screen, 1002).actionButton);
    EXPECT_EQ(user().getSkillLevel(1002), 1);
    EXPECT_EQ(user().getSkills().count(1002), 1u);
    EXPECT_EQ(user().getCoin(), 7000);
    EXPECT_EQ(user().getCurSkill(), 1001);
    EXPECT_EQ(view(screen, 1002).actionButton->getTitleText(), "使用");
    EXPECT_EQ(view(screen, 1002).listButton->getNormalTextureName(), "roleskill/skill_1002_01.png");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_TRUE(recorder->ids.empty());
}

TEST_F(CSkillWidget2Test, OneKeyRaiseByPriceDigit) {
    struct Case {
        int skill, coins, diamonds;  // charged, from 10000 coins and 150 diamonds
        const char* icon;
        const char* amount;
    };
    const Case cases[] = {
        {1001, 6000, 0, "jinbi_01.png", "6000"},
        {1002, 0, 150, "zuanshi_01.png", "150"},
        {1003, 0, 0, "", ""},
        {1004, 0, 0, "zuanshi_01.png", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        user().initDefaultUserData();
        user().setDiamond(150, false);
        CSkillWidget2* screen = open(c.skill);
        engine::ui::Button* max = view(screen, c.skill).maxButton;
        EXPECT_TRUE(shows(max, "一键满级"));
        expectPrice(max, c.icon, c.amount);
        tap(max);
        const int highest = DataManager::getInstance()->getSkillUpConfigManager()->getMaxSkillUpID(c.skill) % 100;
        EXPECT_EQ(user().getSkillLevel(c.skill), highest);
        EXPECT_EQ(10000 - user().getCoin(), c.coins);
        EXPECT_EQ(150 - user().getDiamond(), c.diamonds);
        EXPECT_EQ(max->getTitleText(), "满级");
        EXPECT_FALSE(max->isEnabled());
        EXPECT_EQ(view(screen, c.skill).actionButton->getTitleText(), c.skill == 1001 ? "满级" : "使用");
        EXPECT_EQ(view(screen, c.skill).listButton->getNormalTextureName(),
                  "roleskill/skill_" + std::to_string(c.skill) + "_01.png");
        EXPECT_TRUE(shows(view(screen, c.skill).attrPanel, "巅峰等级"));
        EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/key", "sound/levelup"}));
        EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_SKILL_CHANGED});
        screen->removeFromParent();
    }
}

TEST_F(CSkillWidget2Test, GrantedSkillMessageRedrawsThatSkillOnly) {
    CSkillWidget2* screen = open(1001);
    user().unlockSkill(1003, true, false);
    int granted = 1003, unknown = 4711;
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_SKILL_GRANTED, &unknown);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_SKILL_GRANTED, nullptr);
    EXPECT_EQ(view(screen, 1003).listButton->getNormalTextureName(), "roleskill/skill_1003_02.png");
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_SKILL_GRANTED, &granted);
    EXPECT_EQ(view(screen, 1003).listButton->getNormalTextureName(), "roleskill/skill_1003_01.png");
    EXPECT_EQ(view(screen, 1003).actionButton->getTitleText(), "使用");
    screen->removeFromParent();
    frames(1);
    EXPECT_EQ(CUiManage::getInstance()->handlerCount(WIDGET_MSG_SKILL_GRANTED), 0u) << "unregistered when gone";
}

TEST_F(CSkillWidget2Test, CloseTellsTheSelectedRoleAndRemovesTheScreen) {
    CSkillWidget2* screen = open(1001);
    tap(view(screen, 1002).listButton);
    frames(10);
    EXPECT_EQ(screen->getShowSkillId(), 1002);
    EXPECT_FLOAT_EQ(view(screen, 1002).listButton->getPositionY(), 170.f);
    sounds();
    tap(screen->getCloseButton());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_ROLE_CHOSEN});
    EXPECT_EQ(recorder->values, std::vector<int>{1001});
    frames(12);
    EXPECT_EQ(popup<CSkillWidget2>(UI_POPUP_SKILL), nullptr);
}

}  // namespace
