/*
 * Moves the player's tasks through their life: held with a number as progress, then marked done,
 * then marked claimed, after which a goal task may hand its place to another and daily tasks wait
 * for the next draw. Events and run tallies both end in progress, which alone marks a task done
 * and raises the done counts. A claim expects claimable to have accepted the task first. The
 * lifetime counters run beside the tasks, so that an accumulating successor can start from what
 * was already gathered.
 */
#include "data/TaskBook.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "data/Saturating.h"
#include "data/TaskConfigManager.h"

void TaskBook::start(const TaskConfigManager* table) {
    if (!table) return;
    bool haveGroup = false;
    int lastGroup = 0;
    // Ids come in ascending order, so the first goal task met in a group is its lowest. haveGroup
    // keeps a first group numbered 0 from being mistaken for the initial lastGroup.
    for (const auto& [id, row] : table->getTaskInfos()) {
        if (isAccumulatingTask(id)) record.counters[taskKeyOf(row.ObjectId, taskTypeOf(id))] = 0;
        if (!isDailyTask(id) && (!haveGroup || taskGroupOf(id) != lastGroup)) {
            record.tasks[id] = 0;
            lastGroup = taskGroupOf(id);
            haveGroup = true;
        }
    }
}

TaskBook::Moved TaskBook::progress(std::pair<const int, int>& entry, int amount, int target) {
    Moved moved;
    int& state = entry.second;
    if (amount <= 0 || state == TASK_STATE_CLAIMED || state == TASK_STATE_DONE) return moved;
    const bool daily = isDailyTask(entry.first);
    // From state 3 with amount 4, an accumulating task goes to 7 and a replacing one to 4. A
    // replacing task can therefore also fall.
    state = isAccumulatingTask(entry.first) ? addSat(state, amount) : amount;
    if (state >= target) {
        int& count = daily ? record.dailyDoneCount : record.doneTaskCount;
        ++count;
        state = TASK_STATE_DONE;
        moved.completed = 1;
    }
    if (daily) moved.dailyMoves = 1;
    return moved;
}

TaskBook::Moved TaskBook::countEvent(int type, int objectCode, int amount, const TaskConfigManager* table) {
    const int key = taskKeyOf(objectCode, type);
    // Looked up with find, so an event never creates a counter; countRun does create them. The
    // counter moves even without a table or a matching task.
    if (auto c = record.counters.find(key); c != record.counters.end()) c->second = addSat(c->second, amount);
    Moved moved;
    if (!table) return moved;
    for (auto& entry : record.tasks) {
        if (entry.second == TASK_STATE_CLAIMED || taskTypeOf(entry.first) != type) continue;
        const _taskInfo* row = table->getTaskInfo(entry.first);
        if (!row || row->ObjectId != objectCode) continue;
        moved += progress(entry, amount, row->Number);
    }
    return moved;
}

TaskBook::Moved TaskBook::countRun(const std::map<int, int>& tallies, const TaskConfigManager* table) {
    for (const auto& [key, amount] : tallies) record.counters[key] = addSat(record.counters[key], amount);
    Moved moved;
    if (tallies.empty() || !table) return moved;
    for (auto& entry : record.tasks) {
        if (entry.second == TASK_STATE_CLAIMED) continue;
        const _taskInfo* row = table->getTaskInfo(entry.first);
        if (!row) continue;
        auto it = tallies.find(taskKeyOf(row->ObjectId, taskTypeOf(entry.first)));
        if (it == tallies.end()) continue;
        moved += progress(entry, it->second, row->Number);
    }
    return moved;
}

const _taskInfo* TaskBook::claimable(int taskId, const TaskConfigManager* table) const {
    auto it = record.tasks.find(taskId);
    const _taskInfo* row = table ? table->getTaskInfo(taskId) : nullptr;
    if (it == record.tasks.end() || !row) return nullptr;
    const int state = it->second;
    // A successor seeded by claim can already stand at or past its target without the done mark,
    // so the number is compared as well.
    if (state == TASK_STATE_CLAIMED || !(state == TASK_STATE_DONE || state >= row->Number)) return nullptr;
    return row;
}

bool TaskBook::claim(int taskId, const TaskConfigManager& table) {
    auto it = record.tasks.find(taskId);
    if (it == record.tasks.end()) return false;
    const int state = it->second;
    // Marked before the daily check below, or the task just claimed would itself count as still
    // done.
    it->second = TASK_STATE_CLAIMED;

    if (isDailyTask(taskId)) {
        return std::none_of(record.tasks.begin(), record.tasks.end(),
                            [](const auto& e) { return isDailyTask(e.first) && e.second == TASK_STATE_DONE; });
    }
    // Only tasks that progress marked done were counted. One claimed straight from its seeded
    // number was not, and lowering the count for it would make it drift.
    if (state == TASK_STATE_DONE) --record.doneTaskCount;
    const auto& rows = table.getTaskInfos();
    const int group = taskGroupOf(taskId);
    auto next = rows.upper_bound(taskId);
    if (next != rows.end() && taskGroupOf(next->first) == group) {
        // The successor takes the claimed task's place.
        const _taskInfo& succ = next->second;
        int start = 0;
        if (isAccumulatingTask(taskId)) {
            // The key is the successor's own, since it may watch another object. With 50 already
            // counted, a successor with target 80 starts at 50.
            auto c = record.counters.find(taskKeyOf(succ.ObjectId, taskTypeOf(succ.ID)));
            start = c != record.counters.end() ? c->second : 0;
        }
        record.tasks.erase(taskId);
        record.tasks[succ.ID] = start;
    } else if (next != rows.end() && !isAccumulatingTask(taskId)) {
        // The last of its group, and more groups follow: a replacing task
        // comes back as a random task of its group.
        std::vector<int> ids;
        // Group 102 starts at id 102000. The claimed task is itself in the table, so the list has
        // at least one id and the remainder below is defined.
        for (auto g = rows.lower_bound(group * 1000); g != rows.end() && taskGroupOf(g->first) == group; ++g)
            ids.push_back(g->first);
        // Erased before the insert because the random pick may be this very task, which a later
        // erase would remove again.
        record.tasks.erase(taskId);
        record.tasks[ids[static_cast<size_t>(rnd()) % ids.size()]] = 0;
    }
    // Otherwise (an accumulating last task, or the table's last group) it stays claimed.
    return false;
}

bool TaskBook::draw(int n, const TaskConfigManager* table) {
    auto& tasks = record.tasks;
    int count = 0;
    if (n >= 0) {
        record.dailyDoneCount = 0;
        std::erase_if(tasks, [](const auto& e) { return isDailyTask(e.first); });
        count = n;
    } else {
        if (record.dailyDoneCount == 5) return false;
        // Done and claimed dailies carry negative marks and stay; the number of erased ones is how
        // many are drawn again.
        count =
            static_cast<int>(std::erase_if(tasks, [](const auto& e) { return isDailyTask(e.first) && e.second >= 0; }));
    }

    std::vector<int> candidates;
    std::set<int> allGroups;
    if (table) {
        for (const auto& [id, row] : table->getTaskInfos()) {
            if (!isDailyTask(id)) continue;
            candidates.push_back(id);
            allGroups.insert(taskGroupOf(id));
        }
    }
    if (candidates.empty()) return false;

    const size_t c = candidates.size();
    size_t idx = static_cast<size_t>(rnd()) % c;
    const size_t step = static_cast<size_t>(rnd()) % 5 + 1;
    std::set<int> used;
    // Stops once every group is used: with 3 groups, a draw of 5 gives 3 tasks. Without this bound
    // the search for a free group would not end.
    for (int k = 0; k < count && used.size() < allGroups.size(); ++k) {
        // The random walk reaches every index; the bound only guards against
        // a generator stuck in a short cycle, after which the next free
        // candidate in order is taken.
        size_t tries = 0;
        while (used.count(taskGroupOf(candidates[idx]))) {
            if (++tries > 64 * c) {
                while (used.count(taskGroupOf(candidates[idx]))) idx = (idx + 1) % c;
                break;
            }
            idx = (idx + step + static_cast<size_t>(rnd()) % 3) % c;
        }
        // The group is marked, not the task, so no second task of it can come from this draw.
        used.insert(taskGroupOf(candidates[idx]));
        tasks[candidates[idx]] = 0;
    }
    return true;
}

void TaskBook::repair(std::vector<std::string>& note) {
    // -1 is valid: finishDaily sets it when the day's gift is taken.
    if (record.dailyDoneCount < -1) {
        note.push_back("daily done count out of range");
        record.dailyDoneCount = 0;
    }
    bool statesFixed = false;
    int done = 0;
    for (auto& [id, state] : record.tasks) {
        if (state < TASK_STATE_DONE) state = 0, statesFixed = true;
        // Counted after the state has been mended, so a state just reset to 0 is not taken as
        // done.
        if (!isDailyTask(id) && state == TASK_STATE_DONE) ++done;
    }
    if (statesFixed) note.push_back("task states out of range");
    if (done != record.doneTaskCount) {
        note.push_back("done task count");
        record.doneTaskCount = done;
    }
}
