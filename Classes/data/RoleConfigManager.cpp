/*
 * Loads the role table at construction and draws a role at random for continue offers. While rows
 * are read, their RelayWeight values are summed into m_relayWeightTotal. A draw takes a random
 * number below that sum and walks the roles in ascending id, so the load must come first.
 */
#include "data/RoleConfigManager.h"

#include <cstdlib>

#include "data/TableLoad.h"

RoleConfigManager::RoleConfigManager(const char* path) { loadDataFromFile(path); }

RoleConfigManager::~RoleConfigManager() = default;

int RoleConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto r = std::make_unique<_role>();
        r->ID = row.getInt("ID", bounds::kCode);
        r->Order = row.getInt("Order", bounds::kKind);
        r->Name = row.getString("Name");
        r->Cost = row.getInt("Cost", bounds::kAmount);
        r->StartLevel = row.getInt("StartLevel", bounds::kLevel);
        r->ScoreAdd = row.getInt("ScoreAdd", bounds::kPercent);
        r->GoldAdd = row.getInt("GoldAdd", bounds::kPercent);
        r->Jump = row.getInt("Jump", bounds::kAmount);
        r->File = row.getString("File");
        r->FunDecribe = row.getString("FunDecribe");
        r->EnergyAdd = row.getInt("EnergyAdd", bounds::kPercent);
        r->SkillScoreAdd = row.getInt("SkillScoreAdd", bounds::kPercent);
        r->PropScoreAdd = row.getInt("PropScoreAdd", bounds::kPercent);
        r->KillScoreAdd = row.getInt("KillScoreAdd", bounds::kPercent);
        r->CoinScoreAdd = row.getInt("CoinScoreAdd", bounds::kPercent);
        r->RelayWeight = row.getInt("RelayWeight", bounds::kWeight);
        m_relayWeightTotal += r->RelayWeight;  // every row read counts
        m_roles.keepFirst(r->ID, std::move(r));
    });
}

_role* RoleConfigManager::getRoleInfo(int id) const { return m_roles.find(id); }

_role* RoleConfigManager::getRandRelayRoleInfo() const {
    // Keeps the modulo below from dividing by zero, as with a table whose weights are all 0.
    if (m_relayWeightTotal <= 0) return getRelayRoleInfoAt(0);
    return getRelayRoleInfoAt(lrand48() % m_relayWeightTotal);
}

_role* RoleConfigManager::getRelayRoleInfoAt(long r) const {
    if (m_roles.byId().empty()) return nullptr;
    for (const auto& [id, role] : m_roles.byId()) {
        // Each role passed over takes its weight off r. With weights 3 and 2, r = 3 still picks
        // the first role, while r = 4 leaves 1 and picks the second.
        if (role->RelayWeight >= r) return role;
        r -= role->RelayWeight;
    }
    // Only reachable with negative weights or r out of range: the last row.
    return m_roles.byId().rbegin()->second;
}
