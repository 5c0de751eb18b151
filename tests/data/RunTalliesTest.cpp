// Run tallies: score, coins, continue offers, partners and per-run counters.
#include "ProfileTestSupport.h"

using namespace profiletest;

// The parts are added as fractions and cut to an int once, at the end: 10.9 + 0.2 is 11.1, then
// 11.95 still reads 11, and 12.05 reads 12. Cutting each part first would leave the score at 10.
TEST_F(ProfileTest, ScoreSumsThePartsInSinglePrecisionAndTruncates) {
    load();
    RunOnceDataManager& r = run();
    r.resetCount();
    r.addDistanceScore(10.9f);
    r.addCoinScore(0.2f);
    EXPECT_EQ(r.getScore(), 11);
    r.addKillScore(0.5f);
    r.addPropScore(0.2f);
    r.addEnemyScore(0.1f);
    r.addSkillScore(0.05f);
    EXPECT_EQ(r.getScore(), 11);
    r.addSkillScore(0.1f);
    EXPECT_EQ(r.getScore(), 12);
}

// One row of the coin table. In vip, 1 is VIP, 2 is super VIP and 3 is both, whose bonuses then
// add up to 30.
struct CoinCase {
    const char* name;
    float score;
    int roleLevel;   // role 1001: level 2 has CoinAddPercentage 20
    int skillLevel;  // skill 1001: level 2 has CoinAdd 10
    int vip;         // VIP coin bonus 10, super VIP 20
    int coins;
};

class CoinTest : public ProfileTest, public ::testing::WithParamInterface<CoinCase> {};

// A coin is worth 1500 points and the bonus percentages are added before they are applied: 150000
// points give 100 coins, and 20 + 10 percent make 130, where multiplying 1.2 by 1.1 would make
// 132. In the wide case 2.0e9 / 1500 with 60 percent gives 2133333; cutting the base to 1333333
// first would lose one coin.
TEST_P(CoinTest, CoinsFromScoreAndBonuses) {
    UserDataManager& p = load();
    const CoinCase& c = GetParam();
    p.getRoleUser(1001)->level = c.roleLevel;
    // Skill 1001 starts at level 1, so a single raise reaches the level 2 that the table asks for.
    if (c.skillLevel > 1) p.doSkillUp(1001, false, false);
    if (c.vip) p.setVip(c.vip, false);
    RunOnceDataManager& r = run();
    r.resetCount();
    r.addDistanceScore(c.score);
    EXPECT_EQ(r.getCoin(), c.coins);
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinTest,
                         ::testing::Values(CoinCase{"below", 1499, 1, 1, 0, 0}, CoinCase{"one", 1500, 1, 1, 0, 1},
                                           CoinCase{"roleAndVip", 150000, 2, 1, 1, 130},
                                           CoinCase{"superVip", 150000, 1, 1, 2, 120},
                                           CoinCase{"bothVips", 150000, 1, 1, 3, 130},
                                           CoinCase{"skill", 150000, 1, 2, 0, 110},
                                           CoinCase{"wide", 2.0e9f, 2, 2, 3, 2133333}),
                         [](const auto& test) { return std::string(test.param.name); });

// addRelay takes the code of a partner prop, not a role id: prop 2001 yields role 1002 with skill
// 1003. With no continue used yet, resetRelayList keeps the collected partners in front as free
// offers and tops the list up to five.
TEST_F(ProfileTest, FirstContinueKeepsPartnersAndFillsWithCoinOffers) {
    load();
    RunOnceDataManager& r = run();
    r.resetCount();
    r.addRelay(2001);
    r.addRelay(2002);
    r.resetRelayList();
    const auto& list = r.getRelayList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].roleId, 1002);
    EXPECT_EQ(list[0].skillId, 1003);
    EXPECT_EQ(list[0].currency, RELAY_FREE);
    EXPECT_EQ(list[1].roleId, 1003);
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(list[i].currency, RELAY_COIN);
        EXPECT_EQ(list[i].price, 300);
        // The filled-in roles and skills are not fixed by the test, so only their ranges are
        // checked.
        EXPECT_GE(list[i].roleId, 1001);
        EXPECT_LE(list[i].roleId, 1003);
        EXPECT_GE(list[i].skillId, 1001);
        EXPECT_LE(list[i].skillId, 1004);
    }
}

TEST_F(ProfileTest, LaterContinuesOfferByTheirCount) {
    UserDataManager& p = load();
    // Selecting a skill other than 1001 shows that the video offer further down follows the
    // player's current selection.
    p.unlockSkill(1002, true, false);
    p.selectSkill(1002, false);
    RunOnceDataManager& r = run();
    r.resetCount();
    r.addRelay(2001);
    r.addRelayTime();
    // The free partner added above is dropped at this count, since all five offers now cost
    // diamonds.
    r.resetRelayList();  // second death: five diamond offers
    ASSERT_EQ(r.getRelayList().size(), 5u);
    for (const _relay_role& o : r.getRelayList()) {
        EXPECT_EQ(o.currency, RELAY_DIAMOND);
        EXPECT_EQ(o.price, 20);
    }
    r.addRelayTime();
    r.resetRelayList();  // third: the selected role for a video, allowed until the host says otherwise
    ASSERT_EQ(r.getRelayList().size(), 1u);
    EXPECT_EQ(r.getRelayList()[0].roleId, 1001);
    EXPECT_EQ(r.getRelayList()[0].skillId, 1002);
    EXPECT_EQ(r.getRelayList()[0].currency, RELAY_VIDEO);
    EXPECT_EQ(r.getRelayList()[0].price, 0);
    // The hook is static, so it is not tied to this run object. It is asked again when the list is
    // rebuilt: the same count of two gives a video offer before this line and a diamond offer
    // after it.
    RunOnceDataManager::setAdsAllowed([] { return false; });
    r.resetRelayList();  // or 30 diamonds when the host allows no ads
    EXPECT_EQ(r.getRelayList()[0].currency, RELAY_DIAMOND);
    EXPECT_EQ(r.getRelayList()[0].price, 30);
    r.addRelayTime();
    r.resetRelayList();  // fourth: 60 diamonds
    ASSERT_EQ(r.getRelayList().size(), 1u);
    EXPECT_EQ(r.getRelayList()[0].price, 60);
    r.addRelayTime();
    r.resetRelayList();  // fifth: unchanged
    ASSERT_EQ(r.getRelayList().size(), 1u);
    EXPECT_EQ(r.getRelayList()[0].price, 60);
    // Only addRelayTime moves the count. The list was rebuilt five times, but four calls were
    // made.
    EXPECT_EQ(r.getRelayTime(), 4);
}

TEST_F(ProfileTest, PartnerOffersAreUniqueCappedAndNeedARoleAndSkill) {
    load();
    RunOnceDataManager& r = run();
    r.resetCount();
    r.addRelay(2001);
    r.addRelay(2001);  // the same partner twice: one offer
    r.addRelay(2003);  // parm without "#": no offer
    r.addRelay(9999);  // no such prop
    // Partners enter the list as soon as they are added, before any rebuild, and of these four
    // calls just the first leaves an offer.
    EXPECT_EQ(r.getRelayList().size(), 1u);
    r.resetRelayList();
    ASSERT_EQ(r.getRelayList().size(), 5u);
    // Removing one offer and adding a fixed one keeps the list at five, so the next partner meets
    // a full list.
    r.getRelayList().pop_back();
    r.getRelayList().push_back({1003, 1001, RELAY_COIN, 300});
    r.addRelay(2002);  // a sixth is ignored even when new
    EXPECT_EQ(r.getRelayList().size(), 5u);
}

TEST_F(ProfileTest, PerRunCountersTakeOnlyRunTypesAndKnownKeys) {
    load();
    RunOnceDataManager& r = run();
    r.resetCount();
    const auto keys = r.getOnceTaskInfos();
    // -74 jumps, -73 distance, -72 score, monsters 100114 (33), coins 10112 (35).
    EXPECT_EQ(keys, (std::map<int, int>{{-74, 0}, {-73, 0}, {-72, 0}, {1011235, 0}, {10011433, 0}}));
    r.updateTaskInfo(TASK_CONTINUE, 100110, 1);   // type 14: not a run type
    r.updateTaskInfo(TASK_DESTROYED, 100214, 1);  // nobody watches that monster
    r.updateTaskInfo(TASK_DESTROYED, 100114, 2);
    r.updateTaskInfo(TASK_JUMP, -1, 1);
    // An update adds to a key that is already there and never creates one, so the two unwatched
    // events leave five keys.
    EXPECT_EQ(r.getOnceTaskInfos().size(), 5u);
    EXPECT_EQ(r.getOnceTaskInfos().at(10011433), 2);
    EXPECT_EQ(r.getOnceTaskInfos().at(-74), 1);
    // A reset sets the counts to zero but keeps the keys, since they come from the player's tasks
    // and not from the run.
    r.resetCount();
    for (const auto& [k, v] : r.getOnceTaskInfos()) EXPECT_EQ(v, 0);
    EXPECT_EQ(r.getOnceTaskInfos().size(), 5u);
}

// Each tally gets a value other than zero or empty before the reset, so one that the reset skipped
// would show up below.
TEST_F(ProfileTest, ResetClearsEveryTally) {
    load();
    RunOnceDataManager& r = run();
    r.setDistance(40);
    r.addDistanceScore(5);
    r.setAttackNumber(2);
    r.setDefenseNumber(3);
    r.setDashNumber(4);
    r.addRelayTime();
    r.GetMailLevels().push_back(2);
    r.addRelay(2001);
    r.resetCount();
    EXPECT_EQ(r.getDistance(), 0);
    EXPECT_EQ(r.getScore(), 0);
    EXPECT_EQ(r.getAttackNumber() + r.getDefenseNumber() + r.getDashNumber() + r.getRelayTime(), 0);
    EXPECT_TRUE(r.GetMailLevels().empty());
    EXPECT_TRUE(r.getRelayList().empty());
}
