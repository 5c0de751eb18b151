/*
 * Loads the level table and picks random level codes from it. Each row becomes a _level held by
 * m_levels, and the codes of type-1 rows are also listed in m_pools under their level value.
 * getLevelCode() draws a random number and leaves the choice to getLevelCodeFor(), which reads
 * only the pools.
 */
#include "data/LevelConfigManager.h"

#include <cstdlib>

#include "data/TableLoad.h"
#include "data/Util.h"
#include "engine/platform/Log.h"

LevelConfigManager::LevelConfigManager(const char* path) { loadDataFromFile(path); }

LevelConfigManager::~LevelConfigManager() = default;

int LevelConfigManager::loadDataFromFile(const char* path) {
    int droppedPositions = 0;
    const int loaded = TableLoad::loadInFileOrder(path, [this, &droppedPositions](const CSVRowReader& row) {
        auto level = std::make_unique<_level>();
        level->code = row.getInt("code", bounds::kCode);
        level->name = row.getString("name");
        level->type = row.getInt("type", bounds::kKind);
        level->level = row.getInt("level", bounds::kKind);
        level->startmap = row.getString("startmap");
        // '#' parts the chain positions and '*' the alternatives within one: "a*b#c" gives {a, b}
        // and {c}.
        for (const std::string& position : Util::spilt(row.getString("maps"), "#")) {
            std::vector<std::string> names;
            for (std::string& name : Util::spilt(position, "*")) {
                if (!name.empty()) names.push_back(std::move(name));
            }
            // A position without a name ("a#" or "a##b") would leave the chain nothing to pick.
            if (names.empty()) {
                ++droppedPositions;
                continue;
            }
            level->maps.push_back(std::move(names));
        }
        level->endmap1 = row.getString("endmap1");
        level->endmap2 = row.getString("endmap2");
        level->backnear = row.getString("backnear");
        level->backnearmove = row.getFloat("backnearmove", bounds::kFactor);
        level->backcenter = row.getString("backcenter");
        level->backcentermove = row.getFloat("backcentermove", bounds::kFactor);
        level->backfar = row.getString("backfar");
        level->backfarmove = row.getFloat("backfarmove", bounds::kFactor);

        // A repeated code keeps its first row.
        const _level* kept = m_levels.keepFirst(level->code, std::move(level));
        // Read through `kept`, because `level` has been moved from. A pool is created only
        // together with its first code, so no pool is ever empty.
        if (kept && kept->type == 1) m_pools[kept->level].push_back(kept->code);
    });
    if (droppedPositions > 0) {
        engine::log("%s: %d empty chain position(s) left out", path, droppedPositions);
    }
    return loaded;
}

_level* LevelConfigManager::getLevelInfo(int code) const { return m_levels.find(code); }

int LevelConfigManager::getLevelCode(int level) const { return getLevelCodeFor(level, lrand48()); }

int LevelConfigManager::getLevelCodeFor(int level, long r) const {
    if (m_pools.empty()) return 0;
    // Unsigned, so a negative r cannot give a negative index.
    const unsigned long u = static_cast<unsigned long>(r);
    auto it = m_pools.find(level);
    if (it != m_pools.end()) return it->second[u % it->second.size()];
    // Later stages reuse the family of the highest value.
    const std::vector<int>& highest = m_pools.rbegin()->second;
    // Values in a gap of the table land here too, not just those past its end. With r = 712 and
    // five codes, 7 % 5 picks index 2.
    return highest[(u / 100) % highest.size()];
}
