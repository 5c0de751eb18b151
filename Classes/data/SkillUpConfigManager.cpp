#include "data/SkillUpConfigManager.h"

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

SkillUpConfigManager::SkillUpConfigManager(const char* path) { loadDataFromFile(path); }

SkillUpConfigManager::~SkillUpConfigManager() {
    for (auto& entry : m_rows) delete entry.second;
    m_rows.clear();
}

int SkillUpConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
        auto* s = new _skillLevelInfo();
        s->ID = row.getInt("ID");
        s->ScoreAdd = row.getInt("ScoreAdd");
        s->CoinAdd = row.getInt("CoinAdd");
        s->Time = row.getFloat("Time");
        s->AttackGap = row.getFloat("AttackGap");
        s->SlotNumber = row.getInt("SlotNumber");
        s->Energy = row.getInt("Energy");
        s->UpCoin = row.getInt("UpCoin");
        s->UpDiamond = row.getInt("UpDiamond");
        s->MaxPrice = row.getInt("MaxPrice");
        s->UpCostMoney = row.getIntOr("UpCostMoney", 0);  // optional column
        if (!m_rows.emplace(s->ID, s).second) {
            delete s;
            continue;
        }
        const int owner = s->ID / 100;
        auto it = m_highest.find(owner);
        if (it == m_highest.end() || it->second < s->ID) m_highest[owner] = s->ID;
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

_skillLevelInfo* SkillUpConfigManager::getSkillLevelInfo(int skill, int level) const {
    if (level > 99 || level < -1) return nullptr;
    const int id = level == -1 ? getMaxSkillUpID(skill) : skill * 100 + level;
    if (id == 0) return nullptr;
    auto it = m_rows.find(id);
    return it != m_rows.end() ? it->second : nullptr;
}

bool SkillUpConfigManager::isCanUpLevel(int skill, int level) const {
    return getSkillLevelInfo(skill, level + 1) != nullptr;
}

int SkillUpConfigManager::getMaxSkillUpID(int skill) const {
    auto it = m_highest.find(skill);
    return it != m_highest.end() ? it->second : 0;
}
