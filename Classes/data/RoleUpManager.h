// Role levels: "data/roleup.csv", one row per role and level, id = role * 100 + level.
#pragma once
#include <map>

#include "data/TableRows.h"

struct _roleup {
    int ID = 0;
    float AttackTime = 0.f;
    float AttackGap = 0.f;
    int AttackSlot = 0;
    float DefenseTime = 0.f;
    float SpeedUpTime = 0.f;
    float MagnetTime = 0.f;
    int LifeRecover = 0;
    int LifeRecoverShow = 0;
    int LifeValue = 0;
    int EnergyAddPercentage = 0;
    int ScoreAddPercentage = 0;
    int CoinAddPercentage = 0;
    int UpCostCoins = 0;  // price of reaching this level (level 1: the unlock)
    int UpCostDiamond = 0;
    int UpTopCostMoney = 0;  // on the highest row: price code of the one-key raise
    int UpCostMoney = 0;     // on the level-1 row: 1 or more unlocks without charge
};

class RoleUpManager {
public:
    explicit RoleUpManager(const char* path);
    ~RoleUpManager();
    RoleUpManager(const RoleUpManager&) = delete;
    RoleUpManager& operator=(const RoleUpManager&) = delete;

    int loadDataFromFile(const char* path);
    _roleup* getRoleUpInfo(int id) const;
    // Level -1 gives the role's highest row; null above 99, below -1 or when absent.
    _roleup* getRoleUpInfo(int role, int level) const;
    bool isCanUpLevel(int role, int level) const;
    // The id of the role's highest row, 0 for a role without rows.
    int getMaxRoleupID(int role) const;
    const std::map<int, _roleup*>& getRoleUpInfos() const { return m_rows.byId(); }

private:
    TableRows<_roleup> m_rows;
    std::map<int, int> m_highest;  // role -> highest row id
};
