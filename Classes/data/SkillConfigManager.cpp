#include "data/SkillConfigManager.h"

#include <cstdlib>

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

SkillConfigManager::SkillConfigManager(const char* path) { loadDataFromFile(path); }

int SkillConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
        _skillInfo s;
        s.ID = row.getInt("ID");
        s.Type = row.getInt("Type");
        s.Obstacle = row.getBool("Obstacle");
        s.Invincible = row.getBool("Invincible");
        s.LevelUp = row.getInt("LevelUp");
        s.Star = row.getInt("Star");
        s.Score = row.getInt("Score");
        s.Price = row.getInt("Price");
        s.Name = row.getString("Name");
        s.Ico = row.getString("Ico");
        s.Sound = row.getString("Sound");
        s.Note = row.getString("Note");
        s.RelayWeight = row.getInt("RelayWeight");
        m_relayWeightTotal += s.RelayWeight;
        m_skills.emplace(s.ID, std::move(s));
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

_skillInfo* SkillConfigManager::getSkillInfo(int id) {
    auto it = m_skills.find(id);
    return it != m_skills.end() ? &it->second : nullptr;
}

const _skillInfo* SkillConfigManager::getSkillInfo(int id) const {
    auto it = m_skills.find(id);
    return it != m_skills.end() ? &it->second : nullptr;
}

_skillInfo* SkillConfigManager::getRandRelaySkillInfo() {
    if (m_relayWeightTotal <= 0) return getRelaySkillInfoAt(0);
    return getRelaySkillInfoAt(lrand48() % m_relayWeightTotal);
}

_skillInfo* SkillConfigManager::getRelaySkillInfoAt(long r) {
    if (m_skills.empty()) return nullptr;
    for (auto& [id, skill] : m_skills) {
        if (skill.RelayWeight >= r) return &skill;
        r -= skill.RelayWeight;
    }
    return &m_skills.rbegin()->second;
}
