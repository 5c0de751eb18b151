// Roles: "data/role.csv".
#pragma once
#include <map>
#include <string>

#include "data/TableRows.h"

struct _role {
    int ID = 0;
    int Order = 0;  // position in role lists, ascending
    std::string Name;
    int Cost = 0;
    int StartLevel = 0;
    int ScoreAdd = 0;
    int GoldAdd = 0;
    int Jump = 0;            // jumps per air phase, the ground jump included
    std::string File;        // skeleton ".json"; the atlas ends in ".atlas"
    std::string FunDecribe;  // the special-ability text
    int EnergyAdd = 0;
    int SkillScoreAdd = 0;
    int PropScoreAdd = 0;
    int KillScoreAdd = 0;  // above 0: a kill-bonus role
    int CoinScoreAdd = 0;
    int RelayWeight = 0;
};

class RoleConfigManager {
public:
    explicit RoleConfigManager(const char* path);
    ~RoleConfigManager();
    RoleConfigManager(const RoleConfigManager&) = delete;
    RoleConfigManager& operator=(const RoleConfigManager&) = delete;

    int loadDataFromFile(const char* path);
    _role* getRoleInfo(int id) const;
    const std::map<int, _role*>& getRoleInfos() const { return m_roles.byId(); }
    // One role drawn by RelayWeight; null only for an empty table.
    _role* getRandRelayRoleInfo() const;
    // The draw for a given r in [0, total): rows in ascending id, the first
    // whose weight is at least what is left of r. A total of 0 gives the first row.
    _role* getRelayRoleInfoAt(long r) const;
    long getRelayWeightTotal() const { return m_relayWeightTotal; }

private:
    TableRows<_role> m_roles;
    long m_relayWeightTotal = 0;  // wide: a sum over every row
};
