// The role screen's own behaviour; what it shares with the skill screen is
// in RoleSkillScreensTest.
#include "engine/draw/Label.h"
#include "engine/ui/LoadingBar.h"
#include "kit/GuideScene.h"
#include "ui/menu/CTipShopDialog.h"
#include "ui/menu/RoleSkillDraw.h"
#include "ui/menu/RoleSkillScreenSupport.h"

namespace {

// Sample roles: 1001 (5 levels), 1002 (unlock 5000 coins), 1003 (unlock 60
// diamonds), 1004 (free unlock).
class CRoleWidget2Test : public roleskilltest::RoleSkillTest {
protected:
    // The id goes in by address, so the pointer leads to this parameter and holds until openScreen
    // returns. openScreen also drops the sounds and messages of opening, so a test sees what its
    // own taps cause.
    CRoleWidget2* open(int roleId) { return openScreen<CRoleWidget2>(UI_POPUP_ROLE, &roleId); }
    // The views are keyed by role id, and at() throws for a role that has no page instead of
    // adding an empty one.
    static const CRoleWidget2::tagView& view(CRoleWidget2* s, int r) { return s->getViews().at(r); }
    // The digits hang under levelNode with the role id as their tag. The static_cast checks
    // nothing at run time, so that child must be a LabelAtlas.
    static std::string levelDigits(CRoleWidget2* s, int r) {
        return static_cast<engine::LabelAtlas*>(view(s, r).levelNode->getChildByTag(r))->getString();
    }
};

// Role 1002 is not owned, so its avatar has the _02 picture while the owned 1001 has _01. Its page
// still previews level 1 and what the next level brings.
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

// Unlocking adds the role at level 1 with skill 1001 but leaves 1001 as the selected role, so the
// button turns to the "use" caption instead of showing the role in use. The changed message is
// posted once.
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

// Four single steps lead from level 1 to level 5, the highest of role 1001. The 11000 coins are
// exactly their total price, so the balance of 0 checks all four charges at once.
TEST_F(CRoleWidget2Test, HighestLevelBySingleStepsDisablesOneKeyAndATapDoesNothing) {
    user().setCoin(11000, true);
    CRoleWidget2* screen = open(1001);
    for (int i = 0; i < 4; ++i) tap(view(screen, 1001).actionButton);
    EXPECT_EQ(user().getRoleUser(1001)->level, 5);
    EXPECT_EQ(user().getCoin(), 0);
    EXPECT_EQ(view(screen, 1001).maxButton->getTitleText(), "满级");
    EXPECT_FALSE(view(screen, 1001).maxButton->isEnabled());
    EXPECT_EQ(view(screen, 1001).actionButton->getTitleText(), "满级");
    // Reading the sounds also empties the list. Without this line and the clear below, the
    // level-up taps would still be on record and the two emptiness checks would fail.
    sounds();
    recorder->clear();
    tap(view(screen, 1001).actionButton);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(recorder->ids.empty());
}

// A tap on the avatar of the page already shown clicks but stays there; a tap on another avatar
// turns to its page.
TEST_F(CRoleWidget2Test, AvatarTapsSwitchPages) {
    CRoleWidget2* screen = open(1001);
    tap(view(screen, 1001).avatar);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_EQ(screen->getShowRoleId(), 1001);
    tap(view(screen, 1003).avatar);
    // The change of page is checked after ten frames, not straight after the tap.
    frames(10);
    EXPECT_EQ(screen->getShowRoleId(), 1003);
    EXPECT_FALSE(view(screen, 1001).page->isVisible());
    EXPECT_TRUE(view(screen, 1003).page->isVisible());
    // The avatar of the shown page stands 50 higher in the strip: 155 against 105 for the one just
    // left.
    EXPECT_FLOAT_EQ(view(screen, 1001).avatar->getPositionY(), 105.f);
    EXPECT_FLOAT_EQ(view(screen, 1003).avatar->getPositionY(), 155.f);
}

// The popup can still be found right after the tap and is gone twelve frames later, so code that
// closes it must not count on its removal within the same call. Unlike the skill screen, this one
// posts nothing on closing.
TEST_F(CRoleWidget2Test, CloseRemovesTheScreenAfterTheDelayWithoutAMessage) {
    CRoleWidget2* screen = open(1001);
    tap(screen->getCloseButton());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    EXPECT_NE(popup<CRoleWidget2>(UI_POPUP_ROLE), nullptr);
    frames(12);
    EXPECT_EQ(popup<CRoleWidget2>(UI_POPUP_ROLE), nullptr);
    EXPECT_TRUE(recorder->ids.empty());
}

// Walks the guide through both spotlights. Each is a GuideScene that becomes the running scene, so
// the test follows the guide by asking the Director which scene runs.
TEST_F(CRoleWidget2Test, GuidedLevelUpSpotlightsTheActionThenTheCloseButton) {
    user().initDefaultUserData();
    // SetUp left the guide at step 5, past this screen's part, so the step has to be set back
    // before the popup is shown.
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
    // Half the content size is the button's middle in its own coordinates. Converted to world
    // space it must match the spotlight within half a unit, so moving the button in the layout
    // means moving the spotlight too.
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
    // The level-up alone does not advance the guide. The step stays 3 until the close button is
    // tapped under the second spotlight, and is 4 after that.
    EXPECT_EQ(user().getGuideStep(), 3);
    tapAt(engine::Vec2(1140, 570));
    // Fifteen frames cover both the return to the test's own scene and the delayed removal of the
    // popup.
    frames(15);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene());
    EXPECT_EQ(popup<CRoleWidget2>(UI_POPUP_ROLE), nullptr);
    EXPECT_EQ(user().getGuideStep(), 4);
}

// With no coins the guided tap cannot pay for the level. The shortage dialog opens, the test's own
// scene runs again and the step stays 2, so the player is not led on to the close button without
// having levelled up.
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
    // Traced as value / highest * 100: 5/10 gives 50, 12/10 gives 120 and is cut to 100, -1/10
    // gives -10 and is raised to 0. With a highest of 0, 3/0 is plus infinity and ends at 100,
    // -1/0 is minus infinity and ends at 0, and 0/0 is not a number, which no comparison would
    // clamp and which counts as full.
    for (const Case c :
         {Case{5, 10, 50}, Case{0, 0, 100}, Case{3, 0, 100}, Case{12, 10, 100}, Case{-1, 10, 0}, Case{-1, 0, 0}}) {
        EXPECT_FLOAT_EQ(RoleSkillDraw::barPercent(c.value, c.highest), c.percent) << c.value << "/" << c.highest;
    }
}

}  // namespace
