/*
 * Reads the task table into a map by id at construction; TaskBook walks that map in id order to
 * find the first task of a group and the successor of a claimed one.
 */
#include "data/TaskConfigManager.h"

#include "data/TableLoad.h"

TaskConfigManager::TaskConfigManager(const char* path) { loadDataFromFile(path); }

int TaskConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _taskInfo t;
        t.ID = row.getInt("ID", bounds::kId);
        t.ObjectId = row.getInt("ObjectId", bounds::kObject);
        t.Number = row.getInt("Number", bounds::kAmount);
        t.AwardCoin = row.getInt("AwardCoin", bounds::kAmount);
        t.Awardjewel = row.getInt("Awardjewel", bounds::kAmount);
        t.Awardprop = row.getInt("Awardprop", bounds::kAmount);
        t.Ico = row.getString("Ico");
        t.Decribe = row.getString("Decribe");
        // emplace keeps the first row of an id and ignores a later one.
        m_tasks.emplace(t.ID, std::move(t));
    });
}

const _taskInfo* TaskConfigManager::getTaskInfo(int id) const { return TableLoad::findRecord(m_tasks, id); }
