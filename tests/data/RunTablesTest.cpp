/*
 * Small CSV tables are written to a temporary directory, a global or level configuration manager
 * is built from the path, and the tests check what it hands back. A table is the name string, the
 * type string and the data rows, joined by csv. For global settings the checks cover the one
 * settings row, its two lists and how a lookup past their end behaves. For levels they cover the
 * map chain, lookup by code, and the random pools that are indexed by a number the test passes in.
 * Both managers are also built from a null path, which leaves them without data.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/GlobalConfigManager.h"
#include "data/LevelConfigManager.h"

using datatest::csv;

namespace {

// Names, types and cells are matched by position, so a column added here also needs its type in
// kGlobalTypes and a cell in both data rows of the first test.
const char* kGlobalNames =
    "playerx,enemyx,jumpspeed,gravity,downminspeed,playerwidth,standheight,rollheight,runspeed,flytime,"
    "metrescore,hurtinvincible,enemyhurtinvincible,lifewidth,pixelmetre,lifeheight,lifelow,levelspeed,enemys";
const char* kGlobalTypes =
    "float,float,float,float,float,float,float,float,float,float,float,float,float,int,int,int,int,string,string";

// The second data row is filled with ones and nines, so reading it in place of the first would
// fail these checks apart from metrescore, which is 1 in both rows.
TEST(GlobalConfig, ReadsEveryColumnOfTheFirstRow) {
    datatest::TempDir dir;
    const std::string path = dir.write(
        "global.csv", csv(kGlobalNames, kGlobalTypes,
                          {"300,900,1200,-4000,-1600,60,100,60,400,0.8,1,1.5,0.5,2,32,60,30,1#1.5#2,3001#3002",
                           "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,9,9"}));
    GlobalConfigManager manager(path.c_str());
    const _global* g = manager.getGlobalInfo();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->playerx, 300);
    EXPECT_FLOAT_EQ(g->enemyx, 900);
    EXPECT_FLOAT_EQ(g->jumpspeed, 1200);
    EXPECT_FLOAT_EQ(g->gravity, -4000);
    EXPECT_FLOAT_EQ(g->downminspeed, -1600);
    EXPECT_FLOAT_EQ(g->playerwidth, 60);
    EXPECT_FLOAT_EQ(g->standheight, 100);
    EXPECT_FLOAT_EQ(g->rollheight, 60);
    EXPECT_FLOAT_EQ(g->runspeed, 400);
    EXPECT_FLOAT_EQ(g->flytime, 0.8f);
    EXPECT_FLOAT_EQ(g->metrescore, 1);
    EXPECT_FLOAT_EQ(g->hurtinvincible, 1.5f);
    EXPECT_FLOAT_EQ(g->enemyhurtinvincible, 0.5f);
    EXPECT_EQ(g->lifewidth, 2);
    EXPECT_EQ(g->pixelmetre, 32);
    EXPECT_EQ(g->lifeheight, 60);
    EXPECT_EQ(g->lifelow, 30);
    // The list cell "1#1.5#2" is cut at "#", since the comma already separates the columns.
    EXPECT_EQ(g->levelspeed, (std::vector<float>{1.0f, 1.5f, 2.0f}));
    EXPECT_EQ(g->enemys, (std::vector<int>{3001, 3002}));
}

// Stages count from 1 and rivals from 0: stage 2 reads levelspeed[1], 1.5, and index 1 reads
// enemys[1], 3002. Past the end the last entry holds, so stage 5 still gives 2.0 and index 7 still
// gives 3002.
TEST(GlobalConfig, StageSpeedAndRivalIndexHoldTheLastEntry) {
    _global g;
    g.levelspeed = {1.0f, 1.5f, 2.0f};
    g.enemys = {3001, 3002};
    const std::pair<int, float> stages[] = {{1, 1.0f}, {2, 1.5f}, {3, 2.0f}, {4, 2.0f}, {5, 2.0f}};
    for (auto [stage, factor] : stages) EXPECT_FLOAT_EQ(g.getLevelSpeed(stage), factor) << stage;
    const std::pair<int, int> rivals[] = {{0, 3001}, {1, 3002}, {2, 3002}, {7, 3002}};
    for (auto [k, code] : rivals) EXPECT_EQ(g.getEnemyCode(k), code) << k;
}

// The two kinds of nothing differ. With a null path there is no settings object and callers get a
// null pointer, while a table with headings but no rows gives an object with zeros and one-entry
// lists.
TEST(GlobalConfig, NullPathLoadsNothingAndEmptyFileGivesSafeLists) {
    GlobalConfigManager none(nullptr);
    EXPECT_EQ(none.getGlobalInfo(), nullptr);
    EXPECT_EQ(none.loadDataFromFile(nullptr), 0);

    datatest::TempDir dir;
    GlobalConfigManager empty(dir.write("global.csv", csv(kGlobalNames, kGlobalTypes, {})).c_str());
    const _global* g = empty.getGlobalInfo();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->runspeed, 0.0f);
    EXPECT_EQ(g->levelspeed, (std::vector<float>{1.0f}));
    EXPECT_EQ(g->enemys, (std::vector<int>{1000}));
}

const char* kLevelNames =
    "code,name,type,level,startmap,maps,endmap1,endmap2,backfar,backfarmove,backcenter,backcentermove,backnear,"
    "backnearmove";
const char* kLevelTypes = "int,string,int,int,string,string,string,string,string,float,string,float,string,float";

// The cells not passed in are fixed, and the first level test compares against those literals, so
// change both together. Neither maps nor name may contain a comma, which would start a new cell.
std::string levelRow(int code, int type, int level, const std::string& maps, const std::string& name = "l") {
    return std::to_string(code) + "," + name + "," + std::to_string(type) + "," + std::to_string(level) + ",s," + maps +
           ",e1,e2,far.png,0.1,center.png,0.3,near.tmx,0.6";
}

// In the maps cell "#" separates positions along the chain and "*" separates the alternatives at
// one position, so "a*b#c" means a or b first, then c.
TEST(LevelConfig, ChainPositionsAndAlternatives) {
    datatest::TempDir dir;
    LevelConfigManager manager(
        dir.write("level.csv", csv(kLevelNames, kLevelTypes, {levelRow(1201, 1, 1, "a*b#c")})).c_str());
    const _level* level = manager.getLevelInfo(1201);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->maps, (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}}));
    EXPECT_EQ(level->startmap, "s");
    EXPECT_EQ(level->endmap1, "e1");
    EXPECT_EQ(level->endmap2, "e2");
    EXPECT_EQ(level->backfar, "far.png");
    EXPECT_FLOAT_EQ(level->backfarmove, 0.1f);
    EXPECT_EQ(level->backcenter, "center.png");
    EXPECT_FLOAT_EQ(level->backcentermove, 0.3f);
    EXPECT_EQ(level->backnear, "near.tmx");
    EXPECT_FLOAT_EQ(level->backnearmove, 0.6f);
    EXPECT_EQ(manager.getLevelInfo(9999), nullptr);
}

// "a##b*#" cuts at "#" into "a", "", "b*" and "". The empty positions go, and so does the empty
// name after "*", which leaves a then b. A wholly empty cell gives no positions, but its row is
// still stored.
TEST(LevelConfig, EmptyChainPositionsAndNamesAreLeftOut) {
    datatest::TempDir dir;
    LevelConfigManager manager(
        dir.write("level.csv", csv(kLevelNames, kLevelTypes, {levelRow(1, 1, 1, "a##b*#"), levelRow(2, 1, 1, "")}))
            .c_str());
    EXPECT_EQ(manager.getLevelInfo(1)->maps, (std::vector<std::vector<std::string>>{{"a"}, {"b"}}));
    EXPECT_TRUE(manager.getLevelInfo(2)->maps.empty());
}

TEST(LevelConfig, RandomPoolHoldsOnlyTypeOneRowsOfTheValue) {
    datatest::TempDir dir;
    LevelConfigManager manager(
        dir.write("level.csv", csv(kLevelNames, kLevelTypes,
                                   {levelRow(1101, 0, 1, "t"), levelRow(1201, 1, 1, "a"), levelRow(1202, 1, 1, "b")}))
            .c_str());
    // r mod 2 picks the position in file order.
    EXPECT_EQ(manager.getLevelCodeFor(1, 0), 1201);
    // The pool of value 1 is {1201, 1202}, so 7 mod 2 is 1 and picks 1202. Level 1101 has type 0
    // and stays out of the pool, yet lookup by code still finds it.
    EXPECT_EQ(manager.getLevelCodeFor(1, 1), 1202);
    EXPECT_EQ(manager.getLevelCodeFor(1, 7), 1202);
    // A fixed seed makes draws from the C library's 48-bit generator repeat between runs; the
    // check below accepts either pool member.
    srand48(7);
    for (int i = 0; i < 200; ++i) {
        const int code = manager.getLevelCode(1);
        ASSERT_TRUE(code == 1201 || code == 1202) << code;
    }
    EXPECT_NE(manager.getLevelInfo(1101), nullptr);
}

TEST(LevelConfig, UnknownValueFallsBackToTheHighestValue) {
    datatest::TempDir dir;
    LevelConfigManager manager(
        dir.write("level.csv", csv(kLevelNames, kLevelTypes,
                                   {levelRow(1, 1, 0, "a"), levelRow(2, 1, 1, "a"), levelRow(3, 1, 2, "a"),
                                    levelRow(4, 1, 3, "a"), levelRow(5, 1, 3, "a")}))
            .c_str());
    // The fallback indexes by r / 100.
    EXPECT_EQ(manager.getLevelCodeFor(7, 0), 4);
    // Value 7 has no pool, so the pool of the highest value, 3, is used: {4, 5}. 99 / 100 is 0 and
    // gives 4, 100 / 100 is 1 and gives 5, and 250 / 100 is 2, which wraps round to 4.
    EXPECT_EQ(manager.getLevelCodeFor(7, 99), 4);
    EXPECT_EQ(manager.getLevelCodeFor(7, 100), 5);
    EXPECT_EQ(manager.getLevelCodeFor(7, 250), 4);
    // Value 0 has a pool of its own with one level, so no fallback happens and any number picks
    // code 1.
    EXPECT_EQ(manager.getLevelCodeFor(0, 12345), 1);
    for (int i = 0; i < 100; ++i) {
        const int code = manager.getLevelCode(7);
        ASSERT_TRUE(code == 4 || code == 5) << code;
    }
}

// The first row has type 0 and the repeated one type 1. If the repeat still reached the pool, a
// random draw could return 1201 although the stored level is not a random one.
TEST(LevelConfig, RepeatedCodeKeepsTheFirstRowOnly) {
    datatest::TempDir dir;
    LevelConfigManager manager(
        dir.write("level.csv", csv(kLevelNames, kLevelTypes,
                                   {levelRow(1201, 0, 1, "a", "first"), levelRow(1201, 1, 1, "b", "second"),
                                    levelRow(1202, 1, 1, "c")}))
            .c_str());
    EXPECT_EQ(manager.getLevelInfo(1201)->name, "first");
    // The dropped duplicate does not enter the random pool.
    EXPECT_EQ(manager.getLevelPools().at(1), (std::vector<int>{1202}));
    EXPECT_EQ(manager.getAllLevel().size(), 2u);
}

// With no pool at all there is no highest value to fall back to, so callers must be ready for 0,
// which stands for no level.
TEST(LevelConfig, WithoutRandomLevelsTheChoiceIsZero) {
    datatest::TempDir dir;
    LevelConfigManager manager(
        dir.write("level.csv", csv(kLevelNames, kLevelTypes, {levelRow(1101, 0, 1, "t")})).c_str());
    EXPECT_EQ(manager.getLevelCode(1), 0);
    LevelConfigManager none(nullptr);
    EXPECT_EQ(none.getLevelCode(1), 0);
    EXPECT_TRUE(none.getAllLevel().empty());
}

// Lookup order and pool order are separate: the level map is walked by ascending code, while a
// pool keeps the row order that its index counts in. Code 20 has type 0 and is missing from the
// pool.
TEST(LevelConfig, AllLevelsWalkInCodeOrder) {
    datatest::TempDir dir;
    LevelConfigManager manager(
        dir.write("level.csv", csv(kLevelNames, kLevelTypes,
                                   {levelRow(30, 1, 1, "a"), levelRow(10, 1, 1, "a"), levelRow(20, 0, 1, "a")}))
            .c_str());
    std::vector<int> codes;
    for (const auto& [code, level] : manager.getAllLevel()) codes.push_back(level->code);
    EXPECT_EQ(codes, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(manager.getLevelPools().at(1), (std::vector<int>{30, 10}));  // file order
}

}  // namespace
