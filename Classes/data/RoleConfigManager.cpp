#include "data/RoleConfigManager.h"

#include <cstdlib>

#include "data/TableLoad.h"

RoleConfigManager::RoleConfigManager(const char* path) { loadDataFromFile(path); }

RoleConfigManager::~RoleConfigManager() { TableLoad::deleteOwned(m_roles); }

int RoleConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto* r = new _role();
        r->ID = row.getInt("ID");
        r->Order = row.getInt("Order");
        r->Name = row.getString("Name");
        r->Cost = row.getInt("Cost");
        r->StartLevel = row.getInt("StartLevel");
        r->ScoreAdd = row.getInt("ScoreAdd");
        r->GoldAdd = row.getInt("GoldAdd");
        r->Jump = row.getInt("Jump");
        r->File = row.getString("File");
        r->FunDecribe = row.getString("FunDecribe");
        r->EnergyAdd = row.getInt("EnergyAdd");
        r->SkillScoreAdd = row.getInt("SkillScoreAdd");
        r->PropScoreAdd = row.getInt("PropScoreAdd");
        r->KillScoreAdd = row.getInt("KillScoreAdd");
        r->CoinScoreAdd = row.getInt("CoinScoreAdd");
        r->RelayWeight = row.getInt("RelayWeight");
        m_relayWeightTotal += r->RelayWeight;  // every row read counts
        TableLoad::keepFirst(m_roles, r->ID, r);
    });
}

_role* RoleConfigManager::getRoleInfo(int id) const { return TableLoad::findOwned(m_roles, id); }

_role* RoleConfigManager::getRandRelayRoleInfo() const {
    if (m_relayWeightTotal <= 0) return getRelayRoleInfoAt(0);
    return getRelayRoleInfoAt(lrand48() % m_relayWeightTotal);
}

_role* RoleConfigManager::getRelayRoleInfoAt(long r) const {
    if (m_roles.empty()) return nullptr;
    for (const auto& [id, role] : m_roles) {
        if (role->RelayWeight >= r) return role;
        r -= role->RelayWeight;
    }
    // Only reachable with negative weights or r out of range: the last row.
    return m_roles.rbegin()->second;
}
