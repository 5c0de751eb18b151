// Monsters of a run: "data/monster.csv".
#pragma once
#include <map>
#include <string>

#include "data/TableRows.h"

struct _monster {
    int code = 0;
    std::string name;
    int hurt = 0;
    bool hurtdie = false;
    float width = 0.f;
    float height = 0.f;
    int type = 0;  // 1 flies, 2 runs on platforms, else static
    bool follow = false;
    float speed = 0.f;
    float angle = 0.f;  // degrees; 0 moves straight left
    float startoffsetx = 0.f;
    float startoffsety = 0.f;
    float active = 0.f;
    float activetime = 0.f;
    float delay = 0.f;
    float followtime = 0.f;
    float followspeed = 0.f;
    float floatrange = 0.f;
    float floatcycle = 0.f;
    bool floatup = false;
    int energy = 0;
    int score = 0;
    std::string activefile;  // skeleton JSON of the wake effect, "" for none
    std::string activename;
    std::string file;  // the monster's skeleton JSON, "" for none
    std::string attacksound;
    std::string particlefile;
    float particlex = 0.f;
    float particley = 0.f;
};

class MonsterConfigManager {
public:
    explicit MonsterConfigManager(const char* path);
    ~MonsterConfigManager();
    MonsterConfigManager(const MonsterConfigManager&) = delete;
    MonsterConfigManager& operator=(const MonsterConfigManager&) = delete;

    int loadDataFromCsv(const char* path);
    _monster* getMonsterInfo(int code) const;
    const std::map<int, _monster*>& getMonsterInfos() const { return m_monsters.byId(); }

private:
    TableRows<_monster> m_monsters;
};
