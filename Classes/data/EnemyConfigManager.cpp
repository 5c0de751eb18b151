/*
 * Loads the rivals and unpacks each award cell into drop groups, splitting at "#" between groups
 * and at "*" inside one: "2001*2002#0" becomes {2001, 2002} and {0}.
 */
#include "data/EnemyConfigManager.h"

#include "data/TableLoad.h"
#include "data/Util.h"
#include "engine/platform/Log.h"

EnemyConfigManager::EnemyConfigManager(const char* path) { loadDataFromCsv(path); }

EnemyConfigManager::~EnemyConfigManager() = default;

int EnemyConfigManager::loadDataFromCsv(const char* path) {
    int emptyGroups = 0;
    const int loaded = TableLoad::loadInFileOrder(path, [this, &emptyGroups](const CSVRowReader& row) {
        auto e = std::make_unique<_enemy>();
        e->code = row.getInt("code", bounds::kCode);
        e->role = row.getInt("role", bounds::kCode);
        e->level = row.getInt("level", bounds::kLevel);
        e->life = row.getInt("life", bounds::kAmount);
        e->avoid = row.getInt("avoid", bounds::kPercent);
        e->score = row.getInt("score", bounds::kAmount);
        for (const std::string& piece : Util::spilt(row.getString("award"), "#")) {
            std::vector<int> group;
            for (const std::string& part : Util::spilt(piece, "*"))
                group.push_back(row.boundInt(Util::stoi(part), "award", bounds::kCode));
            // An empty group ("2001##2002") has nothing to pick from: leave it out.
            if (group.empty()) {
                ++emptyGroups;
                continue;
            }
            // Each stored group therefore has at least one code to pick, although the award list
            // itself can be empty.
            e->award.push_back(std::move(group));
        }
        m_enemies.keepFirst(e->code, std::move(e));
    });
    // The count runs over all rows, so a table with many such groups still gives one log line.
    if (emptyGroups > 0) engine::log("%s: %d empty award group(s) left out", path, emptyGroups);
    return loaded;
}

_enemy* EnemyConfigManager::getEnemyInfo(int code) const { return m_enemies.find(code); }
