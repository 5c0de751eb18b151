#include "data/MonsterConfigManager.h"

#include "data/TableLoad.h"

MonsterConfigManager::MonsterConfigManager(const char* path) { loadDataFromCsv(path); }

MonsterConfigManager::~MonsterConfigManager() { TableLoad::deleteOwned(m_monsters); }

int MonsterConfigManager::loadDataFromCsv(const char* path) {
    return TableLoad::loadInFileOrder(path, [this](const CSVRowReader& row) {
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
        TableLoad::keepFirst(m_monsters, m->code, m);  // the first row of a code stays
    });
}

_monster* MonsterConfigManager::getMonsterInfo(int code) const { return TableLoad::findOwned(m_monsters, code); }
