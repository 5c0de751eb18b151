// The offline league: the player's group, the table of 30 rows sorted by
// score with the player's row at rankNum - 1, and the rules that rebuild it
// (a new period or group), advance its rivals after a recorded score, and
// mend a table read from a damaged record. The stored values are plain
// members, so the record's field table can name them; the profile changes
// them only through these operations.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/UserRecords.h"

class GroupConfigManager;
struct _groupInfo;

class LeagueTable {
public:
    static constexpr int kRows = 30;
    // The group the first table is built in is the one above it.
    static constexpr int kStartGroup = 9;

    // What the rules read besides the table: the group rows (null: none
    // known), each role's highest level (a rival's level never passes it),
    // and the player's row as a rebuild enters it (role, roleLevel, skill,
    // name, vip).
    struct Inputs {
        const GroupConfigManager* groups = nullptr;
        std::map<int, int> maxLevels;
        _rankInfo player;
    };

    // RANK_UPDATE_RESULT bits. `lastScore` is the previous call's score, kept
    // by the caller for the process only; this call leaves its own there (0 after a rebuild).
    int update(int score, int mode, int& lastScore, const Inputs& in);
    // A fresh table of the current group: rivals between its Min and Max, the
    // player last at score 0; the day's best back to 0.
    void rebuild(const Inputs& in);
    // The player's row, null when rankNum does not point into the table.
    _rankInfo* playerRow();
    const _rankInfo* playerRow() const;
    // Copies each of roleLevel, role, skill and vip unless -1, the name unless
    // empty or holding a record separator, into the player's row.
    void updatePlayerRow(int roleLevel, int role, int skill, int vip, const std::string& name);
    // Brings a decoded table back to a group of the group table and 30 rows
    // with the player's row at rankNum - 1 and ranks 1 to 30, rebuilding it
    // when it cannot be mended; notes what it changed.
    void repair(const Inputs& in, std::vector<std::string>& notes);

    // As stored.
    int group = 0;
    int rankNum = 0;
    int runTime = 0;        // score updates made in this table's life and before
    int dailyMaxScore = 0;  // the best score recorded in the current table
    int groupTime = 0;      // the day stamp the current period began
    std::vector<_rankInfo> rows;

private:
    // The rivals' growth after a recorded score, then the player's row at the day's best.
    void advance(int& result, const _groupInfo* groupRow, const std::map<int, int>& maxLevels);
    // Sorts by score, best first, keeping equal scores in order; follows the row at playerIndex.
    void sortRows(int& playerIndex);
};
