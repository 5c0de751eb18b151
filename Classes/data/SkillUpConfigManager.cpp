/*
 * Loads the skill level rows and answers what a skill has at a level, whether a next level exists
 * and which row is its highest. Loading fills two stores side by side: the rows by id, and the
 * highest id of each skill, from which a lookup of level -1 is answered.
 */
#include "data/SkillUpConfigManager.h"

#include "data/TableLoad.h"

SkillUpConfigManager::SkillUpConfigManager(const char* path) { loadDataFromFile(path); }

SkillUpConfigManager::~SkillUpConfigManager() = default;

int SkillUpConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto s = std::make_unique<_skillLevelInfo>();
        s->ID = row.getInt("ID", bounds::kId);
        s->ScoreAdd = row.getInt("ScoreAdd", bounds::kPercent);
        s->CoinAdd = row.getInt("CoinAdd", bounds::kPercent);
        s->Time = row.getFloat("Time", bounds::kSeconds);
        s->AttackGap = row.getFloat("AttackGap", bounds::kSeconds);
        s->SlotNumber = row.getInt("SlotNumber", bounds::kAmount);
        s->Energy = row.getInt("Energy", bounds::kAmount);
        s->UpCoin = row.getInt("UpCoin", bounds::kAmount);
        s->UpDiamond = row.getInt("UpDiamond", bounds::kAmount);
        s->MaxPrice = row.getInt("MaxPrice", bounds::kAmount);
        s->UpCostMoney = row.getIntOr("UpCostMoney", 0, bounds::kAmount);  // optional column
        // Once stored, `s` is empty, so the id is read from the kept record. A duplicate id gives
        // null and leaves the highest level alone.
        if (const _skillLevelInfo* kept = m_rows.keepFirst(s->ID, std::move(s)))
            TableLoad::noteHighestLevel(m_highest, kept->ID);
    });
}

_skillLevelInfo* SkillUpConfigManager::getSkillLevelInfo(int skill, int level) const {
    // Past 99 an id would run into the next skill: skill 12 at level 100 is 1300, which is skill
    // 13 at level 0.
    if (level > 99 || level < -1) return nullptr;
    const int id = level == -1 ? getMaxSkillUpID(skill) : skill * 100 + level;
    return id != 0 ? m_rows.find(id) : nullptr;
}

bool SkillUpConfigManager::isCanUpLevel(int skill, int level) const {
    return getSkillLevelInfo(skill, level + 1) != nullptr;
}

int SkillUpConfigManager::getMaxSkillUpID(int skill) const { return TableLoad::highestLevel(m_highest, skill); }
