// Bonus-stage rivals: "data/enemy.csv".
#pragma once
#include <map>
#include <vector>

#include "data/TableRows.h"

struct _enemy {
    int code = 0;
    int role = 0;
    int level = 0;
    int life = 0;
    int avoid = 0;  // percent chance to dodge a shot
    int score = 0;
    // Drop groups: one prop code of each group is picked, 0 meaning nothing.
    std::vector<std::vector<int>> award;
};

class EnemyConfigManager {
public:
    explicit EnemyConfigManager(const char* path);
    ~EnemyConfigManager();
    EnemyConfigManager(const EnemyConfigManager&) = delete;
    EnemyConfigManager& operator=(const EnemyConfigManager&) = delete;

    int loadDataFromCsv(const char* path);
    _enemy* getEnemyInfo(int code) const;
    const std::map<int, _enemy*>& getEnemyInfos() const { return m_enemies.byId(); }

private:
    TableRows<_enemy> m_enemies;
};
