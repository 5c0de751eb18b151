/*
 * Loads the league groups into a map that holds the records by value, keyed by ID, and looks them
 * up there.
 */
#include "data/GroupConfigManager.h"

#include "data/TableLoad.h"

GroupConfigManager::GroupConfigManager(const char* path) { loadDataFromFile(path); }

int GroupConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _groupInfo g;
        g.ID = row.getInt("ID", bounds::kCode);
        g.GroupName = row.getString("GroupName");
        g.Ico = row.getString("Ico");
        g.ScoreUp = row.getInt("ScoreUp", bounds::kAmount);
        g.LevelUp = row.getInt("LevelUp", bounds::kAmount);
        g.AwardID = row.getInt("AwardID", bounds::kAmount);
        g.Min = row.getInt("Min", bounds::kAmount);
        g.Max = row.getInt("Max", bounds::kAmount);
        // With a repeated ID, emplace leaves the record already in the map and drops the new one.
        // The key is the clamped ID.
        m_groups.emplace(g.ID, std::move(g));
    });
}

const _groupInfo* GroupConfigManager::getGroupInfo(int id) const { return TableLoad::findRecord(m_groups, id); }
