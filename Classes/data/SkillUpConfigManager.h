// Skill levels: "data/skillLevel.csv", one row per skill and level, id = skill * 100 + level.
#pragma once
#include <map>

#include "data/TableRows.h"

struct _skillLevelInfo {
    int ID = 0;
    int ScoreAdd = 0;
    int CoinAdd = 0;
    float Time = 0.f;
    float AttackGap = 0.f;
    int SlotNumber = 0;
    int Energy = 0;
    int UpCoin = 0;  // price of reaching this level (level 1: the unlock)
    int UpDiamond = 0;
    int MaxPrice = 0;     // on the highest row: price code of the one-key raise
    int UpCostMoney = 0;  // on the level-1 row: 1 or more unlocks without charge
};

class SkillUpConfigManager {
public:
    explicit SkillUpConfigManager(const char* path);
    ~SkillUpConfigManager();
    SkillUpConfigManager(const SkillUpConfigManager&) = delete;
    SkillUpConfigManager& operator=(const SkillUpConfigManager&) = delete;

    int loadDataFromFile(const char* path);
    // Level -1 gives the skill's highest row; null above 99, below -1 or when absent.
    _skillLevelInfo* getSkillLevelInfo(int skill, int level) const;
    bool isCanUpLevel(int skill, int level) const;
    // The id of the skill's highest row, 0 for a skill without rows.
    int getMaxSkillUpID(int skill) const;
    const std::map<int, _skillLevelInfo*>& getSkillLevelInfos() const { return m_rows.byId(); }

private:
    TableRows<_skillLevelInfo> m_rows;
    std::map<int, int> m_highest;
};
