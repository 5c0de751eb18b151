#include "data/TaskConfigManager.h"

#include "data/TableLoad.h"

TaskConfigManager::TaskConfigManager(const char* path) { loadDataFromFile(path); }

int TaskConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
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
    });
}

const _taskInfo* TaskConfigManager::getTaskInfo(int id) const { return TableLoad::findRecord(m_tasks, id); }
