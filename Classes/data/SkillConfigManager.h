// Skills: "data/skill.csv".
#pragma once
#include <map>
#include <string>

struct _skillInfo {
    int ID = 0;
    int Type = 0;  // 1 one-hit shield, 2 water shield + floor, 3 ice shots, 4 snow storm + floor
    bool Obstacle = false;
    bool Invincible = false;
    int LevelUp = 0;  // maximum level shown on the skill screen
    int Star = 0;
    int Score = 0;
    int Price = 0;
    std::string Name;
    std::string Ico;
    std::string Sound;
    std::string Note;
    int RelayWeight = 0;
};

class SkillConfigManager {
public:
    explicit SkillConfigManager(const char* path);
    SkillConfigManager(const SkillConfigManager&) = delete;
    SkillConfigManager& operator=(const SkillConfigManager&) = delete;

    int loadDataFromFile(const char* path);
    _skillInfo* getSkillInfo(int id);
    const _skillInfo* getSkillInfo(int id) const;
    const std::map<int, _skillInfo>& getSkillInfos() const { return m_skills; }
    // One skill drawn by RelayWeight; null only for an empty table.
    _skillInfo* getRandRelaySkillInfo();
    _skillInfo* getRelaySkillInfoAt(long r);
    long getRelayWeightTotal() const { return m_relayWeightTotal; }

private:
    std::map<int, _skillInfo> m_skills;
    long m_relayWeightTotal = 0;  // wide: a sum over every row
};
