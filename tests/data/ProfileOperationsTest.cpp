// The profile operations: when a success is saved and the rules
// each operation keeps (refusals: ProfileRefusalsTest).
#include "ProfileTestSupport.h"
#include "data/Util.h"

using namespace profiletest;

namespace {

// One operation for the save test. The op passes its flag on as the save argument and returns 0
// for success. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct SaveCase {
    const char* name;
    std::function<int(UserDataManager&, bool)> op;
};

class SaveFlagTest : public ProfileTest, public ::testing::WithParamInterface<SaveCase> {};

// The op runs twice, first without and then with saving, so it must succeed twice in a row and
// must change the record on its first run. The purse is filled beforehand so that the price is
// never the reason for a failure.
TEST_P(SaveFlagTest, SuccessIsSavedOnlyWhenAsked) {
    UserDataManager& p = load();
    p.setCoin(100000, false);
    p.setDiamond(1000, false);
    p.save();
    const std::string before = stored();
    EXPECT_EQ(GetParam().op(p, false), 0);
    EXPECT_EQ(stored(), before);
    const std::string changed = p.toRecordText();
    // Without this check an op that did nothing would pass the one before it. The store holds the
    // record as Base64, so it is decoded before the comparison.
    EXPECT_NE(changed, engine::Base64::decodeToString(before));
    EXPECT_EQ(GetParam().op(p, true), 0);
    EXPECT_EQ(storedText(), p.toRecordText());
}

// roleUp and skillUp climb from level 1 to 3 over the two runs, paying coins for the first step
// and diamonds for the second. storeFantuan returns the new counter and not a code, so its case
// turns a value of zero or more into 0.
INSTANTIATE_TEST_SUITE_P(
    Ops, SaveFlagTest,
    ::testing::Values(SaveCase{"setCoin", [](auto& p, bool s) { return p.setCoin(p.getCoin() - 1, s); }},
                      SaveCase{"addCoin", [](auto& p, bool s) { return p.addCoin(5, s, false); }},
                      SaveCase{"addDiamond", [](auto& p, bool s) { return p.addDiamond(5, s, false); }},
                      SaveCase{"roleUp", [](auto& p, bool s) { return p.doRoleUp(1001, false, s); }},
                      SaveCase{"skillUp", [](auto& p, bool s) { return p.doSkillUp(1001, false, s); }},
                      SaveCase{"buyTool", [](auto& p, bool s) { return p.buyGameTool(1001, 0, s); }},
                      SaveCase{"addTool", [](auto& p, bool s) { return p.addGameTool(1003, 2, s); }},
                      SaveCase{"stamina", [](auto& p, bool s) { return p.storeFantuan(-1, s) >= 0 ? 0 : 1; }},
                      SaveCase{"packPay", [](auto& p, bool s) { return p.addPackPayTime(1061, 1, s); }},
                      SaveCase{"nameTime", [](auto& p, bool s) { return p.addNameTime(1, s); }},
                      SaveCase{"disIndex", [](auto& p, bool s) { return p.setDisIndex(p.getDisIndex() + 1, s); }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace

// The last argument of addCoin decides whether the amount also feeds counter 21212. The 300 coins
// raise the purse and the lifetime total alone, the 700 raise the counter as well, so the total
// ends at 1000 and the counter at 700.
TEST_F(ProfileTest, AddCoinCountsLifetimeCoinsAndTheShopEventOnlyWhenAsked) {
    UserDataManager& p = load();
    EXPECT_EQ(p.addCoin(0, false, true), 0);
    EXPECT_EQ(p.addCoin(300, false, false), 0);
    EXPECT_EQ(p.getAccumCoin(), 300);
    EXPECT_EQ(p.getTaskUserInfos().counters.at(21212), 0);
    EXPECT_EQ(p.addCoin(700, false, true), 0);
    EXPECT_EQ(p.getCoin(), 11000);
    EXPECT_EQ(p.getAccumCoin(), 1000);
    EXPECT_EQ(p.getTaskUserInfos().counters.at(21212), 700);
    EXPECT_EQ(p.getTaskUserInfos().tasks.at(1201001), 700);  // accumulating, target 1000
    // setCoin overwrites the purse and leaves the lifetime total alone.
    p.setCoin(5, false);
    EXPECT_EQ(p.getAccumCoin(), 1000);
    EXPECT_EQ(p.getDiamond(), 100);
}

// The price is exactly 500, so the purse test must let an equal amount through. The refusal tests
// hold the other side of the edge, 499.
TEST_F(ProfileTest, RoleUpWithExactCoinsLeavesZeroAndFollowsTheLeagueRow) {
    UserDataManager& p = load();
    p.setCoin(500, false);
    EXPECT_EQ(p.doRoleUp(1001, false, false), 0);
    EXPECT_EQ(p.getCoin(), 0);
    EXPECT_EQ(p.getRoleUser(1001)->level, 2);
    EXPECT_EQ(p.getPlayerRankRow()->roleLevel, 2);
    EXPECT_EQ(p.getTaskUserInfos().counters.at(10011010), 1);
}

// The last digit of a price to the maximum picks the currency and the digits before it are the
// amount: 5002 is 500 with digit 2 for coins, 301 is 30 with digit 1 for diamonds.
TEST_F(ProfileTest, RoleToMaxChargesByPriceDigitAddsUnownedRolesAndReportsTheTargetLevel) {
    UserDataManager& p = load();
    // 393: amount 39, digit 3 charges nothing; the role is added, not selected.
    EXPECT_EQ(p.doRoleUp(1003, true, false), 0);
    EXPECT_EQ(p.getCoin(), 10000);
    EXPECT_EQ(p.getDiamond(), 100);
    ASSERT_NE(p.getRoleUser(1003), nullptr);
    EXPECT_EQ(p.getRoleUser(1003)->level, 2);
    EXPECT_EQ(p.getRoleUser(1003)->skillId, 1001);
    EXPECT_EQ(p.getCurSelRole(), 1001);
    // 5002: 500 coins, charged even when already at the maximum.
    p.getRoleUser(1001)->level = 3;
    // Both calls take 500, the second one at level 4 already, so 10000 falls to 9000. The raise by
    // a single level is refused at the maximum instead.
    EXPECT_EQ(p.doRoleUp(1001, true, false), 0);
    EXPECT_EQ(p.getRoleUser(1001)->level, 4);
    EXPECT_EQ(p.doRoleUp(1001, true, false), 0);
    EXPECT_EQ(p.getCoin(), 9000);
    // The event amount is the target level each time (4 + 4).
    EXPECT_EQ(p.getTaskUserInfos().counters.at(10011010), 8);
    EXPECT_EQ(p.getPlayerRankRow()->roleLevel, 4);
    // 301: 30 diamonds.
    EXPECT_EQ(p.doRoleUp(1002, true, false), 0);
    EXPECT_EQ(p.getDiamond(), 70);
}

// Role 1002 costs 3000 coins and role 1003 costs 60 diamonds, so the purse goes from 10000 to 7000
// coins and from 100 to 40 diamonds.
TEST_F(ProfileTest, UnlockRolePaysBothPricesAndDoesNotTestOwnership) {
    UserDataManager& p = load();
    EXPECT_EQ(p.unlockRole(1002, false, false), 0);
    EXPECT_EQ(p.getCoin(), 7000);
    EXPECT_EQ(p.getRoleUser(1002)->level, 1);
    EXPECT_EQ(p.unlockRole(1003, false, false), 0);
    EXPECT_EQ(p.getDiamond(), 40);
    p.getRoleUser(1002)->level = 3;
    // Unlocking an owned role succeeds: it takes the 3000 coins again and puts the role back to
    // level 1. Testing for ownership is up to the caller.
    EXPECT_EQ(p.unlockRole(1002, false, false), 0);
    EXPECT_EQ(p.getCoin(), 4000);
    EXPECT_EQ(p.getRoleUser(1002)->level, 1);
    EXPECT_EQ(p.getRoles().size(), 3u);
}

TEST_F(ProfileTest, SelectRoleKeepsTheLeagueRowSkillAndSelectSkillSetsBoth) {
    UserDataManager& p = load();
    p.unlockSkill(1002, true, false);
    EXPECT_EQ(p.selectSkill(1002, false), 0);
    EXPECT_EQ(p.getCurSkill(), 1002);
    EXPECT_EQ(p.getPlayerRankRow()->skill, 1002);
    p.unlockRole(1002, true, false);
    p.getRoleUser(1002)->level = 2;
    EXPECT_EQ(p.selectRole(1002, false), 0);
    EXPECT_EQ(p.getCurSelRole(), 1002);
    // The skill in use is stored with the role, so it changes along with the selection. The league
    // row keeps the last skill set through selectSkill, and the two differ from here on.
    EXPECT_EQ(p.getCurSkill(), 1001);
    EXPECT_EQ(p.getPlayerRankRow()->role, 1002);
    EXPECT_EQ(p.getPlayerRankRow()->roleLevel, 2);
    EXPECT_EQ(p.getPlayerRankRow()->skill, 1002);
}

// The steps cost 1500 coins, 15 diamonds and 800 coins, which leaves 7700 coins and 85 diamonds.
// The league row still names skill 1001 at the end because none of these calls selects a skill.
TEST_F(ProfileTest, SkillUnlockAndRaiseLeaveTheLeagueRowAlone) {
    UserDataManager& p = load();
    // A level of 1 therefore does not prove that the skill is owned.
    EXPECT_EQ(p.getSkillLevel(1002), 1);  // not owned reads as 1
    EXPECT_EQ(p.unlockSkill(1002, false, false), 0);
    EXPECT_EQ(p.getCoin(), 8500);
    EXPECT_EQ(p.doSkillUp(1002, true, false), 0);
    EXPECT_EQ(p.getSkillLevel(1002), 2);
    EXPECT_EQ(p.getDiamond(), 85);
    EXPECT_EQ(p.doSkillUp(1001, false, false), 0);
    EXPECT_EQ(p.getCoin(), 7700);
    EXPECT_EQ(p.getSkillLevel(1001), 2);
    // A skill not owned is raised straight to its maximum (digit 0: free).
    EXPECT_EQ(p.doSkillUp(1003, true, false), 0);
    EXPECT_EQ(p.getSkillLevel(1003), 1);
    EXPECT_EQ(p.getPlayerRankRow()->skill, 1001);
}

TEST_F(ProfileTest, QuizPaperToolBecomesOneMailSavedAtOnce) {
    UserDataManager& p = load();
    const std::string before = stored();
    // The save argument is false, yet the record is in the store afterwards: a quiz paper is
    // turned into a mail and written at once. A count of 3 still makes a single mail, and no tool
    // is added.
    EXPECT_EQ(p.addGameTool(1027, 3, false), 0);
    ASSERT_EQ(p.getMails().size(), 1u);
    const _mailMsg& mail = p.getMails().begin()->second;
    EXPECT_EQ(mail.getType(), 12);
    EXPECT_EQ(mail.title, "答题B卷");
    EXPECT_NE(stored(), before);
    EXPECT_EQ(storedText(), p.toRecordText());
    EXPECT_EQ(recorder->count(MSGDATA_MAIL_BADGE), 1);
    // The count is ignored, even zero.
    EXPECT_EQ(p.addGameTool(1026, 0, false), 0);
    EXPECT_EQ(p.getMails().size(), 2u);
    EXPECT_EQ(p.getPropNumber(1027), 0);
}

// Tool 5 goes into the stamina counter, 10 + 3 = 13, and never becomes a tool entry.
TEST_F(ProfileTest, StaminaToolAddsToTheCounterWithoutMessage) {
    UserDataManager& p = load();
    EXPECT_EQ(p.addGameTool(5, 3, false), 0);
    EXPECT_EQ(p.getFantuan(), 13);
    EXPECT_EQ(p.getPropNumber(5), 0);
    EXPECT_TRUE(recorder->ids.empty());
}

TEST_F(ProfileTest, OtherToolSendsItsCountMessageBeforeTheSave) {
    UserDataManager& p = load();
    std::string storeAtMessage;
    // The hook runs while the message is being sent and copies the store as it is at that moment.
    // A screen that reacts to the message must therefore ask the profile for the count, not the
    // store.
    recorder->onMessage = [&] { storeAtMessage = storedText(); };
    EXPECT_EQ(p.addGameTool(1003, 2, true), 0);
    ASSERT_EQ(recorder->ids, std::vector<int>{MSGDATA_TOOL_COUNT});
    EXPECT_EQ(recorder->values[0], 1003);
    EXPECT_EQ(p.getPropNumber(1003), 2);
    EXPECT_EQ(Util::spilt(storeAtMessage, "#")[5], "");  // not yet saved when the screen heard of it
    EXPECT_EQ(Util::spilt(storedText(), "#")[5], "1003*2");
}

// A price of zero or less means the table price, and a positive one replaces it: 10000 - 500 - 40
// = 9460. Unlike addGameTool, buying sends no count message.
TEST_F(ProfileTest, BuyToolPricesAndItsEvent) {
    UserDataManager& p = load();
    EXPECT_EQ(p.buyGameTool(1001, 0, false), 0);  // table price 500
    EXPECT_EQ(p.getCoin(), 9500);
    EXPECT_EQ(p.buyGameTool(1001, 40, false), 0);  // a given price wins
    EXPECT_EQ(p.getCoin(), 9460);
    EXPECT_EQ(p.buyGameTool(1010, -5, false), 0);  // table price 0
    EXPECT_EQ(p.getCoin(), 9460);
    EXPECT_EQ(p.getPropNumber(1001), 2);
    EXPECT_EQ(p.getPropNumber(1010), 1);
    EXPECT_EQ(p.getDiamond(), 100);  // coins only
    EXPECT_TRUE(recorder->ids.empty());
}

// An entry in getProps() does not mean that the tool is held, so its count has to be read. at()
// would throw here if the entry were erased.
TEST_F(ProfileTest, UsingTheLastToolKeepsItsEntryAtZero) {
    UserDataManager& p = load();
    p.addGameTool(1001, 1, false);
    EXPECT_EQ(p.useGameTool(1001, false), 0);
    EXPECT_EQ(p.getProps().at(1001), 0);
}

TEST_F(ProfileTest, GuideStepOnlyRisesAndAnEqualStepSavesNothing) {
    UserDataManager& p = load();
    p.setGuideStep(3, true);
    EXPECT_EQ(p.getGuideStep(), 3);
    const std::string before = stored();
    // This unsaved change makes a stray save visible. Without it, a save would write the same text
    // again and the comparison would pass.
    p.setCoin(1, false);
    p.setGuideStep(3, true);
    EXPECT_EQ(stored(), before);
    p.setGuideStep(2, true);
    EXPECT_EQ(p.getGuideStep(), 3);
    EXPECT_EQ(stored(), before);
}

TEST_F(ProfileTest, SmallSettersAndCounters) {
    UserDataManager& p = load();
    // setMusicFlag returns the flag it replaces: first the starting 17, which is 0x11, then the
    // 0x01 just set.
    EXPECT_EQ(p.setMusicFlag(0x01, false), 17);
    EXPECT_EQ(p.setMusicFlag(0x11, false), 0x01);
    EXPECT_EQ(p.setNickName("新名字", false), 0);
    EXPECT_EQ(p.getPlayerRankRow()->name, "新名字");
    EXPECT_EQ(p.addPackPayTime(1061, 2, false), 0);
    EXPECT_EQ(p.addPackPayTime(1061, 1, false), 0);
    EXPECT_EQ(p.getPackPayInfo().at(1061), 3);
    const std::string before = stored();
    p.addExchageBatch(42);
    EXPECT_TRUE(p.haveExchageBatch(42));
    EXPECT_FALSE(p.haveExchageBatch(41));
    EXPECT_EQ(stored(), before);
    // storeFantuan returns the new counter: 10 - 11 = -1, then -1 + 20 = 19.
    EXPECT_EQ(p.storeFantuan(-11, false), -1);  // unbounded
    EXPECT_EQ(p.storeFantuan(20, false), 19);
}
