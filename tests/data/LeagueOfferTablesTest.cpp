/*
 * Feeds small CSV tables to the group, group award and pay pack managers and checks the parsed
 * rows. Each test writes its table into its own temporary folder, builds the manager from that
 * path and then queries it. The rows are given out of order or with incomplete cells on purpose,
 * so sorting, lookup misses and the splitting of packed cells are covered too.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/GroupAwardConfigManager.h"
#include "data/GroupConfigManager.h"
#include "data/PackPayConfigManager.h"

using datatest::csv;
using Pairs = std::vector<std::pair<int, int>>;

namespace {

TEST(GroupConfig, ReadsEveryColumn) {
    datatest::TempDir dir;
    // The path is a temporary string that lives until the end of this declaration, so its pointer
    // is valid only while the constructor runs.
    GroupConfigManager manager(
        dir.write("group.csv",
                  csv("ID,GroupName,Ico,ScoreUp,LevelUp,AwardID,Min,Max", "int,string,string,int,int,int,int,int",
                      {"11,白银组,g11.png,8,0,5100,4000,40000", "10,青铜组,g10.png,10,0,5200,1000,10000"}))
            .c_str());
    const auto& groups = manager.getGroupInfos();
    ASSERT_EQ(groups.size(), 2u);
    // Group 11 comes first in the text, so this shows that iteration follows the ID and not the
    // file order.
    EXPECT_EQ(groups.begin()->first, 10);
    const _groupInfo* g = manager.getGroupInfo(11);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GroupName, "白银组");
    EXPECT_EQ(g->Ico, "g11.png");
    EXPECT_EQ(g->ScoreUp, 8);
    EXPECT_EQ(g->AwardID, 5100);
    EXPECT_EQ(g->Min, 4000);
    EXPECT_EQ(g->Max, 40000);
    EXPECT_EQ(manager.getGroupInfo(12), nullptr);
}

TEST(GroupAwardConfig, SortedRowsAndRankBands) {
    datatest::TempDir dir;
    GroupAwardConfigManager manager(
        dir.write("groupAward.csv", csv("ID,AwardId", "int,int",
                                        {"100410,1000200", "110101,9000100", "100101,2000200", "100203,1500200"}))
            .c_str());
    const auto& rows = manager.getGroupAwardInfos();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ID, 100101);
    EXPECT_EQ(rows[1].ID, 100203);
    EXPECT_EQ(rows[2].ID, 100410);
    // An ID packs group, first rank and last rank as group * 10000 + first * 100 + last: 100203 is
    // group 10, ranks 2 to 3.
    EXPECT_EQ(rows[1].group(), 10);
    EXPECT_EQ(rows[1].firstRank(), 2);
    EXPECT_EQ(rows[1].lastRank(), 3);
    ASSERT_NE(manager.findGroupAward(10, 3), nullptr);
    EXPECT_EQ(manager.findGroupAward(10, 3)->ID, 100203);
    EXPECT_EQ(manager.findGroupAward(10, 1)->AwardId / 1000, 2000);
    EXPECT_EQ(manager.findGroupAward(10, 10)->ID, 100410);
    // The last band of group 10 is 100410, ranks 4 to 10, so rank 11 finds nothing.
    EXPECT_EQ(manager.findGroupAward(10, 11), nullptr);
    EXPECT_EQ(manager.findGroupAward(11, 1)->ID, 110101);
    EXPECT_EQ(manager.findGroupAward(12, 1), nullptr);
}

const char* kPackNames = "ID,PRICE,PROB,TIME,SHOWTIME,UI,Award";
const char* kPackTypes = "int,int,int,int,string,string,string";

TEST(PackPayConfig, PackedColumns) {
    datatest::TempDir dir;
    PackPayConfigManager manager(
        dir.write("packa.csv",
                  csv(kPackNames, kPackTypes,
                      {"10,301,5,0,1#3,p1.png#100*200#300*400,212*5000#100113*3", "11,3,0,1,0#0,p3.png,100310*1",
                       "20,50002,3,2,7,p2.png#5*6,212#112*50*9#", "21,601,2,1,,,"}))
            .c_str());
    const auto& packs = manager.getPackInfo();
    ASSERT_EQ(packs.size(), 4u);
    const _payPackInfo& a = packs.at(10);
    EXPECT_EQ(a.id, 10);
    EXPECT_EQ(a.price, 301);
    EXPECT_EQ(a.prob, 5);
    EXPECT_EQ(a.time, 0);
    // Within a cell '#' separates the pieces and '*' the numbers of one piece, so "1#3" is the
    // pair (1, 3).
    EXPECT_EQ(a.showTime, std::make_pair(1, 3));
    EXPECT_EQ(a.picture, "p1.png");
    EXPECT_EQ(a.point1, engine::Vec2(100, 200));
    EXPECT_EQ(a.point2, engine::Vec2(300, 400));
    EXPECT_EQ(a.awards, (Pairs{{212, 5000}, {100113, 3}}));
    // A picture alone leaves both points at the origin.
    EXPECT_EQ(packs.at(11).picture, "p3.png");
    EXPECT_EQ(packs.at(11).point1, engine::Vec2(0, 0));
    EXPECT_EQ(packs.at(11).point2, engine::Vec2(0, 0));
    // Two pieces are not enough for points; items without a count are skipped.
    const _payPackInfo& c = packs.at(20);
    EXPECT_EQ(c.point1, engine::Vec2(0, 0));
    EXPECT_EQ(c.showTime, std::make_pair(7, 0));
    // From "212#112*50*9#" the 212 has no count and is dropped, the third number of 112*50*9 is
    // ignored, and the trailing '#' adds no item.
    EXPECT_EQ(c.awards, (Pairs{{112, 50}}));
    // Empty packed cells read as nothing.
    const _payPackInfo& d = packs.at(21);
    EXPECT_TRUE(d.picture.empty());
    EXPECT_TRUE(d.awards.empty());
    EXPECT_EQ(d.showTime, std::make_pair(0, 0));
}

}  // namespace
