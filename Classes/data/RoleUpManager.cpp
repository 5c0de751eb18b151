#include "data/RoleUpManager.h"

#include "data/TableLoad.h"

RoleUpManager::RoleUpManager(const char* path) { loadDataFromFile(path); }

RoleUpManager::~RoleUpManager() { TableLoad::deleteOwned(m_rows); }

int RoleUpManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto* r = new _roleup();
        r->ID = row.getInt("ID");
        r->AttackTime = row.getFloat("AttackTime");
        r->AttackGap = row.getFloat("AttackGap");
        r->AttackSlot = row.getInt("AttackSlot");
        r->DefenseTime = row.getFloat("DefenseTime");
        r->SpeedUpTime = row.getFloat("SpeedUpTime");
        r->MagnetTime = row.getFloat("MagnetTime");
        r->LifeRecover = row.getInt("LifeRecover");
        r->LifeRecoverShow = row.getInt("LifeRecoverShow");
        r->LifeValue = row.getInt("LifeValue");
        r->EnergyAddPercentage = row.getInt("EnergyAddPercentage");
        r->ScoreAddPercentage = row.getInt("ScoreAddPercentage");
        r->CoinAddPercentage = row.getInt("CoinAddPercentage");
        r->UpCostCoins = row.getInt("UpCostCoins");
        r->UpCostDiamond = row.getInt("UpCostDiamond");
        r->UpTopCostMoney = row.getInt("UpTopCostMoney");
        r->UpCostMoney = row.getIntOr("UpCostMoney", 0);  // optional column
        if (TableLoad::keepFirst(m_rows, r->ID, r)) TableLoad::noteHighestLevel(m_highest, r->ID);
    });
}

_roleup* RoleUpManager::getRoleUpInfo(int id) const { return TableLoad::findOwned(m_rows, id); }

_roleup* RoleUpManager::getRoleUpInfo(int role, int level) const {
    if (level > 99 || level < -1) return nullptr;
    if (level == -1) {
        const int highest = getMaxRoleupID(role);
        return highest ? getRoleUpInfo(highest) : nullptr;
    }
    return getRoleUpInfo(role * 100 + level);
}

bool RoleUpManager::isCanUpLevel(int role, int level) const {
    return getRoleUpInfo(role * 100 + level + 1) != nullptr;
}

int RoleUpManager::getMaxRoleupID(int role) const { return TableLoad::highestLevel(m_highest, role); }
