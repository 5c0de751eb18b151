#include "data/TaskConfigManager.h"

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

TaskConfigManager::TaskConfigManager(const char* path) { loadDataFromFile(path); }

int TaskConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
        _taskInfo t;
        t.ID = row.getInt("ID");
        t.ObjectId = row.getInt("ObjectId");
        t.Number = row.getInt("Number");
        t.AwardCoin = row.getInt("AwardCoin");
        t.Awardjewel = row.getInt("Awardjewel");
        t.Awardprop = row.getInt("Awardprop");
        t.Ico = row.getString("Ico");
        t.Decribe = row.getString("Decribe");
        m_tasks.emplace(t.ID, std::move(t));
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

const _taskInfo* TaskConfigManager::getTaskInfo(int id) const {
    auto it = m_tasks.find(id);
    return it != m_tasks.end() ? &it->second : nullptr;
}
