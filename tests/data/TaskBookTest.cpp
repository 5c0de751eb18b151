// The task book as a value: progress, events, claims and their successors,
// the daily draw and the repair of a record, against the tests' task table.
#include <climits>
#include <set>

#include "ProfileTestSupport.h"
#include "data/TaskBook.h"
#include "data/TaskConfigManager.h"

using namespace profiletest;

namespace {

// Tests TaskBook directly: a test fills the public record, makes a call and compares the record
// and the return value with what it expects. A task's state is its progress when zero or more, and
// otherwise the done or the claimed marker. The table is passed to each call that needs it, so the
// same book can be tried with the fixture's table, with a smaller one from useTasks, or with none.
// Cases cover goal tasks, which hand their place to a successor when claimed, and daily tasks,
// which are drawn by group and stay in the record once claimed.
class TaskBookTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The table files are written before the manager is built, because its constructor is
        // given the path to read.
        writeTables();
        table = std::make_unique<TaskConfigManager>("data/task.csv");
    }
    // Swaps in a task table with just these rows. The old manager is destroyed here, so a pointer
    // taken from table.get() earlier must not be used afterwards.
    void useTasks(const std::vector<std::string>& rows) {
        tables["task.csv"] = csv("ID,ObjectId,Number,AwardCoin,Awardjewel,Awardprop,Ico,Decribe",
                                 "int,int,int,int,int,int,string,string", rows);
        writeTables();
        table = std::make_unique<TaskConfigManager>("data/task.csv");
    }
    // INT_MIN stands for "not held". It cannot be confused with a held task at 0 or with the small
    // negative markers for done and claimed.
    int state(const TaskBook& book, int id) const {
        auto it = book.record.tasks.find(id);
        return it == book.record.tasks.end() ? INT_MIN : it->second;
    }
    static std::vector<int> dailyIds(const TaskBook& book) {
        std::vector<int> out;
        for (const auto& [id, s] : book.record.tasks)
            if (isDailyTask(id)) out.push_back(id);
        return out;
    }

    std::unique_ptr<TaskConfigManager> table;
};

}  // namespace

TEST_F(TaskBookTest, StartHoldsEachGoalGroupsLowestTaskAndZeroCountersForAccumulatingTasks) {
    TaskBook book;
    book.start(table.get());
    std::vector<int> held;
    for (const auto& [id, s] : book.record.tasks) {
        held.push_back(id);
        EXPECT_EQ(s, 0) << id;
    }
    // Dividing an id by 1000 gives its group: 1001001 and 1002201 belong to groups 1001 and 1002,
    // so both are held although they share type 10. The order is the map's, ascending by id.
    EXPECT_EQ(held, (std::vector<int>{1001001, 1002201, 1201001, 2601201, 2701001, 2801201, 3501201}));
    // Keys (object * 100 + type) of the accumulating tasks, daily ones included.
    std::vector<int> keys;
    for (const auto& [key, n] : book.record.counters) {
        keys.push_back(key);
        EXPECT_EQ(n, 0);
    }
    // For example, object 100110 with type 10 gives 10011010, and object -1 with type 16 gives
    // -100 + 16 = -84. That last one comes from a daily task which start does not hold.
    EXPECT_EQ(keys, (std::vector<int>{-84, -73, 21212, 10011010, 10021010}));
    TaskBook none;
    // A null table is accepted and leaves the book empty.
    none.start(nullptr);
    EXPECT_TRUE(none.record.tasks.empty());
}

TEST_F(TaskBookTest, ProgressAddsOrReplacesAndCompletesAtTheTarget) {
    // The first four numbers are the input. completed and dailyMoves are what the call returns;
    // dailyDone and goalDone are the record's counts afterwards, both starting from 0.
    struct Case {
        const char* what;
        int id, before, amount, target;
        int after, completed, dailyMoves, dailyDone, goalDone;
    };
    // Accumulating adds: 800 + 200 meets the target 1000 and the state becomes done. Replacing
    // overwrites: 800 followed by 300 leaves 300, so progress can go down. In the last row INT_MAX
    // - 1 plus 5 would overflow; the sum stops at INT_MAX, which equals the target and completes
    // the task.
    const Case cases[] = {
        {"replacing takes the new amount", 2801201, 800, 300, 5000, 300, 0, 0, 0, 0},
        {"accumulating adds", 2701001, 800, 150, 1000, 950, 0, 0, 0, 0},
        {"accumulating completes", 2701001, 800, 200, 1000, TASK_STATE_DONE, 1, 0, 0, 1},
        {"replacing completes above the target", 2801201, 0, 6000, 5000, TASK_STATE_DONE, 1, 0, 0, 1},
        {"a daily task moves its badge", 1501101, 0, 1, 2, 1, 0, 1, 0, 0},
        {"a daily task completes", 1501101, 1, 2, 2, TASK_STATE_DONE, 1, 1, 1, 0},
        {"zero amount", 1501101, 0, 0, 2, 0, 0, 0, 0, 0},
        {"negative amount", 2701001, 5, -3, 10, 5, 0, 0, 0, 0},
        {"done stays done", 1501101, TASK_STATE_DONE, 5, 2, TASK_STATE_DONE, 0, 0, 0, 0},
        {"claimed stays claimed", 2701001, TASK_STATE_CLAIMED, 5, 2, TASK_STATE_CLAIMED, 0, 0, 0, 0},
        {"sums stop at the int's end", 2701001, INT_MAX - 1, 5, INT_MAX, TASK_STATE_DONE, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        TaskBook book;
        book.record.tasks[c.id] = c.before;
        // The map entry itself is passed, so the key tells which kind of task it is and the new
        // state is visible in the record.
        const TaskBook::Moved m = book.progress(*book.record.tasks.find(c.id), c.amount, c.target);
        EXPECT_EQ(state(book, c.id), c.after) << c.what;
        EXPECT_EQ(m.completed, c.completed) << c.what;
        EXPECT_EQ(m.dailyMoves, c.dailyMoves) << c.what;
        EXPECT_EQ(book.record.dailyDoneCount, c.dailyDone) << c.what;
        EXPECT_EQ(book.record.doneTaskCount, c.goalDone) << c.what;
    }
}

TEST_F(TaskBookTest, EventMovesTasksOfItsTypeAndObjectAndOnlyCountersThatExist) {
    TaskBook book;
    book.start(table.get());
    // start holds no daily task, so one is put in by hand for the lucky draw event to move.
    book.record.tasks[1501101] = 0;  // daily, lucky draws (113)
    // Two tasks watch this object. The amount 2 completes the accumulating 1001001 but leaves the
    // replacing 1002201 at 2, so one completion is reported.
    TaskBook::Moved m = book.countEvent(TASK_ROLE, 100110, 2, table.get());
    EXPECT_EQ(m.completed, 1);
    EXPECT_EQ(m.dailyMoves, 0);
    EXPECT_EQ(state(book, 1001001), TASK_STATE_DONE);
    EXPECT_EQ(state(book, 1002201), 2);
    EXPECT_EQ(book.record.counters.at(10011010), 2);
    m = book.countEvent(TASK_LUCKY_DRAW, 113, 1, table.get());
    EXPECT_EQ(m.dailyMoves, 1);
    EXPECT_EQ(state(book, 1501101), 1);
    EXPECT_FALSE(book.record.counters.count(11315)) << "no accumulating task watches it";
    m = book.countEvent(TASK_ROLE, 100310, 9, table.get());
    EXPECT_EQ(m.completed + m.dailyMoves, 0);
    EXPECT_EQ(state(book, 1002201), 2);
    // Without a table only the counter moves.
    book.countEvent(TASK_ROLE, 100110, 1, nullptr);
    // The counter needs no row, just its key, and goes from 2 to 3. Tasks need the table for the
    // object they watch and for their target, so they stay put.
    EXPECT_EQ(book.record.counters.at(10011010), 3);
    EXPECT_EQ(state(book, 1002201), 2);
}

TEST_F(TaskBookTest, RunTalliesCreateCountersAndMoveWatchingTasks) {
    TaskBook book;
    book.start(table.get());
    // Tallies are keyed like counters: object -1 with types 27 and 28 gives -73 and -72.
    const std::map<int, int> tallies = {{taskKeyOf(-1, TASK_DISTANCE), 600}, {taskKeyOf(-1, TASK_SCORE), 3000}};
    const TaskBook::Moved m = book.countRun(tallies, table.get());
    EXPECT_EQ(m.completed, 0);
    EXPECT_EQ(state(book, 2701001), 600);
    EXPECT_EQ(state(book, 2801201), 3000);
    // The key -72 is not among the counters start creates. Counting a run adds it, whereas a
    // single event leaves missing keys alone.
    EXPECT_EQ(book.record.counters.at(-72), 3000);
    EXPECT_EQ(book.countRun({}, table.get()).completed, 0);
}

TEST_F(TaskBookTest, OnlyAHeldDoneOrReachedTaskOfTheTableIsClaimable) {
    struct Case {
        int id, state;
        bool claimable;
    };
    // The target is 5000, so 5000 and 4999 sit on either side of the limit. A task whose number
    // has reached the target can be claimed even if it was never marked done.
    const Case cases[] = {
        {2801201, TASK_STATE_DONE, true},
        {2801201, 5000, true},
        {2801201, 4999, false},
        {2801201, TASK_STATE_CLAIMED, false},
        {7777777, TASK_STATE_DONE, false},  // no row
    };
    for (const Case& c : cases) {
        TaskBook book;
        book.record.tasks[c.id] = c.state;
        // The result is a pointer, and null is the refusal.
        EXPECT_EQ(book.claimable(c.id, table.get()) != nullptr, c.claimable) << c.id << " " << c.state;
        EXPECT_EQ(book.claimable(c.id, nullptr), nullptr);
    }
    TaskBook empty;
    EXPECT_EQ(empty.claimable(1501101, table.get()), nullptr) << "not held";
}

TEST_F(TaskBookTest, ClaimGivesAGoalTasksPlaceToItsSuccessor) {
    struct Case {
        const char* what;
        int id, state;
        std::map<int, int> counters;
        std::map<int, int> expected;
        int goalDone;
    };
    // In the first case 1001001 leaves the record and 1001002 enters at 5, the value of counter
    // 10011010. In the second the task is claimed at its plain number 2, never marked done, so the
    // done count stays at 1. The replacing case ignores its counter of 9 and starts the successor
    // at 0.
    const Case cases[] = {
        {"accumulating: the next seeded from its counter",
         1001001,
         TASK_STATE_DONE,
         {{10011010, 5}},
         {{1001002, 5}},
         0},
        {"accumulating, counter missing: the next at 0", 1001001, 2, {}, {{1001002, 0}}, 1},
        {"accumulating, last of its group: stays claimed", 1001003, TASK_STATE_DONE, {}, {{1001003, -1}}, 0},
        {"replacing: the next at 0", 1002201, TASK_STATE_DONE, {{10011010, 9}}, {{1002202, 0}}, 0},
        {"the table's last group: stays claimed", 3501201, TASK_STATE_DONE, {}, {{3501201, -1}}, 0},
    };
    for (const Case& c : cases) {
        TaskBook book;
        book.record.tasks[c.id] = c.state;
        book.record.counters = c.counters;
        // Starting at 1 makes it visible whether the claim lowered the count.
        book.record.doneTaskCount = 1;
        // The return value concerns the daily badge, so claiming a goal task gives false.
        EXPECT_FALSE(book.claim(c.id, *table)) << c.what;
        EXPECT_EQ(book.record.tasks, c.expected) << c.what;
        EXPECT_EQ(book.record.doneTaskCount, c.goalDone) << c.what;
    }
}

TEST_F(TaskBookTest, LastReplacingTaskComesBackAsAnyTaskOfItsGroup) {
    std::set<int> picked;
    // The successor is picked at random, so one claim shows just one outcome. With an even pick,
    // forty claims would miss one of the two tasks about twice in 2 to the power 40.
    for (int i = 0; i < 40; ++i) {
        TaskBook book;
        book.record.tasks[1002202] = TASK_STATE_DONE;
        book.claim(1002202, *table);
        ASSERT_EQ(book.record.tasks.size(), 1u);
        EXPECT_EQ(book.record.tasks.begin()->second, 0);
        picked.insert(book.record.tasks.begin()->first);
    }
    // The claimed task itself is among the candidates and may come straight back.
    EXPECT_EQ(picked, (std::set<int>{1002201, 1002202}));
}

TEST_F(TaskBookTest, ClaimingTheLastDoneDailyTaskAsksForTheBadge) {
    TaskBook book;
    book.record.tasks = {{1501101, TASK_STATE_DONE}, {1701101, TASK_STATE_DONE}, {2601101, 3}};
    book.record.dailyDoneCount = 2;
    // 1701101 is still done and unclaimed, so there is no request yet. The next claim leaves none
    // in that state, since 2601101 is merely in progress at 3.
    EXPECT_FALSE(book.claim(1501101, *table));
    EXPECT_TRUE(book.claim(1701101, *table));
    EXPECT_EQ(book.record.tasks, (std::map<int, int>{{1501101, -1}, {1701101, -1}, {2601101, 3}}));
    EXPECT_EQ(book.record.dailyDoneCount, 2) << "claims do not lower the daily count";
}

TEST_F(TaskBookTest, NewDayDrawTakesEachTaskFromADifferentGroup) {
    for (long seed : {1L, 2L, 3L, 17L, 99L, 12345L}) {
        // Fixed seeds for the drand48 family try different draws while keeping each one
        // repeatable.
        srand48(seed);
        TaskBook book;
        book.record.tasks = {{1501102, TASK_STATE_CLAIMED}, {1001001, 4}};
        book.record.dailyDoneCount = 3;
        ASSERT_TRUE(book.draw(5, table.get()));
        const auto ids = dailyIds(book);
        std::set<int> groups;
        for (int id : ids) {
            groups.insert(taskGroupOf(id));
            // This also shows that the old daily task is gone or restarted: 1501102, if kept as it
            // was, would still read as claimed.
            EXPECT_EQ(state(book, id), 0);
        }
        EXPECT_EQ(ids.size(), 5u) << seed;
        // The set merges equal groups, so equal sizes mean that no two drawn tasks share one.
        EXPECT_EQ(groups.size(), ids.size()) << seed;
        EXPECT_EQ(book.record.dailyDoneCount, 0);
        EXPECT_EQ(state(book, 1001001), 4) << "goal tasks stay";
    }
}

TEST_F(TaskBookTest, RedrawReplacesOnlyUnfinishedDailyTasks) {
    TaskBook book;
    book.record.tasks = {{1501101, 1}, {1601301, 0}, {1701101, TASK_STATE_DONE}, {3301101, TASK_STATE_CLAIMED}};
    book.record.dailyDoneCount = 1;
    // The argument -1 asks for a redraw: 1501101 and 1601301 are unfinished and get replaced,
    // while the done and the claimed task are kept. Unlike draw(5), it leaves the daily done count
    // as it was.
    ASSERT_TRUE(book.draw(-1, table.get()));
    // Two unfinished were removed and two drawn (from two different groups);
    // a drawn id may be a kept one, which then restarts at 0.
    int zero = 0;
    std::set<int> drawnGroups;
    for (int id : dailyIds(book)) {
        if (state(book, id) == 0) {
            ++zero;
            drawnGroups.insert(taskGroupOf(id));
        }
    }
    EXPECT_EQ(zero, 2);
    EXPECT_EQ(drawnGroups.size(), 2u);
    EXPECT_EQ(book.record.dailyDoneCount, 1);
    // Presence is all that can be required here, because a kept task that is drawn again reads 0.
    for (int kept : {1701101, 3301101}) EXPECT_NE(state(book, kept), INT_MIN);
}

TEST_F(TaskBookTest, DrawThatCannotDrawSaysSo) {
    TaskBook allDone;
    allDone.record.tasks = {{1501101, 1}};
    // With five daily tasks done the redraw is refused, even though an unfinished task is still
    // held.
    allDone.record.dailyDoneCount = 5;
    EXPECT_FALSE(allDone.draw(-1, table.get()));
    EXPECT_EQ(allDone.record.tasks, (std::map<int, int>{{1501101, 1}}));
    TaskBook noTable;
    EXPECT_FALSE(noTable.draw(5, nullptr));
    // The four daily rows fall into three groups, 1501, 1601 and 1701. A draw of five therefore
    // yields three tasks and still reports success.
    useTasks({taskRow(1001001, 100110, 2), taskRow(1501101, 113, 2), taskRow(1501102, 113, 3), taskRow(1601301, -1, 1),
              taskRow(1701101, -1, 1)});
    TaskBook three;
    EXPECT_TRUE(three.draw(5, table.get()));
    EXPECT_EQ(dailyIds(three).size(), 3u) << "every daily group used";
}

TEST_F(TaskBookTest, RepairBringsStatesAndCountsInRange) {
    struct Case {
        const char* what;
        std::map<int, int> tasks;
        int dailyDone, goalDone;
        std::vector<std::string> notes;
        std::map<int, int> tasksAfter;
        int dailyAfter, goalAfter;
    };
    // States below -2 return to 0. The daily count accepts -1, which marks the gift as taken, but
    // not -2. The goal count is recounted from the done goal tasks: two in the last case, the
    // daily one left out. The daily count is not recounted, so it stays 0 there beside a done
    // daily task.
    const Case cases[] = {
        {"consistent", {{1001001, -2}, {1501101, -2}}, 1, 1, {}, {{1001001, -2}, {1501101, -2}}, 1, 1},
        {"daily count", {}, -2, 0, {"daily done count out of range"}, {}, 0, 0},
        {"gift taken", {}, -1, 0, {}, {}, -1, 0},
        {"states",
         {{1001001, -7}, {1501101, -3}},
         0,
         0,
         {"task states out of range"},
         {{1001001, 0}, {1501101, 0}},
         0,
         0},
        {"goal count",
         {{1001001, -2}, {1002201, -2}, {1501101, -2}},
         0,
         5,
         {"done task count"},
         {{1001001, -2}, {1002201, -2}, {1501101, -2}},
         0,
         2},
    };
    for (const Case& c : cases) {
        TaskBook book;
        book.record.tasks = c.tasks;
        book.record.dailyDoneCount = c.dailyDone;
        book.record.doneTaskCount = c.goalDone;
        std::vector<std::string> notes;
        book.repair(notes);
        // Notes name what was corrected, so a consistent record must produce none.
        EXPECT_EQ(notes, c.notes) << c.what;
        EXPECT_EQ(book.record.tasks, c.tasksAfter) << c.what;
        EXPECT_EQ(book.record.dailyDoneCount, c.dailyAfter) << c.what;
        EXPECT_EQ(book.record.doneTaskCount, c.goalAfter) << c.what;
    }
}
