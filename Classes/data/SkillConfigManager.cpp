/*
 * Reads the skill table into a map by id at construction and answers lookups by id or by a random
 * draw. While the rows are read their relay weights are summed, and getRandRelaySkillInfo uses
 * that sum to bound the number it hands to getRelaySkillInfoAt.
 */
#include "data/SkillConfigManager.h"

#include <cstdlib>

#include "data/TableLoad.h"

SkillConfigManager::SkillConfigManager(const char* path) { loadDataFromFile(path); }

int SkillConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _skillInfo s;
        s.ID = row.getInt("ID", bounds::kCode);
        s.Type = row.getInt("Type", bounds::kKind);
        s.Obstacle = row.getBool("Obstacle");
        s.Invincible = row.getBool("Invincible");
        s.LevelUp = row.getInt("LevelUp", bounds::kLevel);
        s.Star = row.getInt("Star", bounds::kAmount);
        s.Score = row.getInt("Score", bounds::kAmount);
        s.Price = row.getInt("Price", bounds::kAmount);
        s.Name = row.getString("Name");
        s.Ico = row.getString("Ico");
        s.Sound = row.getString("Sound");
        s.Note = row.getString("Note");
        s.RelayWeight = row.getInt("RelayWeight", bounds::kWeight);
        m_relayWeightTotal += s.RelayWeight;
        m_skills.emplace(s.ID, std::move(s));
    });
}

_skillInfo* SkillConfigManager::getSkillInfo(int id) { return TableLoad::findRecord(m_skills, id); }

const _skillInfo* SkillConfigManager::getSkillInfo(int id) const { return TableLoad::findRecord(m_skills, id); }

_skillInfo* SkillConfigManager::getRandRelaySkillInfo() {
    // An empty table, or one without weights, sums to 0, and a remainder by 0 is undefined, so no
    // number is drawn then.
    if (m_relayWeightTotal <= 0) return getRelaySkillInfoAt(0);
    return getRelaySkillInfoAt(lrand48() % m_relayWeightTotal);
}

_skillInfo* SkillConfigManager::getRelaySkillInfoAt(long r) {
    if (m_skills.empty()) return nullptr;
    for (auto& [id, skill] : m_skills) {
        if (skill.RelayWeight >= r) return &skill;
        r -= skill.RelayWeight;
    }
    // Reached when r is larger than the rows can use up: with weights 3 and 5, r = 10 falls to 7,
    // then to 2, and the last skill is returned.
    return &m_skills.rbegin()->second;
}
