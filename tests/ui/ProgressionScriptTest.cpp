// Unlocking and levelling a role and a skill by taps at design points only,
// as a play script would once the start screen leads to these screens.
#include "engine/platform/Base64.h"
#include "ui/UiTestSupport.h"
#include "ui/menu/CRoleWidget2.h"
#include "ui/menu/CSkillWidget2.h"

namespace {

class ProgressionScriptTest : public uitest::UiTest {
protected:
    void tapAt(float x, float y) {
        UiTest::tapAt(engine::Vec2(x, y));
        frames(15);  // past the 0.15 s moves and the 0.2 s closes
    }
};

TEST_F(ProgressionScriptTest, UnlockSelectAndLevelARoleThenASkill) {
    user().setGuideStep(5, false);
    user().setCoin(20000, true);

    CUiManage::getInstance()->show(UI_POPUP_ROLE);
    frames(1);
    tapAt(330, 123);  // role 1002's avatar
    ASSERT_EQ(popup<CRoleWidget2>(UI_POPUP_ROLE)->getShowRoleId(), 1002);
    tapAt(720, 99);  // unlock for 5000
    ASSERT_NE(user().getRoleUser(1002), nullptr);
    tapAt(720, 99);  // use it
    EXPECT_EQ(user().getCurSelRole(), 1002);
    tapAt(720, 99);  // level 2 for 3000
    EXPECT_EQ(user().getRoleUser(1002)->level, 2);
    EXPECT_EQ(user().getCoin(), 12000);
    tapAt(1150, 578);  // close
    EXPECT_EQ(popup<CRoleWidget2>(UI_POPUP_ROLE), nullptr);

    CUiManage::getInstance()->show(UI_POPUP_SKILL);
    frames(1);
    tapAt(305, 143);  // skill 1002's list button
    ASSERT_EQ(popup<CSkillWidget2>(UI_POPUP_SKILL)->getShowSkillId(), 1002);
    tapAt(730, 99);  // unlock for 3000
    tapAt(730, 99);  // use it for role 1002
    EXPECT_EQ(user().getCurSkill(), 1002);
    tapAt(730, 99);  // level 2 for 3000
    EXPECT_EQ(user().getSkillLevel(1002), 2);
    EXPECT_EQ(user().getCoin(), 6000);
    tapAt(1150, 578);
    EXPECT_EQ(popup<CSkillWidget2>(UI_POPUP_SKILL), nullptr);
    EXPECT_EQ(recorder->ids, (std::vector<int>{MSGDATA_ROLE_CHANGED, MSGDATA_ROLE_CHOSEN, MSGDATA_ROLE_CHANGED,
                                               MSGDATA_SKILL_CHOSEN, MSGDATA_SKILL_CHANGED, MSGDATA_ROLE_CHOSEN}));

    // The changes were saved as they were made.
    const std::string saved =
        engine::Base64::decodeToString(engine::UserDefault::getInstance()->getStringForKey("defaultuser"));
    EXPECT_EQ(saved, user().toRecordText());
}

}  // namespace
