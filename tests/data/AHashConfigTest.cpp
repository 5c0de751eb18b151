/*
 * Writes small allhash tables to a temporary folder, lets AHashConfigManager read them and
 * compares its public fields with hand-worked values. Each row has an ID, a numeric text STR and a
 * display text CONT. The ID picks the field a row fills, and the field decides how the texts are
 * cut: '#' between pieces, '*' inside a piece, and for offers also '+' and ':'. The tests get
 * their manager from the fixture's load(), except the one for a missing file, which builds its
 * own.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/AHashConfigManager.h"

using datatest::csv;
using Pairs = std::vector<std::pair<int, int>>;
using Lines = std::vector<std::string>;

namespace {

class AHashTest : public ::testing::Test {
protected:
    // Builds a new manager from `rows` and then frees the one from an earlier call, so a reference
    // returned before dangles after the next load().
    AHashConfigManager& load(std::initializer_list<std::string> rows) {
        manager_ = std::make_unique<AHashConfigManager>(
            dir_.write("allhash.csv", csv("ID,STR,CONT", "int,string,string", rows)).c_str());
        return *manager_;
    }

private:
    // Declared before the manager, so the folder outlives it on teardown.
    datatest::TempDir dir_;
    std::unique_ptr<AHashConfigManager> manager_;
};

// 204 and 304 both leave 4, so the two rows add to the same list, in file order.
TEST_F(AHashTest, KindIsTheIdModuloHundred) {
    AHashConfigManager& m = load({"204,50#100,", "304,200,"});
    EXPECT_EQ(m.renamePrices, (std::vector<int>{50, 100, 200}));
}

TEST_F(AHashTest, PlainPriceLists) {
    AHashConfigManager& m = load({"102,1#2,", "109,2#201#501,", "110,2##201,"});
    EXPECT_EQ(m.unusedList, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.drawPrices, (std::vector<int>{2, 201, 501}));
    EXPECT_EQ(m.refreshPrices, (std::vector<int>{2, 0, 201}));  // an empty piece reads as 0
    EXPECT_TRUE(m.renamePrices.empty());
}

// '#' parts the tiers and '*' the prices in one. The empty third piece stays as an empty tier,
// which keeps 202 and 31 at index 3.
TEST_F(AHashTest, QuizPricesByTier) {
    AHashConfigManager& m = load({"101,502*1001*2001#302##202*31,"});
    ASSERT_EQ(m.quizPrices.size(), 4u);
    EXPECT_EQ(m.quizPrices[0], (std::vector<int>{502, 1001, 2001}));
    EXPECT_EQ(m.quizPrices[1], (std::vector<int>{302}));
    EXPECT_TRUE(m.quizPrices[2].empty());
    EXPECT_EQ(m.quizPrices[3], (std::vector<int>{202, 31}));
}

// 401 has no amount and is dropped, so 801 moves up to index 1.
TEST_F(AHashTest, StaminaStepsNeedPriceAndAmount) {
    AHashConfigManager& m = load({"103,201*5#401#801*10,"});
    ASSERT_EQ(m.enargyInfos.size(), 2u);
    EXPECT_EQ(m.enargyInfos[0].price, 201);
    EXPECT_EQ(m.enargyInfos[0].stamina, 5);
    EXPECT_EQ(m.enargyInfos[1].price, 801);
    EXPECT_EQ(m.enargyInfos[1].stamina, 10);
}

// A piece reads price, gift id, gift amount, sign-in, coin, score, extra and card bonus; parts
// nine and ten are a second gift. CONT has one '#' piece here, so the second level gets no lines.
TEST_F(AHashTest, VipLevelsTakeTheirLinesByIndex) {
    AHashConfigManager& m =
        load({"107,301*212*10000*10*11*12*13*20#981*112*100*21*22*23*0*50*100310*1#1*2*3*4*5*6*7,"
              "line a*line b"});
    ASSERT_EQ(m.vipInfos.size(), 2u);  // the seven-part piece gives no entry
    const VipInfo& vip = m.vipInfos[0];
    EXPECT_EQ(vip.price, 301);
    EXPECT_EQ(vip.signInBonus, 10);
    EXPECT_EQ(vip.coinBonus, 11);
    EXPECT_EQ(vip.scoreBonus, 12);
    EXPECT_EQ(vip.extra, 13);
    EXPECT_EQ(vip.cardBonus, 20);
    EXPECT_EQ(vip.gifts, (Pairs{{212, 10000}}));
    EXPECT_EQ(vip.lines, (Lines{"line a", "line b"}));
    const VipInfo& super = m.vipInfos[1];
    EXPECT_EQ(super.gifts, (Pairs{{112, 100}, {100310, 1}}));
    EXPECT_EQ(super.cardBonus, 50);
    EXPECT_TRUE(super.lines.empty());
    // Levels count from 1; 0 and anything past the list give null.
    EXPECT_EQ(m.getVipInfo(1), &m.vipInfos[0]);
    EXPECT_EQ(m.getVipInfo(2), &m.vipInfos[1]);
    EXPECT_EQ(m.getVipInfo(3), nullptr);
    EXPECT_EQ(m.getVipInfo(0), nullptr);
}

// Eight parts suffice for an entry, but a ninth without a tenth makes no second gift.
TEST_F(AHashTest, NinePartVipPieceHasOneGift) {
    AHashConfigManager& m = load({"107,1*2*3*4*5*6*7*8*9,"});
    ASSERT_EQ(m.vipInfos.size(), 1u);
    EXPECT_EQ(m.vipInfos[0].gifts, (Pairs{{2, 3}}));
}

// With three pieces the numbers stay 0, yet the lines are still read.
TEST_F(AHashTest, MonthlyCardNeedsFourPieces) {
    AHashConfigManager& shortCard = load({"108,251#112#10,a*b"});
    EXPECT_EQ(shortCard.yueKaInfo.price, 0);
    EXPECT_EQ(shortCard.yueKaInfo.claims, 0);
    EXPECT_EQ(shortCard.yueKaInfo.lines, (Lines{"a", "b"}));

    // Frees the manager behind shortCard, so its checks must come first. Text after the first '#'
    // of CONT is dropped.
    AHashConfigManager& card = load({"108,251#112#10#30,每天领取*持续30天#unused"});
    EXPECT_EQ(card.yueKaInfo.price, 251);
    EXPECT_EQ(card.yueKaInfo.award, 112);
    EXPECT_EQ(card.yueKaInfo.amount, 10);
    EXPECT_EQ(card.yueKaInfo.claims, 30);
    EXPECT_EQ(card.yueKaInfo.lines, (Lines{"每天领取", "持续30天"}));
}

// 513 lacks an amount and is skipped; the 9 after 112*5 is ignored.
TEST_F(AHashTest, ShareAndVideoRewardsAreAwardPairs) {
    AHashConfigManager& m = load({"111,212*500#513#112*5*9,", "112,212*300,"});
    EXPECT_EQ(m.shareAwards, (Pairs{{212, 500}, {112, 5}}));
    EXPECT_EQ(m.videoAwards, (Pairs{{212, 300}}));
}

// The three-part piece 1*2*3 gives no offer. Row 105 cuts CONT at '#', where the offer's lines are
// cut at '*'.
TEST_F(AHashTest, DiscountOffersAndGiftPack) {
    AHashConfigManager& m = load({"106,301+601*100310*24*100113:2+100413:1#1*2*3,限时*角色", "105,1#2,礼包一#礼包二"});
    ASSERT_EQ(m.discountInfos.size(), 1u);
    const DiscountInfo& d = m.discountInfos[0];
    EXPECT_EQ(d.offerPrice, 301);
    EXPECT_EQ(d.regularPrice, 601);
    EXPECT_EQ(d.award, 100310);
    EXPECT_EQ(d.hours, 24);
    EXPECT_EQ(d.items, (Pairs{{100113, 2}, {100413, 1}}));
    EXPECT_EQ(d.lines, (Lines{"限时", "角色"}));
    EXPECT_EQ(m.libaoInfo.ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.libaoInfo.texts, (Lines{"礼包一", "礼包二"}));
}

// The remainders are 0, 13 and 13, just outside the range at both ends.
TEST_F(AHashTest, KindsOutsideOneToTwelveAreIgnored) {
    AHashConfigManager& m = load({"100,5#6,", "113,7#8,", "213,9,"});
    EXPECT_TRUE(m.unusedList.empty());
    EXPECT_TRUE(m.renamePrices.empty());
    EXPECT_TRUE(m.quizPrices.empty());
    EXPECT_TRUE(m.videoAwards.empty());
    EXPECT_TRUE(m.shareAwards.empty());
    EXPECT_TRUE(m.vipInfos.empty());
}

TEST_F(AHashTest, MissingFileLeavesEverythingEmpty) {
    AHashConfigManager m("data/none.csv");
    EXPECT_TRUE(m.vipInfos.empty());
    EXPECT_TRUE(m.enargyInfos.empty());
    EXPECT_EQ(m.yueKaInfo.price, 0);
    EXPECT_EQ(m.getVipInfo(1), nullptr);
}

}  // namespace
