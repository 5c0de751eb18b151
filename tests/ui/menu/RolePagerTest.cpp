// The role pager: pages in display order, locks and bonuses, turning to a
// role, showing a skill, and its two buttons.
#include "ui/UiScreenSupport.h"
#include "data/AHashConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/UserRecords.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "ui/menu/CRoleSelcetLayout.h"

using namespace uitest;
using engine::ui::Widget;

namespace {

// Builds the pager over the shared profile and role table and reads its nodes by tag. The pages
// take their state when the pager is created, so data meant for the first drawing has to be set
// before pager() is called.
class RolePagerTest : public ScreenEnv {
protected:
    CRoleSelcetLayout* pager() {
        CRoleSelcetLayout* made = CRoleSelcetLayout::create();
        scene_->addChild(made);
        return made;
    }
    // Pages are tagged with the role id, so they can be found whatever their display order.
    static engine::Node* page(CRoleSelcetLayout* p, int role) { return p->getPageView()->getPageByTag(role); }
    // The lock is a child of the role button, and its mere presence means locked. The page and its
    // button must exist.
    static bool locked(CRoleSelcetLayout* p, int role) {
        return page(p, role)
            ->getChildByTag(CRoleSelcetLayout::kRoleButtonTag)
            ->getChildByTag(CRoleSelcetLayout::kLockTag);
    }
    // Element 1 of the score (101) or coin (102) line.
    static engine::ui::RichElementText* bonus(CRoleSelcetLayout* p, int role, int line) {
        engine::Node* panel = page(p, role)->getChildByTag(CRoleSelcetLayout::kBonusPanelTag);
        auto* text = dynamic_cast<engine::ui::RichText*>(panel->getChildByTag(line));
        return text ? text->getElement(1) : nullptr;
    }
    // Skips a role already owned, so calling it again does not unlock twice.
    static void own(int role) {
        if (!profile()->getRoleUser(role)) profile()->unlockRole(role, true, false);
    }
};

TEST_F(RolePagerTest, PagesFollowDisplayOrder) {
    _role* last = DataManager::getInstance()->getRoleConfigManager()->getRoleInfo(1004);
    const int saved = last->Order;
    // An order of 0 puts 1004 ahead of the others. The table is shared, so the old value goes back
    // as soon as the pager is built; 1004 still comes first afterwards, which shows that the order
    // is read at creation.
    last->Order = 0;
    CRoleSelcetLayout* p = pager();
    last->Order = saved;
    EXPECT_EQ(p->getRoleIds(), (std::vector<int>{1004, 1001, 1002, 1003}));
    EXPECT_EQ(p->getPageView()->getPageCount(), 4u);
    // The selected role's page is the one shown.
    EXPECT_EQ(p->getSelectRoleID(), profile()->getCurSelRole());
}

TEST_F(RolePagerTest, LockedRolesShowTheLockAndFreshZeroBonus) {
    // The sample profile must not own 1002, or the page would be drawn as an owned one and the
    // checks would say nothing about locked roles.
    ASSERT_EQ(profile()->getRoleUser(1002), nullptr);
    CRoleSelcetLayout* p = pager();
    EXPECT_TRUE(locked(p, 1002));
    EXPECT_FALSE(locked(p, 1001));
    for (int line : {CRoleSelcetLayout::kScoreTextTag, CRoleSelcetLayout::kCoinTextTag}) {
        engine::ui::RichElementText* fresh = bonus(p, 1002, line);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->getText(), "+0%");
        EXPECT_FLOAT_EQ(fresh->getFontSize(), 18.f);
        EXPECT_EQ(fresh->getColor(), engine::Color3B(244, 57, 0));
        // An owned role is redrawn at once: gold, size 22.
        engine::ui::RichElementText* redrawn = bonus(p, 1001, line);
        EXPECT_FLOAT_EQ(redrawn->getFontSize(), 22.f);
        EXPECT_EQ(redrawn->getColor(), engine::Color3B(250, 201, 2));
    }
    // A locked role's slot shows the first skill.
    EXPECT_EQ(p->getSlotSkill(1), 1001);
}

// Owning a role changes just the profile; the page follows when updateRole is called for it. For a
// role not owned the call leaves the lock in place, and for an unknown id it must simply return.
TEST_F(RolePagerTest, UpdateRoleDropsTheLockOnceOwned) {
    CRoleSelcetLayout* p = pager();
    p->updateRole(1003);  // not owned: nothing
    EXPECT_TRUE(locked(p, 1003));
    own(1003);
    p->updateRole(1003);
    EXPECT_FALSE(locked(p, 1003));
    EXPECT_EQ(bonus(p, 1003, CRoleSelcetLayout::kScoreTextTag)->getFontSize(), 22.f);
    p->updateRole(4242);  // no such role
}

TEST_F(RolePagerTest, BonusSumsLevelSkillAndVip) {
    CRoleSelcetLayout* p = pager();
    // Taken while VIP is 0, as the next line makes sure, so these are the level and skill shares
    // to which the VIP numbers are added below.
    const auto [score, coin] = CRoleSelcetLayout::roleBonus(1001, false);
    ASSERT_EQ(profile()->getVip(), 0);
    EXPECT_EQ(bonus(p, 1001, CRoleSelcetLayout::kScoreTextTag)->getText(), "+" + std::to_string(int(score)) + "%");

    // Buying VIP raises every owned role's page by the VIP entry's numbers.
    const VipInfo* vip = DataManager::getInstance()->getAHashConfigManager()->getVipInfo(1);
    ASSERT_NE(vip, nullptr);
    profile()->setVip(1, false);
    p->updateRole(1001);
    // The base is cut to a whole number before the VIP bonus is added: a base of 12.7 with a bonus
    // of 10 would read +22%.
    EXPECT_EQ(bonus(p, 1001, CRoleSelcetLayout::kScoreTextTag)->getText(),
              "+" + std::to_string(int(score) + vip->scoreBonus) + "%");
    EXPECT_EQ(bonus(p, 1001, CRoleSelcetLayout::kCoinTextTag)->getText(),
              "+" + std::to_string(int(coin) + vip->coinBonus) + "%");
    // Role 1002 is not owned, so the VIP bonus does not show on its page.
    EXPECT_EQ(bonus(p, 1002, CRoleSelcetLayout::kCoinTextTag)->getText(), "+0%");
}

TEST_F(RolePagerTest, SelectRoleTurnsAndSelectSkillShowsInTheSelectedSlot) {
    CRoleSelcetLayout* p = pager();
    p->selectRole(1003);
    EXPECT_EQ(p->getSelectRoleID(), 1003);
    // An unknown role must leave the pager on the page it shows.
    p->selectRole(4242);
    EXPECT_EQ(p->getSelectRoleID(), 1003);

    const int selected = profile()->getCurSelRole();
    const auto& ids = p->getRoleIds();
    // Slots are counted by position in getRoleIds, not by role id: with 1001 to 1004 in that
    // order, role 1001 has slot 0. The selected role has to be in the list for the index to be
    // valid.
    const size_t at = std::find(ids.begin(), ids.end(), selected) - ids.begin();
    // The skill goes to the slot of the profile's selected role, although the pager was turned to
    // 1003 above. An unknown skill leaves the slot as it was.
    p->selectSkill(1003);
    EXPECT_EQ(p->getSlotSkill(at), 1003);
    p->selectSkill(4242);  // no such skill
    EXPECT_EQ(p->getSlotSkill(at), 1003);
}

// Popup 108 is the role screen and 107 the skill screen. The handlers are called with a null
// sender, so they must take the role from the current page and not from the button, and each press
// makes one click.
TEST_F(RolePagerTest, ButtonsOpenTheRoleAndSkillScreensOfTheCurrentPage) {
    CRoleSelcetLayout* p = pager();
    p->selectRole(1002);
    release([&](engine::Ref* s, auto t) { p->touchRole(s, t); }, nullptr);
    EXPECT_EQ(opened(108), 1);
    release([&](engine::Ref* s, auto t) { p->touchSkill(s, t); }, nullptr);
    EXPECT_EQ(opened(107), 1);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/key.wav", "sound/key.wav"}));
}

}  // namespace
