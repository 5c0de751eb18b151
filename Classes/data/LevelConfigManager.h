// The levels of a run: "data/level.csv".
#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/TableRows.h"

struct _level {
    int code = 0;
    std::string name;
    int type = 0;   // 1: in the random pool of getLevelCode
    int level = 0;  // 0 bonus stage, n >= 1 normal stage n
    std::string startmap;
    // Chain positions, each a list of alternative segment names (never empty).
    std::vector<std::vector<std::string>> maps;
    std::string endmap1;
    std::string endmap2;
    std::string backfar;
    float backfarmove = 0.f;
    std::string backcenter;
    float backcentermove = 0.f;
    std::string backnear;
    float backnearmove = 0.f;
};

class LevelConfigManager {
public:
    explicit LevelConfigManager(const char* path);
    ~LevelConfigManager();
    LevelConfigManager(const LevelConfigManager&) = delete;
    LevelConfigManager& operator=(const LevelConfigManager&) = delete;

    int loadDataFromFile(const char* path);
    _level* getLevelInfo(int code) const;
    // A random level code of that value (random pool of type-1 rows); a value
    // without rows falls back to the highest value of the table. 0 when the
    // table has no type-1 row at all.
    int getLevelCode(int level) const;
    // The same with the random number given.
    int getLevelCodeFor(int level, long r) const;
    // Every level by ascending code.
    const std::map<int, _level*>& getAllLevel() const { return m_levels.byId(); }
    // Codes of the type-1 rows by level value, each list in file order.
    const std::map<int, std::vector<int>>& getLevelPools() const { return m_pools; }

private:
    TableRows<_level> m_levels;
    std::map<int, std::vector<int>> m_pools;
};
