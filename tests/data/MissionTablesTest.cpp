/*
 * Checks how the tables for awards, sign-in days, shop goods, tasks and quiz questions turn into
 * typed rows. Apart from the award list parser, which is called directly, the tests give a manager
 * a path in its constructor, which loads the table, and then read the rows back through its
 * getters. The small tables are built from a line of column names, a line of column types and the
 * rows, and are written to a temporary directory that lives as long as the test. Rows are often
 * written out of order, so that the order read back must come from the manager and not from the
 * table.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/AwardConfigManager.h"
#include "data/PaperConfigManager.h"
#include "data/ShopConfigManager.h"
#include "data/SignInConfigManager.h"
#include "data/TaskConfigManager.h"

using datatest::csv;
using Pairs = std::vector<std::pair<int, int>>;

namespace {

// A # separates the items and a * separates the id from the count. An item without a count is
// dropped while its neighbours stay, so "1212#5013*2" gives one pair. Parts after the count are
// ignored, and a # at the end adds no item.
TEST(AwardConfig, AwardListItems) {
    EXPECT_EQ(AwardConfigManager::parseAwardList("1212*100#5013*2"), (Pairs{{1212, 100}, {5013, 2}}));
    EXPECT_EQ(AwardConfigManager::parseAwardList("1212#5013*2"), (Pairs{{5013, 2}}));
    EXPECT_EQ(AwardConfigManager::parseAwardList("1*2*3"), (Pairs{{1, 2}}));
    EXPECT_EQ(AwardConfigManager::parseAwardList(""), Pairs{});
    EXPECT_EQ(AwardConfigManager::parseAwardList("212*5#"), (Pairs{{212, 5}}));
}

TEST(AwardConfig, RowsByIdInAscendingOrder) {
    datatest::TempDir dir;
    AwardConfigManager manager(
        dir.write("award.csv", csv("ID,PROB,ICO,Award", "int,int,string,string",
                                   {"10,5,big.png,112*100", "2,1,d.png,112*10", "1,3,c.png,212*500#100113*2"}))
            .c_str());
    const auto& awards = manager.getAwardInfos();
    ASSERT_EQ(awards.size(), 3u);
    EXPECT_EQ(awards.begin()->first, 1);
    EXPECT_EQ(awards.at(1).PROB, 3);
    EXPECT_EQ(awards.at(1).ICO, "c.png");
    EXPECT_EQ(awards.at(1).Award, (Pairs{{212, 500}, {100113, 2}}));
    EXPECT_EQ(awards.at(10).Award, (Pairs{{112, 100}}));
}

// The rows come as weeks 3, 1, 2 with ids 1, 2, 3. Neither the row order nor the id order would
// put week 1 first, so the sort has to use Week.
TEST(SignInConfig, SortedByWeek) {
    datatest::TempDir dir;
    SignInConfigManager manager(
        dir.write("signin.csv", csv("ID,Week,AwardCoin,AwardDiamond,Img", "int,int,int,int,string",
                                    {"1,3,300,0,c.png", "2,1,100,0,a.png", "3,2,0,20,b.png"}))
            .c_str());
    const auto& days = manager.getSignInInfos();
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].Week, 1);
    EXPECT_EQ(days[0].AwardCoin, 100);
    EXPECT_EQ(days[0].Img, "a.png");
    EXPECT_EQ(days[1].Week, 2);
    EXPECT_EQ(days[1].AwardDiamond, 20);
    EXPECT_EQ(days[2].Week, 3);
}

// Fractions are cut, not rounded: a Cost of 20.9 becomes 20 and a Get of 12.9 becomes 12. Cost is
// read as a number although its column is declared as a string.
TEST(ShopConfig, NumbersReadAsFloatAndCut) {
    datatest::TempDir dir;
    ShopConfigManager manager(
        dir.write("shop.csv", csv("ID,Type,Cost,Get,LogoID,Discount", "int,float,string,float,int,int",
                                  {"1,1,20.9,12.9,1,85", "2,2.0,6,60,2,100"}))
            .c_str());
    const _shopConfigInfo* pack = manager.getShopConfigInfo(1);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->Type, SHOP_GOODS_COIN);
    EXPECT_EQ(pack->Cost, 20);
    EXPECT_EQ(pack->Get, 12);
    EXPECT_EQ(pack->LogoID, 1);
    EXPECT_EQ(pack->Discount, 85);
    EXPECT_EQ(manager.getShopConfigInfo(2)->Type, 2);
    EXPECT_EQ(manager.getShopConfigInfo(2)->Discount, 100);
    EXPECT_EQ(manager.getShopConfigInfo(3), nullptr);
    EXPECT_EQ(manager.getShopInfos().size(), 2u);
    // A row that was never filled already has Discount 100, so the 85 of the first pack is what
    // proves that the column is read, not the 100 of the second.
    const _shopConfigInfo blank;
    EXPECT_EQ(blank.ID, -1);
    EXPECT_EQ(blank.Get, -1);
    EXPECT_EQ(blank.Discount, 100);
}

// A table that cannot be opened is no error for the caller: the manager stays usable, lookups
// return null, and a null path gives a result of 0.
TEST(ShopConfig, MissingFileLeavesAnEmptyShop) {
    ShopConfigManager manager("data/none.csv");
    EXPECT_TRUE(manager.getShopInfos().empty());
    EXPECT_EQ(manager.getShopConfigInfo(1), nullptr);
    EXPECT_EQ(manager.loadDataFromCSV(nullptr), 0);
}

// Two rows share id 2701001. The first one wins, since the 9s of the copy would otherwise show up
// in the fields below.
TEST(TaskConfig, RowsAndFirstOfTwoIds) {
    datatest::TempDir dir;
    TaskConfigManager manager(
        dir.write("task.csv", csv("ID,ObjectId,Number,AwardCoin,Awardjewel,Awardprop,Ico,Decribe",
                                  "int,int,int,int,int,int,string,string",
                                  {"2701001,-1,1000,500,2,10013,t.png,跑1000米", "2701001,-1,9,9,9,9,x,copy",
                                   "1001001,100110,2,300,0,0,r.png,升级"}))
            .c_str());
    ASSERT_EQ(manager.getTaskInfos().size(), 2u);
    // The number columns hold different values, so two columns read in the wrong order would be
    // noticed.
    const _taskInfo* t = manager.getTaskInfo(2701001);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ObjectId, -1);
    EXPECT_EQ(t->Number, 1000);
    EXPECT_EQ(t->AwardCoin, 500);
    EXPECT_EQ(t->Awardjewel, 2);
    EXPECT_EQ(t->Awardprop, 10013);
    EXPECT_EQ(t->Ico, "t.png");
    EXPECT_EQ(t->Decribe, "跑1000米");
    EXPECT_EQ(manager.getTaskInfos().begin()->first, 1001001);
    EXPECT_EQ(manager.getTaskInfo(1), nullptr);
}

TEST(PaperConfig, Questions) {
    datatest::TempDir dir;
    PaperConfigManager manager(
        dir.write("paper.csv", csv("ID,Number,Question,Answer1,Answer2,Answer3,Answer4",
                                   "int,int,string,string,string,string,string",
                                   {"7,3,最大的海洋？,太平洋,大西洋,印度洋,北冰洋", "1,1,q,a,b,c,d"}))
            .c_str());
    const auto& questions = manager.getQueInfos();
    ASSERT_EQ(questions.size(), 2u);
    // The map holds pointers to the questions, and at() throws for an id that is not there, unlike
    // the getters by id above, which return null.
    const _question* q = questions.at(7);
    EXPECT_EQ(q->Number, 3);
    EXPECT_EQ(q->Question, "最大的海洋？");
    EXPECT_EQ(q->Answer1, "太平洋");
    EXPECT_EQ(q->Answer4, "北冰洋");
    EXPECT_EQ(questions.begin()->first, 1);
}

}  // namespace
