/*
 * Loads the role level table and finds rows by full id or by role and level. Loading also records
 * each role's highest row id in m_highest, which serves requests for the top level without a
 * search through the rows.
 */
#include "data/RoleUpManager.h"

#include "data/TableLoad.h"

RoleUpManager::RoleUpManager(const char* path) { loadDataFromFile(path); }

RoleUpManager::~RoleUpManager() = default;

int RoleUpManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto r = std::make_unique<_roleup>();
        r->ID = row.getInt("ID", bounds::kId);
        r->AttackTime = row.getFloat("AttackTime", bounds::kSeconds);
        r->AttackGap = row.getFloat("AttackGap", bounds::kSeconds);
        r->AttackSlot = row.getInt("AttackSlot", bounds::kAmount);
        r->DefenseTime = row.getFloat("DefenseTime", bounds::kSeconds);
        r->SpeedUpTime = row.getFloat("SpeedUpTime", bounds::kSeconds);
        r->MagnetTime = row.getFloat("MagnetTime", bounds::kSeconds);
        r->LifeRecover = row.getInt("LifeRecover", bounds::kAmount);
        r->LifeRecoverShow = row.getInt("LifeRecoverShow", bounds::kAmount);
        r->LifeValue = row.getInt("LifeValue", bounds::kAmount);
        r->EnergyAddPercentage = row.getInt("EnergyAddPercentage", bounds::kPercent);
        r->ScoreAddPercentage = row.getInt("ScoreAddPercentage", bounds::kPercent);
        r->CoinAddPercentage = row.getInt("CoinAddPercentage", bounds::kPercent);
        r->UpCostCoins = row.getInt("UpCostCoins", bounds::kAmount);
        r->UpCostDiamond = row.getInt("UpCostDiamond", bounds::kAmount);
        r->UpTopCostMoney = row.getInt("UpTopCostMoney", bounds::kAmount);
        r->UpCostMoney = row.getIntOr("UpCostMoney", 0, bounds::kAmount);  // optional column
        // The highest id is updated from the row that keepFirst returns, since r has been moved
        // from; a null result leaves m_highest alone.
        if (const _roleup* kept = m_rows.keepFirst(r->ID, std::move(r)))
            TableLoad::noteHighestLevel(m_highest, kept->ID);
    });
}

_roleup* RoleUpManager::getRoleUpInfo(int id) const { return m_rows.find(id); }

_roleup* RoleUpManager::getRoleUpInfo(int role, int level) const {
    // Ids hold the level in their last two digits, so a larger level would run into another role:
    // role 3 with level 100 would give 400, the id of role 4 at level 0.
    if (level > 99 || level < -1) return nullptr;
    if (level == -1) {
        const int highest = getMaxRoleupID(role);
        return highest ? getRoleUpInfo(highest) : nullptr;
    }
    return getRoleUpInfo(role * 100 + level);
}

// Looks for the row of the next level: role 3 at level 4 can rise if row 305 exists.
bool RoleUpManager::isCanUpLevel(int role, int level) const { return getRoleUpInfo(role * 100 + level + 1) != nullptr; }

int RoleUpManager::getMaxRoleupID(int role) const { return TableLoad::highestLevel(m_highest, role); }
