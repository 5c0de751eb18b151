#include "data/GroupConfigManager.h"

#include "data/TableLoad.h"

GroupConfigManager::GroupConfigManager(const char* path) { loadDataFromFile(path); }

int GroupConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _groupInfo g;
        g.ID = row.getInt("ID");
        g.GroupName = row.getString("GroupName");
        g.Ico = row.getString("Ico");
        g.ScoreUp = row.getInt("ScoreUp");
        g.LevelUp = row.getInt("LevelUp");
        g.AwardID = row.getInt("AwardID");
        g.Min = row.getInt("Min");
        g.Max = row.getInt("Max");
        m_groups.emplace(g.ID, std::move(g));
    });
}

const _groupInfo* GroupConfigManager::getGroupInfo(int id) const { return TableLoad::findRecord(m_groups, id); }
