// The task operations of the profile: their refresh messages, rewards and
// saves, over the rules of the task book (TaskBookTest).
#include <set>

#include "ProfileTestSupport.h"

using namespace profiletest;

namespace {

// Runs the task operations of a loaded profile and checks what the task book alone cannot show:
// the messages caught by the recorder, the coins, diamonds and props paid out, and the text that
// is stored. Tests arrange the record through the reference from getTaskUserInfos, call one
// operation and read the state back. A claim returns 0 when it succeeds and 1 when it is refused,
// while progress calls return the number of tasks completed. The helper here dereferences its
// lookup unchecked, so it must be given an id the profile holds.
std::pair<const int, int>& entry(UserDataManager& p, int id) { return *p.getTaskUserInfos().tasks.find(id); }

int state(UserDataManager& p, int id) {
    auto& tasks = p.getTaskUserInfos().tasks;
    // find leaves the map alone, whereas indexing would add a missing task at 0 and so change the
    // record under test.
    auto it = tasks.find(id);
    return it == tasks.end() ? INT_MIN : it->second;
}

std::vector<int> dailyIds(UserDataManager& p) {
    std::vector<int> out;
    for (const auto& [id, s] : p.getTaskUserInfos().tasks)
        if (isDailyTask(id)) out.push_back(id);
    return out;
}

}  // namespace

TEST_F(ProfileTest, TaskIdsEncodeTypeGroupAndKind) {
    // The type is the id divided by 100000 and the group the id divided by 1000, so 2801201 gives
    // 28 and 2801.
    EXPECT_EQ(taskTypeOf(2801201), 28);
    EXPECT_EQ(taskGroupOf(2801201), 2801);
    EXPECT_FALSE(isDailyTask(2801201));
    EXPECT_FALSE(isAccumulatingTask(2801201));
    EXPECT_TRUE(isDailyTask(1501101));
    EXPECT_TRUE(isAccumulatingTask(1601301));
    EXPECT_TRUE(isAccumulatingTask(1001001));
    EXPECT_TRUE(isAccumulatingTask(1000901));
    // Object times 100 plus type: -100 + 27 = -73. Object -1 therefore yields negative keys.
    EXPECT_EQ(taskKeyOf(-1, 27), -73);
}

TEST_F(ProfileTest, DailyProgressSendsItsMessageAndAZeroAmountMovesNothing) {
    UserDataManager& p = load();
    // Indexing adds the daily task at a known state, whatever the profile drew on loading.
    p.getTaskUserInfos().tasks[1501101] = 0;
    EXPECT_EQ(p.updateTaskPro(entry(p, 1501101), 0, 2, false), 0);
    EXPECT_EQ(state(p, 1501101), 0);
    EXPECT_TRUE(recorder->ids.empty());
    EXPECT_EQ(p.updateTaskPro(entry(p, 1501101), 1, 2, false), 0);
    EXPECT_EQ(recorder->count(MSGDATA_DAILY_TASK), 1);
    // This task replaces its progress, so the amount 2 meets the target 2 by itself; the earlier 1
    // is not added.
    EXPECT_EQ(p.updateTaskPro(entry(p, 1501101), 2, 2, false), 1);
    EXPECT_EQ(state(p, 1501101), -2);
    EXPECT_EQ(p.getTaskUserInfos().dailyDoneCount, 1);
    EXPECT_EQ(recorder->count(MSGDATA_DAILY_TASK), 2);
    // Done and claimed tasks do not move.
    EXPECT_EQ(p.updateTaskPro(entry(p, 1501101), 5, 2, false), 0);
    EXPECT_EQ(recorder->count(MSGDATA_DAILY_TASK), 2);
    // The count of done goal tasks ignores daily ones, which have dailyDoneCount.
    EXPECT_EQ(p.getTaskUserInfos().doneTaskCount, 0);
}

TEST_F(ProfileTest, ImmediateEventMovesMatchingTasksAndOnlyExistingCounters) {
    UserDataManager& p = load();
    // Returns the number of completed tasks: the amount 2 completes one of the two tasks watching
    // this object.
    EXPECT_EQ(p.checkTaskUpateByType(TASK_ROLE, 100110, 2, false), 1);
    EXPECT_EQ(state(p, 1001001), -2);  // accumulating, target 2
    EXPECT_EQ(state(p, 1002201), 2);   // replacing, target 3
    EXPECT_EQ(p.getTaskUserInfos().doneTaskCount, 1);
    EXPECT_EQ(p.getTaskUserInfos().counters.at(10011010), 2);
    EXPECT_EQ(recorder->count(MSGDATA_DAILY_TASK), 0);  // goal tasks move silently
    // Another object of the same type moves nothing.
    EXPECT_EQ(p.checkTaskUpateByType(TASK_ROLE, 100310, 9, false), 0);
    EXPECT_EQ(state(p, 1002201), 2);
    EXPECT_FALSE(p.getTaskUserInfos().counters.count(10031010));
    // A key no accumulating task watches is not created.
    p.checkTaskUpateByType(TASK_SHARE, -1, 1, false);
    EXPECT_FALSE(p.getTaskUserInfos().counters.count(-83));
    // The counter -84 exists because an accumulating daily task in the table has that key, so the
    // event counts whether or not that task is currently held.
    p.checkTaskUpateByType(TASK_QUIZ_RIGHT, -1, 1, false);
    EXPECT_EQ(p.getTaskUserInfos().counters.at(-84), 1);
}

TEST_F(ProfileTest, ClaimRefusalsChangeNothing) {
    UserDataManager& p = load();
    entry(p, 2801201).second = 4999;
    p.getTaskUserInfos().tasks[3501201] = -1;
    p.getTaskUserInfos().tasks[7777777] = -2;  // no row
    // Taken after the edits above, so the final comparison sees just what the refused claims did.
    const std::string before = p.toRecordText();
    EXPECT_EQ(p.getTaskAwardById(2801201, true), 1);  // below target
    EXPECT_EQ(p.getTaskAwardById(3501201, true), 1);  // already claimed
    EXPECT_EQ(p.getTaskAwardById(7777777, true), 1);  // not in the table
    EXPECT_EQ(p.getTaskAwardById(1501101, true), 1);  // not held
    EXPECT_EQ(p.toRecordText(), before);
}

TEST_F(ProfileTest, AccumulatingChainSeedsEachSuccessorFromTheLifetimeCounter) {
    UserDataManager& p = load();
    // The amount 5 passes the target of 1001001 and also that of the replacing task 1002201, so
    // two goal tasks are done before the first claim.
    p.checkTaskUpateByType(TASK_ROLE, 100110, 5, false);
    ASSERT_EQ(state(p, 1001001), -2);
    const int accum = p.getAccumCoin();
    EXPECT_EQ(p.getTaskAwardById(1001001, false), 0);
    EXPECT_EQ(p.getCoin(), 10500);
    EXPECT_EQ(p.getAccumCoin(), accum);                // rewards are set, not added
    EXPECT_EQ(p.getTaskUserInfos().doneTaskCount, 1);  // 1002201 is still done
    EXPECT_EQ(state(p, 1001001), INT_MIN);
    // The successor starts at the counter (5) and is claimable at once (target 4).
    EXPECT_EQ(state(p, 1001002), 5);
    // Claimed on its number alone: 5 is past the target 4, though no event ever marked it done.
    EXPECT_EQ(p.getTaskAwardById(1001002, false), 0);
    EXPECT_EQ(p.getDiamond(), 105);
    EXPECT_EQ(p.getTaskUserInfos().doneTaskCount, 1);  // it was never -2
    // The third watches another role's key, still 0.
    EXPECT_EQ(state(p, 1001003), 0);
    // Unlocking the role raises the task event itself; the test sends none, yet the task goes from
    // 0 to done.
    p.unlockRole(1002, true, false);
    EXPECT_EQ(state(p, 1001003), -2);
    EXPECT_EQ(p.getTaskAwardById(1001003, false), 0);
    // Last of its group, accumulating: it stays claimed.
    EXPECT_EQ(state(p, 1001003), -1);
}

TEST_F(ProfileTest, ReplacingChainRestartsAtZeroThenAtARandomTaskOfTheGroup) {
    UserDataManager& p = load();
    p.checkTaskUpateByType(TASK_ROLE, 100110, 3, false);
    ASSERT_EQ(state(p, 1002201), -2);
    // Drops the messages of the progress step, so the count below belongs to the claim alone.
    recorder->clear();
    EXPECT_EQ(p.getTaskAwardById(1002201, false), 0);
    EXPECT_EQ(p.getPropNumber(1001), 3);  // Awardprop 10013: prop 1001, three of it
    EXPECT_EQ(recorder->count(MSGDATA_TOOL_COUNT), 1);
    EXPECT_EQ(state(p, 1002201), INT_MIN);
    EXPECT_EQ(state(p, 1002202), 0);
    p.checkTaskUpateByType(TASK_ROLE, 100110, 5, false);
    ASSERT_EQ(state(p, 1002202), -2);
    EXPECT_EQ(p.getTaskAwardById(1002202, false), 0);
    const int a = state(p, 1002201), b = state(p, 1002202);
    // Exactly one of the two is held, at 0. Which one is random, so both outcomes are accepted.
    EXPECT_TRUE((a == 0 && b == INT_MIN) || (a == INT_MIN && b == 0)) << a << " " << b;
}

TEST_F(ProfileTest, TaskOfTheTablesLastGroupStaysClaimed) {
    UserDataManager& p = load();
    entry(p, 3501201).second = -2;
    // The state was set by hand, which does not touch the count; setting it to 1 lets the claim
    // bring it down to 0.
    p.getTaskUserInfos().doneTaskCount = 1;
    EXPECT_EQ(p.getTaskAwardById(3501201, false), 0);
    EXPECT_EQ(state(p, 3501201), -1);
    EXPECT_EQ(p.getTaskUserInfos().doneTaskCount, 0);
    EXPECT_EQ(p.getCoin(), 10010);
}

TEST_F(ProfileTest, ClaimingTheLastDoneDailyTaskSendsTheBadgeMessage) {
    UserDataManager& p = load();
    p.getTaskUserInfos().tasks[1501101] = -2;
    p.getTaskUserInfos().tasks[1701101] = -2;
    EXPECT_EQ(p.getTaskAwardById(1501101, false), 0);
    // 1701101 is still done and unclaimed, so the badge message waits for the second claim.
    EXPECT_EQ(recorder->count(MSGDATA_DAILY_BADGE), 0);
    EXPECT_EQ(p.getTaskAwardById(1701101, false), 0);
    EXPECT_EQ(recorder->count(MSGDATA_DAILY_BADGE), 1);
    EXPECT_EQ(state(p, 1501101), -1);
    EXPECT_EQ(p.getCoin(), 10080);
}

TEST_F(ProfileTest, RunEventsAtSettlementAddToCountersAndMoveRunTasks) {
    UserDataManager& p = load();
    RunOnceDataManager& r = run();
    r.resetCount();
    r.updateTaskInfo(TASK_DISTANCE, -1, 600);
    r.updateTaskInfo(TASK_SCORE, -1, 3000);
    // Twelve separate events add up within the run to 12, past the target of 10.
    for (int i = 0; i < 12; ++i) r.updateTaskInfo(TASK_JUMP, -1, 1);
    // The tallies reach the profile's tasks and counters in this call. Jumping alone completes;
    // distance and score stay below their targets of 1000 and 5000.
    EXPECT_EQ(p.checkPlayTaskUpate(false), 1);
    EXPECT_EQ(state(p, 2701001), 600);   // accumulating
    EXPECT_EQ(state(p, 2801201), 3000);  // replacing
    EXPECT_EQ(state(p, 2601201), -2);    // 12 jumps of 10
    EXPECT_EQ(p.getTaskUserInfos().counters.at(-73), 600);
    EXPECT_EQ(p.getTaskUserInfos().counters.at(-72), 3000);  // created at settlement
    // A second run: replacing tasks measure that run alone.
    r.resetCount();
    r.updateTaskInfo(TASK_DISTANCE, -1, 500);
    r.updateTaskInfo(TASK_SCORE, -1, 2000);
    // Distance reaches 600 + 500 = 1100 and completes its task. The jump task was done after the
    // first run and is not reported again.
    EXPECT_EQ(p.checkPlayTaskUpate(false), 1);
    EXPECT_EQ(state(p, 2701001), -2);
    // The replacing task falls from 3000 to 2000, while its counter adds both runs up to 5000.
    EXPECT_EQ(state(p, 2801201), 2000);
    EXPECT_EQ(p.getTaskUserInfos().counters.at(-73), 1100);
    EXPECT_EQ(p.getTaskUserInfos().counters.at(-72), 5000);
}

TEST_F(ProfileTest, DrawStopsWhenEveryDailyGroupIsUsed) {
    // The table is replaced before load, so the profile is built from these rows.
    tables["task.csv"] =
        csv("ID,ObjectId,Number,AwardCoin,Awardjewel,Awardprop,Ico,Decribe", "int,int,int,int,int,int,string,string",
            {taskRow(1001001, 100110, 2), taskRow(1501101, 113, 2), taskRow(1501102, 113, 3), taskRow(1601301, -1, 1),
             taskRow(1701101, -1, 1)});
    UserDataManager& p = load();
    p.randDialyTasks(5, true);
    EXPECT_EQ(dailyIds(p).size(), 3u);
    // The second argument true saves the profile, so the stored text must match the one in memory.
    EXPECT_EQ(storedText(), p.toRecordText());
}

TEST_F(ProfileTest, DrawWithoutDailyTasksChangesAndSavesNothingMore) {
    tables["task.csv"] = csv("ID,ObjectId,Number,AwardCoin,Awardjewel,Awardprop,Ico,Decribe",
                             "int,int,int,int,int,int,string,string", {taskRow(1001001, 100110, 2)});
    UserDataManager& p = load();
    const std::string before = stored();
    // Changes the coins in memory without saving. If the empty draw saved anyway, the new amount
    // would show up in the stored text and the comparison below would fail.
    p.setCoin(1, false);
    p.randDialyTasks(5, true);
    EXPECT_TRUE(dailyIds(p).empty());
    EXPECT_EQ(stored(), before);
}

TEST_F(ProfileTest, RedrawWithAllFiveDoneChangesNothing) {
    UserDataManager& p = load();
    p.randDialyTasks(5, false);
    // Set by hand to the number at which a redraw is refused; the tasks themselves are unfinished
    // and would otherwise be replaced.
    p.getTaskUserInfos().dailyDoneCount = 5;
    const std::string before = p.toRecordText();
    p.randDialyTasks(-1, true);
    EXPECT_EQ(p.toRecordText(), before);
}

TEST_F(ProfileTest, FinishingTheDailyGiftMarksTheCount) {
    UserDataManager& p = load();
    EXPECT_EQ(p.finishDailyTask(true), 0);
    // The value -1 takes the place of a count and marks the gift as taken; the repair of a record
    // accepts it as valid.
    EXPECT_EQ(p.getTaskUserInfos().dailyDoneCount, -1);
    EXPECT_EQ(storedText(), p.toRecordText());
}
