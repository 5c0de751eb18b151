/*
 * Keeps the league reward rows sorted by their packed ID and searches them for the row that covers
 * a group and rank.
 */
#include "data/GroupAwardConfigManager.h"

#include <algorithm>

#include "data/TableLoad.h"

bool compareGroupAwardById(const _groupAwardInfo& a, const _groupAwardInfo& b) { return a.ID < b.ID; }

GroupAwardConfigManager::GroupAwardConfigManager(const char* path) { loadDataFromFile(path); }

int GroupAwardConfigManager::loadDataFromFile(const char* path) {
    const int loaded = TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _groupAwardInfo a;
        a.ID = row.getInt("ID", bounds::kId);
        a.AwardId = row.getInt("AwardId", bounds::kAmount);
        m_rows.push_back(a);
    });
    // Sorts the whole list again after each load, since rows are appended; rows with equal IDs
    // keep their order.
    std::stable_sort(m_rows.begin(), m_rows.end(), compareGroupAwardById);
    return loaded;
}

const _groupAwardInfo* GroupAwardConfigManager::findGroupAward(int group, int rank) const {
    for (const _groupAwardInfo& row : m_rows) {
        // ID 100104 is group 10, ranks 1 to 4, so rank 3 matches and rank 5 does not.
        if (row.group() == group && row.firstRank() <= rank && rank <= row.lastRank()) return &row;
    }
    return nullptr;
}
