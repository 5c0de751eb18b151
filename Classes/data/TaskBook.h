// The player's tasks: the record of held tasks with their states, the daily
// and goal counts that mirror them and the lifetime counters, with the rules
// that move them (an event's amount, a run's tallies), claim them (the
// successor of a goal task) and draw the day's daily tasks. The task table
// is handed in; the rewards of a claim and the refresh messages belong to
// the caller, told by the results.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/UserRecords.h"

class TaskConfigManager;
struct _taskInfo;

class TaskBook {
public:
    // What a change moved: tasks it completed, and daily tasks it advanced
    // (each is one refresh of the daily tasks' badge).
    struct Moved {
        int completed = 0;
        int dailyMoves = 0;
        Moved& operator+=(const Moved& o) {
            completed += o.completed;
            dailyMoves += o.dailyMoves;
            return *this;
        }
    };

    // The new player's tasks: each goal group's lowest task at 0 and every
    // accumulating task's counter at 0; daily tasks come with the first sign-in.
    void start(const TaskConfigManager* table);
    // One amount applied to one entry of the record: added for an
    // accumulating task, replacing otherwise; done at `target`. A zero
    // amount, or a done or claimed task, moves nothing.
    Moved progress(std::pair<const int, int>& entry, int amount, int target);
    // An immediate event: the counter of its key (only one that exists), then
    // every held task of that type watching that object.
    Moved countEvent(int type, int objectCode, int amount, const TaskConfigManager* table);
    // A run's tallies (task key -> amount) at settlement: added to the
    // counters (created as needed), then every held task watching a key.
    Moved countRun(const std::map<int, int>& tallies, const TaskConfigManager* table);
    // The row of a task that can be claimed now (held, in the table, done or
    // at its target, not claimed); null otherwise.
    const _taskInfo* claimable(int taskId, const TaskConfigManager* table) const;
    // Claims a claimable task: a daily one stays claimed; a goal one gives
    // its place to the next of its group (seeded from the counter when
    // accumulating) or, as the last of a replacing group that is not the
    // table's last, to a random task of its group. True when a daily task was
    // claimed and no daily task is left done (the daily badge goes out).
    bool claim(int taskId, const TaskConfigManager& table);
    // n >= 0: the new day's draw of n daily tasks; n < 0: the redraw of the
    // unfinished ones. Each drawn task comes from a group not used by another
    // of the same draw. False when nothing was drawn (all five done at a
    // redraw, or no daily task in the table).
    bool draw(int n, const TaskConfigManager* table);
    // The day's gift was taken.
    void finishDaily() { record.dailyDoneCount = -1; }
    // Brings a decoded record back: states of -2 and up, a daily count of -1
    // and up, the goal count equal to the done goal tasks; notes what it changed.
    void repair(std::vector<std::string>& notes);

    // As stored; UserDataManager::getTaskUserInfos hands it out.
    _taskUserInfo record;
};
