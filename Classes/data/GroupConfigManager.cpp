#include "data/GroupConfigManager.h"

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

GroupConfigManager::GroupConfigManager(const char* path) { loadDataFromFile(path); }

int GroupConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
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
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

const _groupInfo* GroupConfigManager::getGroupInfo(int id) const {
    auto it = m_groups.find(id);
    return it != m_groups.end() ? &it->second : nullptr;
}
