// The skill screen's own behaviour; what it shares with the role screen is
// in RoleSkillScreensTest.
#include "ui/menu/RoleSkillScreenSupport.h"

namespace {

// Sample skills: 1001 (owned, 5 levels), 1002 (unlock 3000 coins), 1003
// (unlock 50 diamonds, ice picks), 1004.
class CSkillWidget2Test : public roleskilltest::RoleSkillTest {
protected:
    // The address of the parameter is good until openScreen returns, which is after the popup's
    // first frame.
    CSkillWidget2* open(int skillId) { return openScreen<CSkillWidget2>(UI_POPUP_SKILL, &skillId); }
    static const CSkillWidget2::tagView& view(CSkillWidget2* s, int id) { return s->getViews().at(id); }
    // The digits lie under levelBox with the skill id as their tag, and must be a LabelAtlas
    // because the cast is unchecked.
    static std::string levelDigits(CSkillWidget2* s, int id) {
        return static_cast<engine::LabelAtlas*>(view(s, id).levelBox->getChildByTag(id))->getString();
    }
};

// A skill not owned has the _02 picture in the list, yet its page is filled in as for level 1,
// with the line for the next level.
TEST_F(CSkillWidget2Test, NotOwnedSkillShowsItsLockedPictureAndLevelOne) {
    CSkillWidget2* screen = open(1003);
    EXPECT_EQ(view(screen, 1003).listButton->getNormalTextureName(), "roleskill/skill_1003_02.png");
    EXPECT_EQ(view(screen, 1001).listButton->getNormalTextureName(), "roleskill/skill_1001_01.png");
    EXPECT_EQ(levelDigits(screen, 1003), "1");
    EXPECT_TRUE(shows(view(screen, 1003).attrPanel, "冰锥个数："));
    EXPECT_TRUE(shows(view(screen, 1003).attrPanel, "下一等级"));
}

// The price of 3000 leaves 7000 of the 10000 coins. The current skill stays 1001, and unlike the
// unlocking of a role no message goes out.
TEST_F(CSkillWidget2Test, UnlockPostsNoMessage) {
    CSkillWidget2* screen = open(1002);
    tap(view(screen, 1002).actionButton);
    EXPECT_EQ(user().getSkillLevel(1002), 1);
    // The level cannot prove ownership, since getSkillLevel gives 1 for a skill not owned too; the
    // entry in the skill map does.
    EXPECT_EQ(user().getSkills().count(1002), 1u);
    EXPECT_EQ(user().getCoin(), 7000);
    EXPECT_EQ(user().getCurSkill(), 1001);
    EXPECT_EQ(view(screen, 1002).actionButton->getTitleText(), "使用");
    EXPECT_EQ(view(screen, 1002).listButton->getNormalTextureName(), "roleskill/skill_1002_01.png");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_TRUE(recorder->ids.empty());
}

// The skill is unlocked in the profile behind the screen's back, so its picture stays locked until
// the message names it.
TEST_F(CSkillWidget2Test, GrantedSkillMessageRedrawsThatSkillOnly) {
    CSkillWidget2* screen = open(1001);
    user().unlockSkill(1003, true, false);
    int granted = 1003, unknown = 4711;
    // An id without a page and a null pointer must both be ignored, without a crash and without
    // redrawing 1003.
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_SKILL_GRANTED, &unknown);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_SKILL_GRANTED, nullptr);
    EXPECT_EQ(view(screen, 1003).listButton->getNormalTextureName(), "roleskill/skill_1003_02.png");
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_SKILL_GRANTED, &granted);
    EXPECT_EQ(view(screen, 1003).listButton->getNormalTextureName(), "roleskill/skill_1003_01.png");
    EXPECT_EQ(view(screen, 1003).actionButton->getTitleText(), "使用");
    // The screen must take its handler out when it goes, or a later message would reach a
    // destroyed object.
    screen->removeFromParent();
    frames(1);
    EXPECT_EQ(CUiManage::getInstance()->handlerCount(WIDGET_MSG_SKILL_GRANTED), 0u) << "unregistered when gone";
}

// Looking at skill 1002 raises its list button but selects nothing. The closing message therefore
// carries 1001, not the id of the page shown, and it is posted at once while the removal waits.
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
