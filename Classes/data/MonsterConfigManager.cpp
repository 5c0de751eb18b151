#include "data/MonsterConfigManager.h"

#include "data/CSVRowReader.h"
#include "data/CSVVector.h"

MonsterConfigManager::MonsterConfigManager(const char* path) { loadDataFromCsv(path); }

MonsterConfigManager::~MonsterConfigManager() {
    for (auto& entry : m_monsters) delete entry.second;
    m_monsters.clear();
}

int MonsterConfigManager::loadDataFromCsv(const char* path) {
    if (!path) return 0;
    CSVVector table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (const engine::ValueMap& cells : table.getData()) {
        CSVRowReader row(cells, &missing);
        auto* m = new _monster();
        m->code = row.getInt("code");
        m->name = row.getString("name");
        m->hurt = row.getInt("hurt");
        m->hurtdie = row.getBool("hurtdie");
        m->width = row.getFloat("width");
        m->height = row.getFloat("height");
        m->type = row.getInt("type");
        m->follow = row.getBool("follow");
        m->speed = row.getFloat("speed");
        m->angle = row.getFloat("angle");
        m->startoffsetx = row.getFloat("startoffsetx");
        m->startoffsety = row.getFloat("startoffsety");
        m->active = row.getFloat("active");
        m->activetime = row.getFloat("activetime");
        m->delay = row.getFloat("delay");
        m->followtime = row.getFloat("followtime");
        m->followspeed = row.getFloat("followspeed");
        m->floatrange = row.getFloat("floatrange");
        m->floatcycle = row.getFloat("floatcycle");
        m->floatup = row.getBool("floatup");
        m->energy = row.getInt("energy");
        m->score = row.getInt("score");
        m->activefile = row.getString("activefile");
        m->activename = row.getString("activename");
        m->file = row.getString("file");
        m->attacksound = row.getString("attacksound");
        m->particlefile = row.getString("particlefile");
        m->particlex = row.getFloat("particlex");
        m->particley = row.getFloat("particley");
        if (!m_monsters.emplace(m->code, m).second) delete m;  // the first row of a code stays
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

_monster* MonsterConfigManager::getMonsterInfo(int code) const {
    auto it = m_monsters.find(code);
    return it != m_monsters.end() ? it->second : nullptr;
}
