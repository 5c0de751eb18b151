#include "data/GroupAwardConfigManager.h"

#include <algorithm>

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

bool compareGroupAwardById(const _groupAwardInfo& a, const _groupAwardInfo& b) { return a.ID < b.ID; }

GroupAwardConfigManager::GroupAwardConfigManager(const char* path) { loadDataFromFile(path); }

int GroupAwardConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
        _groupAwardInfo a;
        a.ID = row.getInt("ID");
        a.AwardId = row.getInt("AwardId");
        m_rows.push_back(a);
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), compareGroupAwardById);
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

const _groupAwardInfo* GroupAwardConfigManager::findGroupAward(int group, int rank) const {
    for (const _groupAwardInfo& row : m_rows) {
        if (row.group() == group && row.firstRank() <= rank && rank <= row.lastRank()) return &row;
    }
    return nullptr;
}
