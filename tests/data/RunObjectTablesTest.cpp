/*
 * Checks how the monster, obstacle, coin, enemy and prop tables turn CSV rows into records found
 * by code. Each test writes a table into a temporary folder, builds the manager on it and compares
 * fields. Beyond plain reading, the tests pin down the rules for imperfect input: the first of two
 * rows with one code wins, empty or absent cells read as empty or zero, and a null path or absent
 * file leaves the manager without rows. One test also captures the log to check how absent columns
 * are reported.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DataTestSupport.h"
#include "data/CoinConfigManager.h"
#include "data/EnemyConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PropConfigManager.h"
#include "engine/platform/Log.h"

using datatest::csv;

namespace {

// Names, types and row cells are matched by position across 29 columns, so a column added here
// needs a type and a cell in every row at the same place.
const char* kMonsterNames =
    "code,name,hurt,hurtdie,width,height,type,follow,speed,angle,startoffsetx,startoffsety,active,activetime,"
    "delay,followtime,followspeed,floatrange,floatcycle,floatup,energy,score,activefile,activename,file,"
    "attacksound,particlefile,particlex,particley";
const char* kMonsterTypes =
    "int,string,int,bool,float,float,int,bool,float,float,float,float,float,float,float,float,float,float,float,"
    "bool,int,int,string,string,string,string,string,float,float";

// Most cells differ from their neighbours, so a value read from the wrong column shows up. The row
// also covers a name outside ASCII, fractions and a negative number.
TEST(MonsterConfig, ReadsEveryColumn) {
    datatest::TempDir dir;
    MonsterConfigManager manager(
        dir.write("monster.csv", csv(kMonsterNames, kMonsterTypes,
                                     {"3001,鸟,2,1,80,60,1,1,500,10,200,150,900,0.5,1.25,0.75,100,20,1.5,1,5,100,"
                                      "spine/w.json,play,spine/m.json,sound/bird,particle/f.plist,3,-4"}))
            .c_str());
    const _monster* m = manager.getMonsterInfo(3001);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->code, 3001);
    EXPECT_EQ(m->name, "鸟");
    EXPECT_EQ(m->hurt, 2);
    EXPECT_TRUE(m->hurtdie);
    EXPECT_FLOAT_EQ(m->width, 80);
    EXPECT_FLOAT_EQ(m->height, 60);
    EXPECT_EQ(m->type, 1);
    EXPECT_TRUE(m->follow);
    EXPECT_FLOAT_EQ(m->speed, 500);
    EXPECT_FLOAT_EQ(m->angle, 10);
    EXPECT_FLOAT_EQ(m->startoffsetx, 200);
    EXPECT_FLOAT_EQ(m->startoffsety, 150);
    EXPECT_FLOAT_EQ(m->active, 900);
    EXPECT_FLOAT_EQ(m->activetime, 0.5f);
    EXPECT_FLOAT_EQ(m->delay, 1.25f);
    EXPECT_FLOAT_EQ(m->followtime, 0.75f);
    EXPECT_FLOAT_EQ(m->followspeed, 100);
    EXPECT_FLOAT_EQ(m->floatrange, 20);
    EXPECT_FLOAT_EQ(m->floatcycle, 1.5f);
    EXPECT_TRUE(m->floatup);
    EXPECT_EQ(m->energy, 5);
    EXPECT_EQ(m->score, 100);
    EXPECT_EQ(m->activefile, "spine/w.json");
    EXPECT_EQ(m->activename, "play");
    EXPECT_EQ(m->file, "spine/m.json");
    EXPECT_EQ(m->attacksound, "sound/bird");
    EXPECT_EQ(m->particlefile, "particle/f.plist");
    EXPECT_FLOAT_EQ(m->particlex, 3);
    EXPECT_FLOAT_EQ(m->particley, -4);
}

// Two rows share code 3003. The first is kept whole and the second adds nothing, so the map has
// one entry and hurt stays 2, not 9.
TEST(MonsterConfig, EmptyFileCellsAndRepeatedCodes) {
    datatest::TempDir dir;
    MonsterConfigManager manager(
        dir.write("monster.csv", csv(kMonsterNames, kMonsterTypes,
                                     {"3003,石头,2,0,70,80,0,0,0,0,0,0,600,0,0,0,0,0,0,0,3,80,,,,,,0,0",
                                      "3003,copy,9,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,0,0"}))
            .c_str());
    const _monster* m = manager.getMonsterInfo(3003);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "石头");
    EXPECT_EQ(m->hurt, 2);
    // The five empty cells after the score are the text columns from activefile to particlefile;
    // they become empty strings and do not shift the two zeros that follow.
    EXPECT_TRUE(m->file.empty());
    EXPECT_TRUE(m->particlefile.empty());
    EXPECT_TRUE(m->activefile.empty());
    EXPECT_TRUE(m->attacksound.empty());
    EXPECT_EQ(m->score, 80);
    EXPECT_EQ(manager.getMonsterInfos().size(), 1u);
    EXPECT_EQ(manager.getMonsterInfo(3004), nullptr);
}

// The two rows have opposite flags, so a flag stuck at one value fails on one of them. Each row
// also leaves one text cell empty: activesound for the box and file for the cloud.
TEST(ObstacleConfig, FriendAndStepFlags) {
    datatest::TempDir dir;
    ObstacleConfigManager manager(
        dir.write("obstacle.csv",
                  csv("code,name,hurt,width,height,friend,canstep,speedxscale,speedyscale,active,energy,score,file,"
                      "activesound",
                      "int,string,int,float,float,bool,bool,float,float,float,int,int,string,string",
                      {"4001,box,1,70,70,0,0,1,1,800,2,50,spine/o.json,",
                       "4003,cloud,0,120,40,1,1,1,1.5,700,0,0,,sound/c"}))
            .c_str());
    const _obstacle* box = manager.getObstacleInfo(4001);
    const _obstacle* cloud = manager.getObstacleInfo(4003);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(cloud, nullptr);
    // The field has a trailing underscore because friend is a C++ keyword; the column in the table
    // is still called friend.
    EXPECT_FALSE(box->friend_);
    EXPECT_FALSE(box->canstep);
    EXPECT_EQ(box->file, "spine/o.json");
    EXPECT_TRUE(cloud->friend_);
    EXPECT_TRUE(cloud->canstep);
    EXPECT_FLOAT_EQ(cloud->speedyscale, 1.5f);
    EXPECT_FLOAT_EQ(cloud->active, 700);
    EXPECT_EQ(cloud->activesound, "sound/c");
    EXPECT_EQ(manager.getObstacleInfo(1), nullptr);
}

// A record is reached by its code and not by its row number, and a code the table lacks gives
// null.
TEST(CoinConfig, LooksUpByCode) {
    datatest::TempDir dir;
    CoinConfigManager manager(
        dir.write("coin.csv", csv("code,name,width,height,energy,score,icon", "int,string,float,float,int,int,string",
                                  {"1,gold,40,40,1,10,c1.png", "2,big,60,60,3,50,c2.png"}))
            .c_str());
    ASSERT_NE(manager.getCoinInfo(2), nullptr);
    EXPECT_EQ(manager.getCoinInfo(2)->score, 50);
    EXPECT_EQ(manager.getCoinInfo(1)->icon, "c1.png");
    EXPECT_EQ(manager.getCoinInfo(3), nullptr);
}

// The award cell is a list of groups split by #, with the codes inside a group split by *. So
// 2001*0#2002 becomes {2001, 0} and {2002}; the 0 is kept as a choice of its own.
TEST(EnemyConfig, AwardGroups) {
    datatest::TempDir dir;
    EnemyConfigManager manager(
        dir.write("enemy.csv",
                  csv("code,role,level,life,avoid,score,award", "int,int,int,int,int,int,string",
                      {"2001,1002,2,50,20,1000,2001*0#2002", "2002,1003,3,80,40,2000,2001##2002", "2003,1,1,1,0,0,"}))
            .c_str());
    const _enemy* e = manager.getEnemyInfo(2001);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->role, 1002);
    EXPECT_EQ(e->level, 2);
    EXPECT_EQ(e->life, 50);
    EXPECT_EQ(e->avoid, 20);
    EXPECT_EQ(e->score, 1000);
    EXPECT_EQ(e->award, (std::vector<std::vector<int>>{{2001, 0}, {2002}}));
    // An empty group has nothing to pick from and is left out.
    EXPECT_EQ(manager.getEnemyInfo(2002)->award, (std::vector<std::vector<int>>{{2001}, {2002}}));
    // An empty award cell gives no groups at all, not one group with nothing in it.
    EXPECT_TRUE(manager.getEnemyInfo(2003)->award.empty());
}

const char* kPropNames = "code,order,rate,name,type,parm,width,height,buy,price,score,icon,note";
const char* kPropTypes = "int,int,int,string,int,string,float,float,bool,int,int,string,string";

// Code 1001 appears twice with different values, and order, type and price all come from the first
// row.
TEST(PropConfig, ReadsRowsByCodeAndKeepsTheFirstOfTwo) {
    datatest::TempDir dir;
    PropConfigManager manager(dir.write("prop.csv", csv(kPropNames, kPropTypes,
                                                        {"1002,9,0,伙伴,2,1002#1003,60,60,0,0,100,p2.png,救出伙伴",
                                                         "1001,2,3,攻击,1,,60,50,1,500,50,p1.png,发射冰锥",
                                                         "1001,7,0,copy,4,,1,1,0,1,1,x,y"}))
                                  .c_str());
    const _prop* attack = manager.getPropInfo(1001);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->order, 2);
    EXPECT_EQ(attack->rate, 3);
    EXPECT_EQ(attack->name, "攻击");
    EXPECT_EQ(attack->type, PROP_ATTACK);
    EXPECT_FLOAT_EQ(attack->height, 50);
    EXPECT_TRUE(attack->buy);
    EXPECT_EQ(attack->price, 500);
    EXPECT_EQ(attack->score, 50);
    EXPECT_EQ(attack->icon, "p1.png");
    EXPECT_EQ(attack->note, "发射冰锥");
    // parm stays the raw text of the cell; the list in it is not split by this manager.
    EXPECT_EQ(manager.getPropInfo(1002)->parm, "1002#1003");
    EXPECT_EQ(manager.getPropInfo(1003), nullptr);
    // Iteration goes by ascending code. The file lists 1002 first, so the codes show that file
    // order has no influence.
    std::vector<int> codes;
    for (const auto& [code, prop] : manager.getPropInfos()) codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<int>{1001, 1002}));
}

// The first column is the key, so its type decides whether the table can be used. Here the row
// itself is well formed and only the type line says string for code, yet no row is loaded.
TEST(PropConfig, FirstColumnMustBeInt) {
    datatest::TempDir dir;
    PropConfigManager manager(
        dir.write("prop.csv", csv(kPropNames, "string,int,int,string,int,string,float,float,bool,int,int,string,string",
                                  {"1001,2,3,a,1,,60,50,1,500,50,p1.png,n"}))
            .c_str());
    EXPECT_TRUE(manager.getPropInfos().empty());
}

// Covers two kinds of gap: columns the header does not have, which affect every row, and cells
// missing at the end of one short row. In both cases the fields read as 0 or empty and the row is
// still kept.
TEST(RunObjectTables, MissingColumnsAndShortRowsReadAsEmpty) {
    datatest::TempDir dir;
    std::vector<std::string> logged, tags;
    // The sink captures local variables by reference, so it has to be taken out again before they
    // go out of scope.
    engine::setLogSink([&](const std::string& tag, const std::string& text) {
        logged.push_back(text);
        tags.push_back(tag);
    });
    // No "score" column at all, and a row that stops after the hurt cell.
    ObstacleConfigManager manager(dir.write("obstacle.csv", csv("code,name,hurt,width", "int,string,int,float",
                                                                {"4001,box,1,70", "4002,short,3"}))
                                      .c_str());
    ASSERT_NE(manager.getObstacleInfo(4001), nullptr);
    EXPECT_EQ(manager.getObstacleInfo(4001)->score, 0);
    EXPECT_FLOAT_EQ(manager.getObstacleInfo(4001)->width, 70);
    ASSERT_NE(manager.getObstacleInfo(4002), nullptr);
    // The short row keeps the cells it has: hurt is its last one and reads 3, while width after it
    // reads 0.
    EXPECT_EQ(manager.getObstacleInfo(4002)->hurt, 3);
    EXPECT_FLOAT_EQ(manager.getObstacleInfo(4002)->width, 0);
    EXPECT_TRUE(manager.getObstacleInfo(4002)->file.empty());
    engine::setLogSink(nullptr);
    // One line per missing column, not one per row.
    EXPECT_EQ(logged.size(), 11u);  // ten absent columns, and width in the short row
    // The game's lines say they are the game's, not the engine's.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "game"), static_cast<long>(tags.size()));
    auto mentions = [&logged](const std::string& part) {
        return std::any_of(logged.begin(), logged.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    // The number counts rows: score is absent for both, width only for the short one.
    EXPECT_TRUE(mentions("column score missing in 2 row(s)"));
    EXPECT_TRUE(mentions("column width missing in 1 row(s)"));
}

TEST(RunObjectTables, NullPathAndMissingFile) {
    MonsterConfigManager monsters(nullptr);
    // A null path gives 0 while a file that cannot be found gives 1, so the result tells the two
    // apart and is not a number of rows. A manager in either state can still be asked for rows.
    EXPECT_EQ(monsters.loadDataFromCsv(nullptr), 0);
    EnemyConfigManager enemies("data/no_such_table.csv");
    EXPECT_EQ(enemies.loadDataFromCsv("data/no_such_table.csv"), 1);
    EXPECT_TRUE(enemies.getEnemyInfos().empty());
    PropConfigManager props(nullptr);
    EXPECT_EQ(props.getPropInfo(1001), nullptr);
}

}  // namespace
