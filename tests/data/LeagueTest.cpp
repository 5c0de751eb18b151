// The offline league through the profile: sign-in inactivity, promotions
// across calls, the player's row at a rebuild, a group missing from the
// table, and the random names. The table's own rules are in LeagueTableTest.
#include <set>

#include "ProfileTestSupport.h"

using namespace profiletest;

namespace {

class LeagueTest : public ProfileTest {
protected:
    UserDataManager& loadLeague(int group, const std::vector<int>& scores, int playerAt, int dailyMax = 0,
                                int groupTime = kDay0) {
        writeTables();
        store(leagueRecord(group, scores, playerAt, dailyMax, groupTime));
        UserDataManager& p = load();
        EXPECT_EQ(profileLogLines(), 0);  // the fixture record is consistent
        return p;
    }
};

}  // namespace

TEST_F(LeagueTest, SignInAfterEightDaysAwayRebuildsOneGroupLower) {
    UserDataManager& p = loadLeague(13, falling(200000, 5000), 3);
    engine::Clock::set(kNoon);
    p.signInDay(false);
    engine::Clock::set(kNoon + 8 * kDay);
    p.signInDay(false);
    EXPECT_EQ(p.getGroup(), 12);
    EXPECT_EQ(p.getRankNum(), 30);
}

TEST_F(LeagueTest, TwoRisingScoresAboveMaxPromote) {
    UserDataManager& p = loadLeague(11, falling(200000, 5000), 3);  // Max 20000
    EXPECT_EQ(p.updateRankInfo(21000, RANK_RECORD_SCORE, false) & RANK_GROUP_UP, 0);
    EXPECT_EQ(UserDataManager::sLastRankScore, 21000);
    EXPECT_EQ(p.updateRankInfo(22000, RANK_RECORD_SCORE, false), RANK_GROUP_UP);
    EXPECT_EQ(p.getGroup(), 12);
    EXPECT_EQ(UserDataManager::sLastRankScore, 0);
    // A falling second score does not.
    EXPECT_EQ(p.updateRankInfo(95000, RANK_RECORD_SCORE, false) & RANK_GROUP_UP, 0);
    EXPECT_EQ(p.updateRankInfo(94000, RANK_RECORD_SCORE, false) & RANK_GROUP_UP, 0);
    EXPECT_EQ(p.getGroup(), 12);
}

TEST_F(LeagueTest, RebuildPutsThePlayerLastWithFreshRows) {
    UserDataManager& p = loadLeague(12, falling(200000, 5000), 3, 5000);
    p.setVip(VIP_SUPER, false);
    p.doRoleUp(1001, false, false);
    EXPECT_EQ(p.updateRankInfo(0, RANK_REBUILD, false), RANK_GROUP_UP);
    EXPECT_EQ(p.getGroup(), 13);
    const auto& rows = p.getRankInfo();
    ASSERT_EQ(rows.size(), 30u);
    const _rankInfo& me = rows[29];
    EXPECT_EQ(me.id, 1300);
    EXPECT_EQ(me.rank, 30);
    EXPECT_EQ(me.score, 0);
    EXPECT_EQ(me.roleLevel, 2);
    EXPECT_EQ(me.vip, 2);
    EXPECT_EQ(me.name, "me");
    int vips = 0;
    std::set<int> ids;
    for (const _rankInfo& r : rows) {
        ids.insert(r.id);
        if (r.id != 1300) {
            vips += r.vip > 0;
            EXPECT_GE(r.score, 4000);  // group 13's Min
        }
    }
    EXPECT_EQ(ids.size(), 30u);
    EXPECT_LE(vips, 3);  // k = r % 3 + L / 20 + 1 rows at most, L = 2
}

TEST_F(LeagueTest, UnknownGroupChangesNothing) {
    tables["group.csv"] = csv("ID,GroupName,Ico,ScoreUp,LevelUp,AwardID,Min,Max",
                              "int,string,string,int,int,int,int,int", {"12,G,g,10,0,0,1000,2000"});
    writeTables();
    store(leagueRecord(12, falling(200000, 5000), 3));
    UserDataManager& p = load();
    // Group 12 exists, so the record is consistent; group 13 (after a
    // promotion) is missing: rivals score 0, nothing crashes.
    EXPECT_EQ(p.updateRankInfo(0, RANK_REBUILD, false), RANK_GROUP_UP);
    EXPECT_EQ(p.getGroup(), 13);
    EXPECT_EQ(p.updateRankInfo(500, RANK_RECORD_SCORE, true), 0);
    EXPECT_EQ(p.getRunTime(), 0);
}

TEST_F(ProfileTest, RandomNamesDoNotRepeatUntilTheListIsUsedAndSkipUnusableLines) {
    writeTables();
    const auto& names = UserRandomName::names();
    ASSERT_EQ(names.size(), 41u);  // forty and "last"; "bad#name" and the empty line are left out
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string n = UserRandomName::draw();
        EXPECT_EQ(n.find_first_of("#+*"), std::string::npos);
        EXPECT_FALSE(n.empty());
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), names.size());
    EXPECT_EQ(seen.count(UserRandomName::draw()), 1u);  // the list starts over
}

TEST_F(ProfileTest, EmptyNameListGivesTheFallbackName) {
    tables["randname.txt"] = "";
    writeTables();
    EXPECT_EQ(UserRandomName::draw(), UserRandomName::kFallbackName);
    UserDataManager& p = load();
    EXPECT_EQ(p.getNickName(), UserRandomName::kFallbackName);
}
