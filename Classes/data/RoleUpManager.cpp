#include "data/RoleUpManager.h"

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

RoleUpManager::RoleUpManager(const char* path) { loadDataFromFile(path); }

RoleUpManager::~RoleUpManager() {
    for (auto& entry : m_rows) delete entry.second;
    m_rows.clear();
}

int RoleUpManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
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
        if (!m_rows.emplace(r->ID, r).second) {
            delete r;
            continue;
        }
        const int owner = r->ID / 100;
        auto it = m_highest.find(owner);
        if (it == m_highest.end() || it->second < r->ID) m_highest[owner] = r->ID;
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

_roleup* RoleUpManager::getRoleUpInfo(int id) const {
    auto it = m_rows.find(id);
    return it != m_rows.end() ? it->second : nullptr;
}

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

int RoleUpManager::getMaxRoleupID(int role) const {
    auto it = m_highest.find(role);
    return it != m_highest.end() ? it->second : 0;
}
