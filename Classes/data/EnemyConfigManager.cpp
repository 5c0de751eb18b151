#include "data/EnemyConfigManager.h"

#include "data/CSVRowReader.h"
#include "data/CSVVector.h"
#include "data/Util.h"
#include "engine/Log.h"

EnemyConfigManager::EnemyConfigManager(const char* path) { loadDataFromCsv(path); }

EnemyConfigManager::~EnemyConfigManager() {
    for (auto& entry : m_enemies) delete entry.second;
    m_enemies.clear();
}

int EnemyConfigManager::loadDataFromCsv(const char* path) {
    if (!path) return 0;
    CSVVector table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    int emptyGroups = 0;
    for (const engine::ValueMap& cells : table.getData()) {
        CSVRowReader row(cells, &missing);
        auto* e = new _enemy();
        e->code = row.getInt("code");
        e->role = row.getInt("role");
        e->level = row.getInt("level");
        e->life = row.getInt("life");
        e->avoid = row.getInt("avoid");
        e->score = row.getInt("score");
        for (const std::string& piece : Util::spilt(row.getString("award"), "#")) {
            std::vector<int> group;
            for (const std::string& part : Util::spilt(piece, "*")) group.push_back(Util::stoi(part));
            // An empty group ("2001##2002") has nothing to pick from: leave it out.
            if (group.empty()) {
                ++emptyGroups;
                continue;
            }
            e->award.push_back(std::move(group));
        }
        if (!m_enemies.emplace(e->code, e).second) delete e;
    }
    CSVRowReader::reportMissingColumns(path, missing);
    if (emptyGroups > 0) engine::log("%s: %d empty award group(s) left out", path, emptyGroups);
    return 1;
}

_enemy* EnemyConfigManager::getEnemyInfo(int code) const {
    auto it = m_enemies.find(code);
    return it != m_enemies.end() ? it->second : nullptr;
}
