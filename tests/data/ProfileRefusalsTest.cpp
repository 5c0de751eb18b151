// The profile operations' refusals: each returns its code and changes and saves nothing.
#include "ProfileTestSupport.h"

using namespace profiletest;

namespace {

// One refusal. prepare brings the profile into the state in which the op must fail and may be
// null. The op has to pass save as true, because with false an unchanged store would prove
// nothing.
struct RefusalCase {
    const char* name;
    std::function<void(UserDataManager&)> prepare;
    std::function<int(UserDataManager&)> op;  // called with save = true
    int expected;
};

class RefusalTest : public ProfileTest, public ::testing::WithParamInterface<RefusalCase> {};

// The order matters. The profile is saved after prepare, so memory and store agree before the op
// runs, and the messages are cleared last, because preparing can send some of its own.
TEST_P(RefusalTest, ReturnsItsCodeAndChangesAndSavesNothing) {
    UserDataManager& p = load();
    // Calling an empty std::function throws, so cases without a preparation are skipped here.
    if (GetParam().prepare) GetParam().prepare(p);
    p.save();
    const std::string text = p.toRecordText();
    const std::string inStore = stored();
    recorder->clear();
    EXPECT_EQ(GetParam().op(p), GetParam().expected);
    // The text shows a change in memory and the store shows a save. An op that changed the profile
    // before refusing, or saved in spite of it, fails one of the two.
    EXPECT_EQ(p.toRecordText(), text);
    EXPECT_EQ(stored(), inStore);
    EXPECT_TRUE(recorder->ids.empty());
}

// Sets the purse without saving, since the test saves after preparing. Many cases use one less
// than the price to test its edge: 2999 for the role that costs 3000, 59 for the one that costs 60
// diamonds, 1499 for the skill that costs 1500.
void coins(UserDataManager& p, int c) { p.setCoin(c, false); }
void diamonds(UserDataManager& p, int d) { p.setDiamond(d, false); }

// The code depends on the reason and not on the operation: 2 is too few coins and 4 too few
// diamonds, whether a role, a skill or a tool is paid for. Roles use 6 for unknown, 7 for not
// owned and 9 for the maximum; skills use 16, 13 and 15, and 14 for one already owned. A tool that
// cannot be used gives 12. Negative coins give 3 and negative diamonds 5, while a bad name, count
// or tool gives 1.
INSTANTIATE_TEST_SUITE_P(
    Codes, RefusalTest,
    ::testing::Values(
        RefusalCase{"setCoinNegative", nullptr, [](auto& p) { return p.setCoin(-1, true); }, 3},
        RefusalCase{"addCoinNegative", nullptr, [](auto& p) { return p.addCoin(-1, true, true); }, 3},
        RefusalCase{"setDiamondNegative", nullptr, [](auto& p) { return p.setDiamond(-1, true); }, 5},
        RefusalCase{"addDiamondNegative", nullptr, [](auto& p) { return p.addDiamond(-7, true, true); }, 5},
        RefusalCase{"setMaxScoreNegative", nullptr, [](auto& p) { return p.setMaxSocre(-1, true); }, 10},
        RefusalCase{"setMaxDistanceNegative", nullptr, [](auto& p) { return p.setMaxDistance(-1, true); }, 11},
        RefusalCase{"selectRoleNotOwned", nullptr, [](auto& p) { return p.selectRole(1002, true); }, 7},
        RefusalCase{"unlockRoleUnknown", nullptr, [](auto& p) { return p.unlockRole(9999, true, true); }, 6},
        RefusalCase{"unlockRoleShortOfCoins", [](auto& p) { coins(p, 2999); },
                    [](auto& p) { return p.unlockRole(1002, false, true); }, 2},
        RefusalCase{"unlockRoleShortOfDiamonds", [](auto& p) { diamonds(p, 59); },
                    [](auto& p) { return p.unlockRole(1003, false, true); }, 4},
        RefusalCase{"roleUpNotOwned", nullptr, [](auto& p) { return p.doRoleUp(1002, false, true); }, 7},
        RefusalCase{"roleUpAtMax", [](auto& p) { p.getRoleUser(1001)->level = 4; },
                    [](auto& p) { return p.doRoleUp(1001, false, true); }, 9},
        RefusalCase{"roleUpShortOfCoins", [](auto& p) { coins(p, 499); },
                    [](auto& p) { return p.doRoleUp(1001, false, true); }, 2},
        RefusalCase{"roleUpShortOfDiamonds",
                    [](auto& p) {
                        // getRoleUser returns a pointer into the profile, so this sets the level
                        // without paying. The step from level 1 costs coins, and it takes level 2
                        // to reach one that costs diamonds.
                        p.getRoleUser(1001)->level = 2;
                        diamonds(p, 4);
                    },
                    [](auto& p) { return p.doRoleUp(1001, false, true); }, 4},
        RefusalCase{"roleToMaxShortOfCoins", [](auto& p) { coins(p, 499); },
                    [](auto& p) { return p.doRoleUp(1001, true, true); }, 2},
        RefusalCase{"roleToMaxShortOfDiamonds", [](auto& p) { diamonds(p, 29); },
                    [](auto& p) { return p.doRoleUp(1002, true, true); }, 4},
        RefusalCase{"unlockSkillUnknown", nullptr, [](auto& p) { return p.unlockSkill(9999, true, true); }, 16},
        RefusalCase{"unlockSkillOwned", nullptr, [](auto& p) { return p.unlockSkill(1001, true, true); }, 14},
        RefusalCase{"unlockSkillShortOfCoins", [](auto& p) { coins(p, 1499); },
                    [](auto& p) { return p.unlockSkill(1002, false, true); }, 2},
        RefusalCase{"unlockSkillShortOfDiamonds", [](auto& p) { diamonds(p, 19); },
                    [](auto& p) { return p.unlockSkill(1003, false, true); }, 4},
        RefusalCase{"skillUpNotOwned", nullptr, [](auto& p) { return p.doSkillUp(1002, false, true); }, 13},
        RefusalCase{"skillUpAtMax", [](auto& p) { p.doSkillUp(1001, true, false); },
                    [](auto& p) { return p.doSkillUp(1001, false, true); }, 15},
        RefusalCase{"skillUpShortOfCoins", [](auto& p) { coins(p, 799); },
                    [](auto& p) { return p.doSkillUp(1001, false, true); }, 2},
        RefusalCase{"skillUpShortOfDiamonds",
                    [](auto& p) {
                        // The first raise is paid in coins and brings the skill to level 2, where
                        // the next step costs diamonds and 9 are too few.
                        p.doSkillUp(1001, false, false);
                        diamonds(p, 9);
                    },
                    [](auto& p) { return p.doSkillUp(1001, false, true); }, 4},
        RefusalCase{"skillToMaxShortOfCoins", [](auto& p) { coins(p, 199); },
                    [](auto& p) { return p.doSkillUp(1001, true, true); }, 2},
        RefusalCase{"skillToMaxShortOfDiamonds", [](auto& p) { diamonds(p, 14); },
                    [](auto& p) { return p.doSkillUp(1002, true, true); }, 4},
        RefusalCase{"selectSkillNotOwned", nullptr, [](auto& p) { return p.selectSkill(1002, true); }, 13},
        RefusalCase{"useToolAbsent", nullptr, [](auto& p) { return p.useGameTool(1001, true); }, 12},
        RefusalCase{"useToolAtZero",
                    [](auto& p) {
                        // Adding one tool and using it leaves an entry with count 0. It must be
                        // refused with the same code as a tool that was never there, so the count
                        // decides and not the entry.
                        p.addGameTool(1001, 1, false);
                        p.useGameTool(1001, false);
                    },
                    [](auto& p) { return p.useGameTool(1001, true); }, 12},
        RefusalCase{"addToolZero", nullptr, [](auto& p) { return p.addGameTool(1001, 0, true); }, 1},
        RefusalCase{"addToolNegative", nullptr, [](auto& p) { return p.addGameTool(1001, -3, true); }, 1},
        RefusalCase{"addStaminaZero", nullptr, [](auto& p) { return p.addGameTool(5, 0, true); }, 1},
        RefusalCase{"addStaminaNegative", nullptr, [](auto& p) { return p.addGameTool(5, -1, true); }, 1},
        RefusalCase{"buyUnknownPropAtTablePrice", nullptr, [](auto& p) { return p.buyGameTool(9999, 0, true); }, 1},
        RefusalCase{"buyShortAtTablePrice", [](auto& p) { coins(p, 499); },
                    [](auto& p) { return p.buyGameTool(1001, 0, true); }, 2},
        RefusalCase{"buyShortAtGivenPrice", [](auto& p) { coins(p, 49); },
                    [](auto& p) { return p.buyGameTool(1003, 50, true); }, 2},
        RefusalCase{"nickNameEmpty", nullptr, [](auto& p) { return p.setNickName("", true); }, 1},
        RefusalCase{"nickNameWithHash", nullptr, [](auto& p) { return p.setNickName("a#b", true); }, 1},
        RefusalCase{"nickNameWithPlus", nullptr, [](auto& p) { return p.setNickName("a+b", true); }, 1},
        RefusalCase{"nickNameWithStar", nullptr, [](auto& p) { return p.setNickName("*", true); }, 1},
        RefusalCase{"shouChongNegative", nullptr, [](auto& p) { return p.setShouChongCount(-1, true); }, 1},
        RefusalCase{"dailyShareZero", nullptr, [](auto& p) { return p.addDailyShare(0, true); }, 1},
        RefusalCase{"yueKaNegative", nullptr, [](auto& p) { return p.setYueKaCount(-1, true); }, 1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
