// Sign-in streaks, daily counters, VIP periods, the monthly card and stamina
// over scripted days.
#include "ProfileTestSupport.h"
#include "data/Util.h"

using namespace profiletest;

namespace {

// Adds days of fixed length, so atDay(3) is kDay0 + 3 * 86400 + 43200. That fits only where days
// have 24 hours; the daylight saving test sets the clock itself.
void atDay(int day, int secondsIntoDay = 12 * 3600) { engine::Clock::set(kDay0 + day * kDay + secondsIntoDay); }

// Signs in on each listed day (noon), as the sign-in popup does after asking.
void signInOn(UserDataManager& p, std::initializer_list<int> days) {
    for (int d : days) {
        atDay(d);
        // The query comes first because it is what breaks the streak after a gap; signInDay() then
        // counts on from the result.
        p.getAccSignInDay(nullptr);
        p.signInDay(true);
    }
}

}  // namespace

TEST_F(ProfileTest, StreakContinuesOnConsecutiveDaysAndBreaksOnAGap) {
    UserDataManager& p = load();
    // Starts at -1, a value the call doesn't give here, so the 0 below must have been written by
    // it.
    int pos = -1;
    EXPECT_FALSE(p.getAccSignInDay(&pos));
    EXPECT_EQ(pos, 0);
    signInOn(p, {0});
    EXPECT_EQ(p.getAccSignInCount(), 1);  // a new player's first sign-in
    EXPECT_TRUE(p.getAccSignInDay(&pos));
    // The result tells whether today is signed in, and pos is the streak's length so far, counted
    // as an index into the cycle.
    EXPECT_EQ(pos, 1);
    signInOn(p, {1, 2});
    atDay(3);
    EXPECT_FALSE(p.getAccSignInDay(&pos));
    EXPECT_EQ(pos, 3);  // signed in yesterday: the streak goes on
    p.signInDay(true);
    EXPECT_EQ(p.getAccSignInCount(), 4);
    atDay(5);  // day 4 missed
    EXPECT_FALSE(p.getAccSignInDay(&pos));
    EXPECT_EQ(pos, 0);
    p.signInDay(true);
    EXPECT_EQ(p.getAccSignInCount(), 1);
    // The stamp is the midnight of the day, although the sign-in took place at noon.
    EXPECT_EQ(p.getLastSignInDay(), kDay0 + 5 * kDay);
}

TEST_F(ProfileTest, StreakBreakIsInMemoryUntilTheNextSave) {
    UserDataManager& p = load();
    signInOn(p, {0, 1, 2});
    const std::string before = stored();
    atDay(9);
    int pos = -1;
    // Asking has a side effect: after the gap from day 2 to day 9 it sets the streak to 0. Only
    // the profile in memory changes, so the store must stay as it was.
    p.getAccSignInDay(&pos);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(stored(), before);
}

TEST_F(ProfileTest, SeventhDayWrapsTheCycle) {
    UserDataManager& p = load();
    signInOn(p, {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(p.getAccSignInCount(), 6);
    signInOn(p, {6});
    // The count runs from 0 to 6, so the seventh sign-in in a row gives 0 and not 7.
    EXPECT_EQ(p.getAccSignInCount(), 0);
}

TEST_F(ProfileTest, MidnightBoundsTheDay) {
    UserDataManager& p = load();
    atDay(0, 0);
    p.signInDay(true);
    atDay(0, kDay - 1);  // 23:59:59 is still the same day
    EXPECT_TRUE(p.getAccSignInDay(nullptr));
    atDay(1, 0);
    EXPECT_FALSE(p.getAccSignInDay(nullptr));
}

TEST_F(ProfileTest, SignInResetsDailyCountersAndDrawsFiveDailyTasksAndSaves) {
    UserDataManager& p = load();
    p.addRandNum(2, false);
    p.addTaskTime(1, false);
    p.addHearTime(3, false);
    p.addDailyShare(1, false);
    // Set to -1 so that the 0 expected below can only come from the sign-in.
    p.getTaskUserInfos().dailyDoneCount = -1;
    p.signInDay(false);  // the draw saves in any case
    EXPECT_EQ(p.getRandNum(), 0);
    EXPECT_EQ(p.getTaskFerushTime(), 0);
    EXPECT_EQ(p.getHeartTime(), 0);
    EXPECT_EQ(p.getDailyShareTime(), 0);
    EXPECT_EQ(p.getTaskUserInfos().dailyDoneCount, 0);
    int daily = 0;
    for (const auto& [id, s] : p.getTaskUserInfos().tasks) daily += isDailyTask(id);
    EXPECT_EQ(daily, 5);
    UserDataManager again(dm.get());
    again.loadUserData("defaultuser");
    EXPECT_EQ(again.getLastSignInDay(), kDay0);
}

TEST_F(ProfileTest, AWeekAndMoreWithoutSignInRunsTheLeaguesInactivityUpdate) {
    UserDataManager& p = load();
    signInOn(p, {0});
    // From day 0 to day 7 the gap is 7, which is still allowed; from day 7 to day 15 it is 8 and
    // the update runs once.
    signInOn(p, {7});  // exactly a week: no update
    EXPECT_EQ(p.getRunTime(), 0);
    signInOn(p, {15});  // eight days: group 10 goes on as an update
    EXPECT_EQ(p.getRunTime(), 1);
    EXPECT_EQ(p.getGroup(), 10);
}

TEST_F(ProfileTest, VipBoughtTodayLastsUntilTheSignInThirtyDaysAfterItsStart) {
    UserDataManager& p = load();
    signInOn(p, {0});
    p.setVip(VIP_NORMAL, true);
    EXPECT_EQ(p.getVipCount(1), 30);
    EXPECT_EQ(p.getVipTime(1), kDay0);
    EXPECT_EQ(p.getPlayerRankRow()->vip, 1);
    // Each sign-in uses up one of the 30 days, so 29 of them leave 1. On day 30 the count reaches
    // 0 and the period since the start is over too, so the flag goes at that same sign-in.
    for (int d = 1; d <= 29; ++d) signInOn(p, {d});
    EXPECT_EQ(p.getVip() & VIP_NORMAL, VIP_NORMAL);
    EXPECT_EQ(p.getVipCount(1), 1);
    signInOn(p, {30});
    EXPECT_EQ(p.getVip() & VIP_NORMAL, 0);
    EXPECT_EQ(p.getVipCount(1), 0);
    EXPECT_EQ(p.getPlayerRankRow()->vip, 1);  // the row keeps its column until the next build
}

TEST_F(ProfileTest, VipEndsWhenItsSignInDaysRunOut) {
    load();
    // A stored VIP that started today with only two sign-in days left.
    auto f = Util::spilt(storedText(), "#");
    auto s3 = Util::spilt(f[3], "+");
    s3[4] = "1";                    // vip
    s3[9] = std::to_string(kDay0);  // vip1Time
    s3[11] = "2";                   // vip1Count
    f[3] = s3[0];
    for (size_t i = 1; i < s3.size(); ++i) f[3] += "+" + s3[i];
    std::string text = f[0];
    for (size_t i = 1; i < f.size(); ++i) text += "#" + f[i];
    dm.reset();
    store(text);
    UserDataManager& p = load();
    ASSERT_EQ(p.getVipCount(1), 2);
    signInOn(p, {1, 2});
    // The second sign-in uses the last day but VIP still holds; the next one finds the count at 0
    // and ends it. Here the count is the reason, as 30 days since the start have not passed.
    EXPECT_EQ(p.getVip(), 1);
    EXPECT_EQ(p.getVipCount(1), 0);
    signInOn(p, {3});
    EXPECT_EQ(p.getVip(), 0);
}

TEST_F(ProfileTest, VipKindsAreReadByBit) {
    UserDataManager& p = load();
    p.setVip(VIP_SUPER | VIP_NORMAL, false);
    EXPECT_EQ(p.getVip(), 3);
    EXPECT_EQ(p.getVipCount(2), 30);
    EXPECT_EQ(p.getVipCount(1), 30);
    EXPECT_EQ(p.getVipTime(3), p.getVipTime(1));
    // A kind that doesn't exist gives 0, as does kind 0 for the time.
    EXPECT_EQ(p.getVipCount(4), 0);
    EXPECT_EQ(p.getVipTime(0), 0);
    EXPECT_EQ(p.getPlayerRankRow()->vip, 3);
}

TEST_F(ProfileTest, VipSkippedDaysCountOnlySignIns) {
    UserDataManager& p = load();
    atDay(0);
    p.setVip(VIP_NORMAL, false);
    signInOn(p, {29});
    // Missed days don't lower the count: one sign-in takes it from 30 to 29. VIP still ends on day
    // 30, because the days since its start are checked apart from the count.
    EXPECT_EQ(p.getVipCount(1), 29);
    EXPECT_EQ(p.getVip(), 1);
    signInOn(p, {30});
    EXPECT_EQ(p.getVip(), 0);
}

TEST_F(ProfileTest, RebuyingVipRestartsItsPeriod) {
    UserDataManager& p = load();
    p.setVip(VIP_NORMAL, false);
    signInOn(p, {1, 2, 3});
    EXPECT_EQ(p.getVipCount(1), 27);
    p.setVip(VIP_NORMAL, false);
    // Buying again sets the count back to 30 instead of adding to the 27 left, and the start moves
    // to the current day.
    EXPECT_EQ(p.getVipCount(1), 30);
    EXPECT_EQ(p.getVipTime(1), kDay0 + 3 * kDay);
}

TEST_F(ProfileTest, MonthlyCardClaimIsDueAfterFullTwentyFourHours) {
    UserDataManager& p = load();
    engine::Clock::set(kNoon + 77);
    EXPECT_EQ(p.setYueKaCount(30, false), 0);
    EXPECT_EQ(p.getYueKaTime(), kNoon + 77);  // the time, not a day stamp
    // One second short of 24 hours is not enough, even though midnight has passed; exactly 86400
    // seconds are.
    engine::Clock::set(kNoon + 77 + 86399);
    EXPECT_FALSE(p.isYuekaBetweenDay());
    engine::Clock::set(kNoon + 77 + 86400);
    EXPECT_TRUE(p.isYuekaBetweenDay());
}

TEST_F(ProfileTest, LuckyDrawCountsOneTaskEventWhateverItsAmount) {
    UserDataManager& p = load();
    p.getTaskUserInfos().tasks[1501102] = 0;  // a replacing daily task, target 3
    EXPECT_EQ(p.addRandNum(4, false), 4);
    EXPECT_EQ(p.addRandNum(1, false), 5);
    // The calls return the running total of draws, 4 and then 5. The task gets a 1 from each call
    // and replaces its value instead of adding, so it stays at 1.
    EXPECT_EQ(p.getTaskUserInfos().tasks.at(1501102), 1);
}

TEST_F(ProfileTest, StreakFollowsCalendarDaysAcrossADaylightSavingChange) {
    setenv("TZ", "America/New_York", 1);
    // A change of TZ takes effect in the C library's local time once tzset() has run.
    tzset();
    engine::Clock::set(1710086400);  // 2024-03-10 12:00 EDT, the day clocks moved forward
    UserDataManager& p = load();
    engine::Clock::set(1710086400 - 86400);  // 2024-03-09 noon EST
    p.signInDay(true);
    engine::Clock::set(1710086400);
    int pos = -1;
    EXPECT_FALSE(p.getAccSignInDay(&pos));
    EXPECT_EQ(pos, 1);
    p.signInDay(true);
    engine::Clock::set(1710172800);  // 2024-03-11 noon: only 23 hours after the previous midnight
    // The two midnights are 82800 seconds apart. Dividing that by 86400 would give 0 days, so the
    // streak has to compare calendar days to reach 2.
    EXPECT_FALSE(p.getAccSignInDay(&pos));
    EXPECT_EQ(pos, 2);
}
