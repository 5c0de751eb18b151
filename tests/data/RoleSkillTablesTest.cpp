/*
 * Checks how the role and skill tables are read, how their level rows are looked up and how a
 * relay role or skill is drawn by weight. Each test writes a small CSV into a temporary folder,
 * builds a manager on its path and asks it for rows. Rows are mostly given out of ID order, so the
 * results show that the managers order by ID and not by file position. The draw tests use fixed
 * positions where the exact winner matters, and a seeded random source where only the set of
 * winners does.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataTestSupport.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"

using datatest::csv;

namespace {

const char* kRoleNames =
    "ID,Order,Name,Cost,StartLevel,ScoreAdd,GoldAdd,Jump,File,FunDecribe,EnergyAdd,SkillScoreAdd,PropScoreAdd,"
    "KillScoreAdd,CoinScoreAdd,RelayWeight";
const char* kRoleTypes = "int,int,string,int,int,int,int,int,string,string,int,int,int,int,int,int";

// The five bonus columns hold 1 to 5, so a loader that mixed two of them up would fail the test.
// The weight is the last cell, under RelayWeight.
std::string roleRow(int id, int weight, int jump = 2) {
    return std::to_string(id) + ",1,n,0,1,0,0," + std::to_string(jump) + ",spine/r.json,f,1,2,3,4,5," +
           std::to_string(weight);
}

// Returns the path as a string. Callers pass its c_str() straight to a constructor, and that
// pointer is valid only until the constructor's full expression ends.
std::string roleTable(datatest::TempDir& dir, std::initializer_list<std::string> rows) {
    return dir.write("role.csv", csv(kRoleNames, kRoleTypes, rows));
}

TEST(RoleConfig, ReadsTheRoleRowAndSumsRelayWeights) {
    datatest::TempDir dir;
    RoleConfigManager manager(roleTable(dir, {roleRow(1003, 2, 3), roleRow(1001, 5), roleRow(1002, 3)}).c_str());
    const _role* r = manager.getRoleInfo(1003);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Jump, 3);
    EXPECT_EQ(r->File, "spine/r.json");
    EXPECT_EQ(r->FunDecribe, "f");
    EXPECT_EQ(r->EnergyAdd, 1);
    EXPECT_EQ(r->SkillScoreAdd, 2);
    EXPECT_EQ(r->PropScoreAdd, 3);
    EXPECT_EQ(r->KillScoreAdd, 4);
    EXPECT_EQ(r->CoinScoreAdd, 5);
    // The weights 2, 5 and 3 add up to 10, whatever the order of the rows.
    EXPECT_EQ(manager.getRelayWeightTotal(), 10);
    EXPECT_EQ(manager.getRoleInfo(1004), nullptr);
    // Role 1003 comes first in the file, yet iteration starts at 1001.
    EXPECT_EQ(manager.getRoleInfos().begin()->first, 1001);
}

// The draw adds up weights in ID order and takes the first role whose running sum is at least r.
// The sums are 5, 8 and 10, so r = 5 still gives 1001 and r = 6 moves on to 1002. The first role
// thus wins six of the ten values and the last one only one.
TEST(RoleConfig, RelayDrawWalksAscendingIdsByWeight) {
    datatest::TempDir dir;
    RoleConfigManager manager(roleTable(dir, {roleRow(1003, 2), roleRow(1001, 5), roleRow(1002, 3)}).c_str());
    // r 0..5 give the first role, 6..8 the second, 9 the third.
    const int expected[10] = {1001, 1001, 1001, 1001, 1001, 1001, 1002, 1002, 1002, 1003};
    for (int r = 0; r < 10; ++r) EXPECT_EQ(manager.getRelayRoleInfoAt(r)->ID, expected[r]) << "r = " << r;
}

TEST(RoleConfig, ZeroWeightRows) {
    datatest::TempDir dir;
    // A weight-0 row that sorts first wins only r = 0; one that sorts later never wins.
    RoleConfigManager manager(
        roleTable(dir, {roleRow(1001, 0), roleRow(1002, 4), roleRow(1003, 0), roleRow(1004, 2)}).c_str());
    // The running sums are 0, 4, 4 and 6. At r = 0 the first sum already suffices, so 1001 wins; r
    // 1 to 4 give 1002 and r = 5 gives 1004. Role 1003 adds nothing to the sum 1002 has reached,
    // so it cannot be first.
    EXPECT_EQ(manager.getRelayRoleInfoAt(0)->ID, 1001);
    std::set<int> drawn;
    for (int r = 1; r < manager.getRelayWeightTotal(); ++r) drawn.insert(manager.getRelayRoleInfoAt(r)->ID);
    EXPECT_EQ(drawn, (std::set<int>{1002, 1004}));
    srand48(99);
    for (int i = 0; i < 500; ++i) ASSERT_NE(manager.getRandRelayRoleInfo()->ID, 1003);
}

// With a total of 0 there is no range to draw from, and a remainder by 0 is undefined in C++. The
// lowest ID is expected instead, here 1001 although it is second in the file. A manager without a
// table has no role to give and returns null.
TEST(RoleConfig, ZeroTotalAndEmptyTableNeverDivide) {
    datatest::TempDir dir;
    RoleConfigManager zero(roleTable(dir, {roleRow(1002, 0), roleRow(1001, 0)}).c_str());
    ASSERT_NE(zero.getRandRelayRoleInfo(), nullptr);
    EXPECT_EQ(zero.getRandRelayRoleInfo()->ID, 1001);
    RoleConfigManager empty(nullptr);
    EXPECT_EQ(empty.getRandRelayRoleInfo(), nullptr);
}

// UpCostMoney is left out on purpose, so that the tests can show it is optional;
// ReadsUpCostMoneyWhenPresent adds it back.
const char* kRoleUpNames =
    "ID,AttackTime,AttackGap,AttackSlot,DefenseTime,SpeedUpTime,MagnetTime,LifeRecover,LifeRecoverShow,LifeValue,"
    "EnergyAddPercentage,ScoreAddPercentage,CoinAddPercentage,UpCostCoins,UpCostDiamond,UpTopCostMoney";
const char* kRoleUpTypes = "int,float,float,int,float,float,float,int,int,int,int,int,int,int,int,int";

std::string roleUpRow(int id, int coins = 0, int top = 0) {
    return std::to_string(id) + ",5,0.5,3,5,6,8,20,10,100,1,2,3," + std::to_string(coins) + ",7," + std::to_string(top);
}

// A row ID is the role times 100 plus the level, and level -1 asks for the role's highest row. The
// highest row, 100103, is first in the file, so taking the last row read would give the wrong
// answer.
TEST(RoleUp, HighestRowAndLevelLookups) {
    datatest::TempDir dir;
    RoleUpManager manager(dir.write("roleup.csv", csv(kRoleUpNames, kRoleUpTypes,
                                                      {roleUpRow(100103, 3000, 80002), roleUpRow(100101),
                                                       roleUpRow(100102, 1000), roleUpRow(100201)}))
                              .c_str());
    EXPECT_EQ(manager.getMaxRoleupID(1001), 100103);
    ASSERT_NE(manager.getRoleUpInfo(1001, -1), nullptr);
    EXPECT_EQ(manager.getRoleUpInfo(1001, -1)->ID, 100103);
    EXPECT_EQ(manager.getRoleUpInfo(1001, -1)->UpTopCostMoney, 80002);
    // A role can rise while the next level has a row: from level 2 there is 100103, from level 3
    // there is no 100104.
    EXPECT_TRUE(manager.isCanUpLevel(1001, 2));
    EXPECT_FALSE(manager.isCanUpLevel(1001, 3));
    // By that numbering, role 1001 at level 100 would be 100200, already outside the role's own
    // hundred, and level 0 would be 100100. Neither has a row, so both give null.
    EXPECT_EQ(manager.getRoleUpInfo(1001, 100), nullptr);
    EXPECT_EQ(manager.getRoleUpInfo(1001, 0), nullptr);
    EXPECT_EQ(manager.getRoleUpInfo(1002, -2), nullptr);  // never another role's row
    EXPECT_EQ(manager.getRoleUpInfo(1001, 2)->UpCostCoins, 1000);
    EXPECT_EQ(manager.getRoleUpInfo(100102)->UpCostDiamond, 7);
    EXPECT_EQ(manager.getMaxRoleupID(1002), 100201);
    // A role without rows has 0 as its highest ID, and asking for its level -1 gives null.
    EXPECT_EQ(manager.getMaxRoleupID(1005), 0);
    EXPECT_EQ(manager.getRoleUpInfo(1005, -1), nullptr);
    // The optional column is absent here: it reads as 0.
    EXPECT_EQ(manager.getRoleUpInfo(100101)->UpCostMoney, 0);
    const _roleup* row = manager.getRoleUpInfo(100101);
    EXPECT_FLOAT_EQ(row->AttackTime, 5);
    EXPECT_FLOAT_EQ(row->AttackGap, 0.5f);
    EXPECT_EQ(row->AttackSlot, 3);
    EXPECT_FLOAT_EQ(row->DefenseTime, 5);
    EXPECT_FLOAT_EQ(row->SpeedUpTime, 6);
    EXPECT_FLOAT_EQ(row->MagnetTime, 8);
    EXPECT_EQ(row->LifeRecover, 20);
    EXPECT_EQ(row->LifeRecoverShow, 10);
    EXPECT_EQ(row->LifeValue, 100);
    EXPECT_EQ(row->EnergyAddPercentage, 1);
    EXPECT_EQ(row->ScoreAddPercentage, 2);
    EXPECT_EQ(row->CoinAddPercentage, 3);
}

TEST(RoleUp, ReadsUpCostMoneyWhenPresent) {
    datatest::TempDir dir;
    RoleUpManager manager(
        dir.write("roleup.csv", csv(std::string(kRoleUpNames) + ",UpCostMoney", std::string(kRoleUpTypes) + ",int",
                                    {roleUpRow(100401) + ",1", roleUpRow(100402) + ",0"}))
            .c_str());
    EXPECT_EQ(manager.getRoleUpInfo(1004, 1)->UpCostMoney, 1);
    EXPECT_EQ(manager.getRoleUpInfo(1004, 2)->UpCostMoney, 0);
}

const char* kSkillNames = "ID,Type,Obstacle,Invincible,LevelUp,Star,Score,Price,Name,Ico,Sound,Note,RelayWeight";
const char* kSkillTypes = "int,int,bool,bool,int,int,int,int,string,string,string,string,int";

// The same draw rule as for roles: the weights in ID order are 5, 3 and 2, so positions 5, 6 and 9
// fall to 1001, 1002 and 1003.
TEST(SkillConfig, RowsAndRelayDraw) {
    datatest::TempDir dir;
    SkillConfigManager manager(dir.write("skill.csv", csv(kSkillNames, kSkillTypes,
                                                          {"1002,2,0,0,3,4,200,0,w,s2.png,sound/w,n2,3",
                                                           "1001,1,0,0,5,3,100,0,o,s1.png,sound/o,n1,5",
                                                           "1003,3,1,1,3,4,300,0,i,s3.png,sound/i,n3,2"}))
                                   .c_str());
    const _skillInfo* ice = manager.getSkillInfo(1003);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->Type, 3);
    EXPECT_TRUE(ice->Obstacle);
    EXPECT_TRUE(ice->Invincible);
    EXPECT_EQ(ice->LevelUp, 3);
    EXPECT_EQ(ice->Star, 4);
    EXPECT_EQ(ice->Score, 300);
    EXPECT_EQ(ice->Ico, "s3.png");
    EXPECT_EQ(ice->Sound, "sound/i");
    EXPECT_EQ(ice->Note, "n3");
    EXPECT_EQ(manager.getSkillInfo(1004), nullptr);
    EXPECT_EQ(manager.getRelayWeightTotal(), 10);
    EXPECT_EQ(manager.getRelaySkillInfoAt(5)->ID, 1001);
    EXPECT_EQ(manager.getRelaySkillInfoAt(6)->ID, 1002);
    EXPECT_EQ(manager.getRelaySkillInfoAt(9)->ID, 1003);
    // The fixed seed makes the 300 draws repeat on every run. Skill 1003 wins just one position in
    // ten, so the number of draws must be large enough for it to turn up.
    srand48(3);
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) drawn.insert(manager.getRandRelaySkillInfo()->ID);
    EXPECT_EQ(drawn, (std::set<int>{1001, 1002, 1003}));
}

const char* kSkillUpNames = "ID,ScoreAdd,CoinAdd,Time,AttackGap,SlotNumber,Energy,UpCoin,UpDiamond,MaxPrice";
const char* kSkillUpTypes = "int,int,int,float,float,int,int,int,int,int";

// The level rules match those of the role table: -1 gives the highest row, and level 0, level 100
// or a skill without rows gives null.
TEST(SkillUp, HighestRowAndLevelLookups) {
    datatest::TempDir dir;
    std::initializer_list<std::string> rows = {"100101,0,0,5,0.4,3,100,0,0,0", "100102,2,2,6,0.35,4,95,1000,0,0",
                                               "100103,4,4,7,0.3,5,90,2000,0,0", "100104,6,6,8,0.25,6,85,3000,5,0",
                                               "100105,8,8,9,0.2,7,80,4000,0,60002"};
    SkillUpConfigManager manager(dir.write("skillLevel.csv", csv(kSkillUpNames, kSkillUpTypes, rows)).c_str());
    ASSERT_NE(manager.getSkillLevelInfo(1001, -1), nullptr);
    EXPECT_EQ(manager.getSkillLevelInfo(1001, -1)->ID, 100105);
    EXPECT_EQ(manager.getSkillLevelInfo(1001, -1)->MaxPrice, 60002);
    EXPECT_FALSE(manager.isCanUpLevel(1001, 5));
    EXPECT_TRUE(manager.isCanUpLevel(1001, 4));
    EXPECT_EQ(manager.getSkillLevelInfo(1001, 0), nullptr);
    EXPECT_EQ(manager.getSkillLevelInfo(1001, 100), nullptr);
    EXPECT_EQ(manager.getSkillLevelInfo(1002, -1), nullptr);
    EXPECT_EQ(manager.getMaxSkillUpID(1001), 100105);
    // Level 4 is row 100104, the only one with a nonzero UpDiamond, so that column is checked with
    // a real value. UpCostMoney has no column in this table and reads as 0.
    const _skillLevelInfo* row = manager.getSkillLevelInfo(1001, 4);
    EXPECT_EQ(row->ScoreAdd, 6);
    EXPECT_EQ(row->CoinAdd, 6);
    EXPECT_FLOAT_EQ(row->Time, 8);
    EXPECT_FLOAT_EQ(row->AttackGap, 0.25f);
    EXPECT_EQ(row->SlotNumber, 6);
    EXPECT_EQ(row->Energy, 85);
    EXPECT_EQ(row->UpCoin, 3000);
    EXPECT_EQ(row->UpDiamond, 5);
    EXPECT_EQ(row->UpCostMoney, 0);
}

}  // namespace
