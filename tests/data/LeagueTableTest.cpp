// The league table as a value: the period and mode rules of an update, the
// player's row, a rebuild, and the repair of a table read from a record.
#include <algorithm>
#include <climits>
#include <functional>
#include <tuple>

#include "ProfileTestSupport.h"
#include "data/GroupConfigManager.h"
#include "data/LeagueTable.h"

using namespace profiletest;

namespace {

// Gives each test a group table and the inputs of an update: the level limit of each role and the
// player's own values. Tests work on LeagueTable values directly, without a stored profile.
class LeagueTableTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The tables must be written before the manager below is built from data/group.csv.
        writeTables();
        groups = std::make_unique<GroupConfigManager>("data/group.csv");
        in.groups = groups.get();
        in.maxLevels = {{1001, 4}, {1002, 3}, {1003, 2}};
        in.player.role = 1002;
        in.player.roleLevel = 2;
        in.player.skill = 1003;
        in.player.name = "me";
        in.player.vip = 1;
    }

    // A consistent table in `group` with rows carrying `scores`, the player's row at index playerAt.
    static LeagueTable table(int group, const std::vector<int>& scores, int playerAt, int dailyMax = 0) {
        // Builds the rows in the order given without sorting, so callers pass falling scores when
        // the ranks are to agree with them.
        LeagueTable t;
        t.group = group;
        // Ranks count from 1 and indexes from 0: playerAt 3 means rank 4.
        t.rankNum = playerAt + 1;
        t.dailyMaxScore = dailyMax;
        t.groupTime = kDay0;
        for (size_t i = 0; i < scores.size(); ++i) {
            _rankInfo r;
            // The player's row is known by the id group * 100, and rivals get group * 100 + index
            // + 1. In group 12 with playerAt 3 the ids run 1201, 1202, 1203, 1200, 1205.
            r.id = static_cast<int>(i) == playerAt ? group * 100 : group * 100 + static_cast<int>(i) + 1;
            r.rank = static_cast<int>(i) + 1;
            // Cycles through 1001, 1002 and 1003, the keys of in.maxLevels, so the level lookups
            // in the tests find every role.
            r.role = 1001 + static_cast<int>(i) % 3;
            r.roleLevel = 1;
            r.skill = 1001;
            r.score = scores[i];
            r.name = "n" + std::to_string(i);
            t.rows.push_back(r);
        }
        return t;
    }

    // Owns the manager that in.groups points to, so it must stay alive as long as the inputs are
    // used.
    std::unique_ptr<GroupConfigManager> groups;
    LeagueTable::Inputs in;
};

}  // namespace

// Runs one update per row of the table. The week ends only when more than seven days have passed
// since groupTime; then the player's rank decides between going up, going down or staying. The
// modes RANK_INACTIVE and RANK_REBUILD can change the group at any time within the week.
TEST_F(LeagueTableTest, PeriodAndModeDecideBetweenAnUpdateAndARebuild) {
    struct Case {
        const char* what;
        int group, playerAt, mode, secondsLater;
        int result, groupAfter, groupTime, runTime;
    };
    const int week = kDay0 + 7 * kDay;
    const Case cases[] = {
        {"week end, ranks 11 to 20: a new week in the same table", 12, 14, RANK_RECORD_SCORE, 604801, 0, 12, week, 1},
        {"week end, below rank 20: one group down", 12, 24, RANK_RECORD_SCORE, 604801, RANK_GROUP_UP, 11, week, 0},
        {"week end, below rank 20 of group 10: kept", 10, 24, RANK_RECORD_SCORE, 604801, 0, 10, week, 1},
        {"week end, top ten: one group up", 12, 9, RANK_RECORD_SCORE, 604801, RANK_GROUP_UP, 13, week, 0},
        {"exactly seven days: no week end", 12, 9, RANK_RECORD_SCORE, 604800, 0, 12, kDay0, 1},
        {"inactive above group 10: one group down", 13, 3, RANK_INACTIVE, 0, RANK_GROUP_UP, 12, kDay0, 0},
        {"inactive in group 10: an update", 10, 3, RANK_INACTIVE, 0, 0, 10, kDay0, 1},
        {"rebuild: one group up", 12, 3, RANK_REBUILD, 0, RANK_GROUP_UP, 13, kDay0, 0},
        {"rebuild in group 17: in place", 17, 3, RANK_REBUILD, 0, 0, 17, kDay0, 0},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so the time of one case does not carry over to the next.
        engine::Clock::set(kDay0 + c.secondsLater);
        LeagueTable t = table(c.group, falling(200000, 5000), c.playerAt);
        int last = 0;
        // Only this bit is compared, since an update can report other results too. Despite its
        // name it is also set when the group goes down, and it stays clear when group 17 is
        // rebuilt in place.
        EXPECT_EQ(t.update(0, c.mode, last, in) & RANK_GROUP_UP, c.result) << c.what;
        EXPECT_EQ(t.group, c.groupAfter) << c.what;
        // Only the end of a week moves groupTime; a change of group caused by the mode keeps the
        // running week.
        EXPECT_EQ(t.groupTime, c.groupTime) << c.what;
        EXPECT_EQ(t.runTime, c.runTime) << c.what;
        ASSERT_NE(t.playerRow(), nullptr) << c.what;
        EXPECT_EQ(t.playerRow()->id, c.groupAfter * 100) << c.what;
        // An update adds 1 to runTime and a rebuild sets it to 0, which is how the cases tell the
        // two apart.
        if (c.runTime == 0) {  // rebuilt
            EXPECT_EQ(t.rankNum, 30) << c.what << ": a rebuild puts the player last";
            EXPECT_EQ(t.playerRow()->score, 0) << c.what;
            EXPECT_EQ(t.dailyMaxScore, 0) << c.what;
        }
    }
}

// Promotion needs two things: the previous score is above the group's Max and the new score is
// higher than the previous one. With Max 20000, 21000 then 22000 promotes, while 20000 then 22000
// does not. After a promotion the previous score is reset to 0, otherwise the new score takes its
// place.
TEST_F(LeagueTableTest, PreviousScoreAboveMaxAndARisingOnePromoteAndAreForgotten) {
    struct Case {
        int group, last, score;
        int result, lastAfter, groupAfter;
        bool rebuilt;
    };
    const Case cases[] = {
        {11, 21000, 22000, RANK_GROUP_UP, 0, 12, true},  // group 11's Max is 20000
        {11, 20000, 22000, 0, 22000, 11, false},         // the previous one at Max, not above
        {11, 95000, 94000, 0, 94000, 11, false},         // falling
        {11, 0, 21000, 0, 21000, 11, false},
        {17, 81000, 82000, 0, 0, 17, true},  // group 17 (Max 80000) rebuilds in place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + ": " + std::to_string(c.last) + " then " + std::to_string(c.score));
        // The rows run from 900000 down, far above every score passed in, so no case gets a result
        // for passing a rival.
        LeagueTable t = table(c.group, falling(900000, 10000), 3);
        int last = c.last;
        EXPECT_EQ(t.update(c.score, RANK_RECORD_SCORE, last, in), c.result);
        EXPECT_EQ(last, c.lastAfter);
        EXPECT_EQ(t.group, c.groupAfter);
        EXPECT_EQ(t.runTime, c.rebuilt ? 0 : 1);
        if (c.rebuilt) {
            EXPECT_EQ(t.rankNum, 30);
            EXPECT_EQ(t.rows[29].score, 0);
            EXPECT_EQ(t.rows[29].id, c.groupAfter * 100);
        }
    }
}

TEST_F(LeagueTableTest, RivalsAtMaxOrNearTheCapNeverGainPointsButMayGainLevels) {
    // Group 10: Max 10000, cap 11000. Rows at 9999 would need a gain below
    // 1001, but every gain is at least 321 * 10.
    std::vector<int> scores(30, 9999);
    // The first ten rows get 10010 down to 10001, just above Max. The next nineteen stay at 9999,
    // and the player is last with 0.
    for (int i = 0; i < 10; ++i) scores[i] = 10000 + (10 - i);
    scores[29] = 0;
    LeagueTable t = table(10, scores, 29);
    const auto before = t.rows;
    int last = 0;
    // Level gains do not happen on every update, so many rounds are run before one is expected.
    for (int round = 0; round < 40; ++round) t.update(0, RANK_RECORD_SCORE, last, in);
    int levelled = 0;
    for (const _rankInfo& r : t.rows) {
        if (r.id == 1000) continue;
        // Rows are matched by id, because their position may change between updates.
        auto old = std::find_if(before.begin(), before.end(), [&](const _rankInfo& b) { return b.id == r.id; });
        ASSERT_NE(old, before.end());
        EXPECT_EQ(r.score, old->score) << r.id;
        EXPECT_LE(r.roleLevel, in.maxLevels.at(r.role));
        levelled += r.roleLevel > old->roleLevel;
    }
    EXPECT_GT(levelled, 0);
    // A rebuild would have set runTime back to 0, so 40 shows that all rounds were plain updates.
    EXPECT_EQ(t.runTime, 40);
}

TEST_F(LeagueTableTest, RivalsBelowMaxGainWhileThePlayerRanksAboveTheBound) {
    // Player at rank 5, ScoreUp 10: every update moves some rivals, never past 1.1 x Max.
    LeagueTable t = table(10, falling(9000, 100), 4, 8600);
    int total = 0;
    for (const _rankInfo& r : t.rows) total += r.score;
    int last = 0;
    for (int round = 0; round < 5; ++round) t.update(0, RANK_RECORD_SCORE, last, in);
    int after = 0;
    for (const _rankInfo& r : t.rows) {
        after += r.score;
        EXPECT_LT(r.score, 11000);
    }
    EXPECT_GT(after, total);
}

TEST_F(LeagueTableTest, UpdateRanksThePlayersBestAndCountsPlacesGained) {
    // Every rival at or above the group's Max (10000): none of them moves.
    std::vector<int> scores = {30000, 24000, 23000, 22000, 21500, 21000};
    for (int i = 6; i < 30; ++i) scores.push_back(20000 - i * 100);
    LeagueTable t = table(10, scores, 5, 21000);
    int last = 0;
    // The player starts at rank 6 with 21000. A score of 25000 passes 21500, 22000, 23000 and
    // 24000 but not 30000, which gives rank 2.
    EXPECT_EQ(t.update(25000, RANK_RECORD_SCORE, last, in), 42);
    EXPECT_EQ(t.rankNum, 2);
    EXPECT_EQ(t.rows[1].id, 1000);
    EXPECT_EQ(t.rows[1].score, 25000);
    EXPECT_EQ(t.dailyMaxScore, 25000);
    // A lower score keeps the day's best in the player's row.
    EXPECT_EQ(t.update(100, RANK_RECORD_SCORE, last, in), 0);
    EXPECT_EQ(t.playerRow()->score, 25000);
    EXPECT_EQ(t.dailyMaxScore, 25000);
    EXPECT_EQ(t.runTime, 2);
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(t.rows[i].rank, static_cast<int>(i) + 1);
}

TEST_F(LeagueTableTest, GroupMissingFromTheTableChangesNothingButTheStartGroupBuilds) {
    LeagueTable t = table(12, falling(200000, 5000), 3);
    // Group 30 has no row in the group table, so the update returns early with 0 and leaves the
    // rows, the day's best and the previous score as they were.
    t.group = 30;
    const auto before = t.rows;
    int last = 5;
    EXPECT_EQ(t.update(900, RANK_RECORD_SCORE, last, in), 0);
    EXPECT_EQ(t.dailyMaxScore, 0);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(t.rows.size(), before.size());
    EXPECT_EQ(t.rows[0].score, before[0].score);

    // A new table has no rows yet. The rebuild mode takes it from the start group to group 10 and
    // fills all 30 rows.
    LeagueTable fresh;
    fresh.group = LeagueTable::kStartGroup;
    fresh.groupTime = kDay0;
    EXPECT_EQ(fresh.update(0, RANK_REBUILD, last, in), RANK_GROUP_UP);
    EXPECT_EQ(fresh.group, 10);
    EXPECT_EQ(fresh.rows.size(), 30u);
}

TEST_F(LeagueTableTest, RebuildEntersThePlayerLastAndRivalsWithinTheGroupAndLevelBounds) {
    LeagueTable t = table(13, falling(200000, 5000), 3, 5000);
    // Called directly, a rebuild keeps the group: the player's id is 1300 afterwards. Only update
    // changes the group before rebuilding.
    t.rebuild(in);
    ASSERT_EQ(t.rows.size(), 30u);
    EXPECT_EQ(t.rankNum, 30);
    EXPECT_EQ(t.dailyMaxScore, 0);
    const _rankInfo& me = t.rows[29];
    EXPECT_EQ(me.id, 1300);
    EXPECT_EQ(me.rank, 30);
    // The player enters with 0, below the group's Min, which agrees with the last place among
    // rivals who have at least 4000.
    EXPECT_EQ(me.score, 0);
    EXPECT_EQ(me.role, 1002);
    EXPECT_EQ(me.roleLevel, 2);
    EXPECT_EQ(me.skill, 1003);
    EXPECT_EQ(me.name, "me");
    EXPECT_EQ(me.vip, 1);
    for (int i = 0; i < 29; ++i) {
        const _rankInfo& r = t.rows[i];
        EXPECT_EQ(r.rank, i + 1);
        EXPECT_GE(r.score, 4000);  // group 13's Min
        EXPECT_LE(r.roleLevel, in.maxLevels.at(r.role)) << r.id;
        if (i > 0) {
            EXPECT_LE(r.score, t.rows[i - 1].score);
        }
    }
}

TEST_F(LeagueTableTest, PlayerRowFollowsTheRankAndTakesOnlyTheGivenValues) {
    LeagueTable t = table(10, falling(9000, 100), 4);
    // Ranks count from 1 to 30, so 0, 31 and -1 all lie outside the table. There is no row then,
    // and the update of the row must do nothing.
    for (int rank : {0, 31, -1}) {
        t.rankNum = rank;
        EXPECT_EQ(t.playerRow(), nullptr) << rank;
        t.updatePlayerRow(9, 9, 9, 9, "x");  // nothing to change
    }
    t.rankNum = 5;
    ASSERT_EQ(t.playerRow(), &t.rows[4]);
    struct Case {
        int roleLevel, role, skill, vip;
        const char* name;
        _rankInfo expected;  // id, rank, name, role, roleLevel, skill, score, vip
    };
    // The cases run in order on the same table, so each expects what the previous one left. A
    // value of -1 or an empty name keeps the old one, and id, rank and score never change here.
    const Case cases[] = {
        {-1, -1, -1, -1, "", {1000, 5, "n4", 1002, 1, 1001, 8600, 0}},
        {3, 1003, 1004, 2, "new", {1000, 5, "new", 1003, 3, 1004, 8600, 2}},
        {-1, -1, -1, -1, "a#b", {1000, 5, "new", 1003, 3, 1004, 8600, 2}},  // a separator would split the record
    };
    for (const Case& c : cases) {
        t.updatePlayerRow(c.roleLevel, c.role, c.skill, c.vip, c.name);
        const _rankInfo& r = *t.playerRow();
        EXPECT_EQ(std::tie(r.id, r.rank, r.name, r.role, r.roleLevel, r.skill, r.score, r.vip),
                  std::tie(c.expected.id, c.expected.rank, c.expected.name, c.expected.role, c.expected.roleLevel,
                           c.expected.skill, c.expected.score, c.expected.vip))
            << c.name;
    }
}

// Damages a consistent table in one way per case and checks the repair. Wrong ranks are mended
// from the row order and the player's id, keeping the scores. A wrong row count, a missing player
// row or an unknown group leads to a rebuild, where group 5 becomes 10 and group 40 becomes 17.
TEST_F(LeagueTableTest, RepairMendsWhatItCanAndRebuildsTheRest) {
    struct Case {
        const char* what;
        std::function<void(LeagueTable&)> damage;
        const char* note;
        bool rebuilt;
        int group, rankNum;
    };
    const Case cases[] = {
        {"consistent", [](LeagueTable&) {}, nullptr, false, 12, 4},
        {"ranks", [](LeagueTable& t) { t.rows[7].rank = 99; }, "row ranks", false, 12, 4},
        {"rank pointing elsewhere", [](LeagueTable& t) { t.rankNum = 9; }, "rank out of place", false, 12, 4},
        {"rank outside the table", [](LeagueTable& t) { t.rankNum = 0; }, "rank out of place", false, 12, 4},
        {"short table", [](LeagueTable& t) { t.rows.resize(29); }, "league table of 29 rows", true, 12, 30},
        {"no player row", [](LeagueTable& t) { t.rows[3].id = 1299; }, "no player row in the league table", true, 12,
         30},
        {"group between", [](LeagueTable& t) { t.group = 5; }, "group 5 not in the group table", true, 10, 30},
        {"group above", [](LeagueTable& t) { t.group = 40; }, "group 40 not in the group table", true, 17, 30},
    };
    for (const Case& c : cases) {
        LeagueTable t = table(12, falling(200000, 5000), 3, 700);
        c.damage(t);
        std::vector<std::string> notes;
        t.repair(in, notes);
        const std::vector<std::string> expected =
            c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{};
        // The whole list is compared, so a repair must leave exactly one note. With group 5 the
        // player's id 1200 does not fit either, yet only the group is reported.
        EXPECT_EQ(notes, expected) << c.what;
        EXPECT_EQ(t.group, c.group) << c.what;
        EXPECT_EQ(t.rankNum, c.rankNum) << c.what;
        ASSERT_EQ(t.rows.size(), 30u) << c.what;
        EXPECT_EQ(t.playerRow()->id, c.group * 100) << c.what;
        // The day's best tells the two outcomes apart: mending keeps 700, a rebuild clears it.
        EXPECT_EQ(t.dailyMaxScore, c.rebuilt ? 0 : 700) << c.what;
        for (size_t i = 0; i < 30; ++i) EXPECT_EQ(t.rows[i].rank, static_cast<int>(i) + 1) << c.what;
    }
}
