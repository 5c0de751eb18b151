/*
 * Fills the monster table from a CSV file as soon as the manager is constructed, and then serves
 * lookups by code. Each row is read into a fresh _monster, whose ownership passes to m_monsters.
 */
#include "data/MonsterConfigManager.h"

#include "data/TableLoad.h"

MonsterConfigManager::MonsterConfigManager(const char* path) { loadDataFromCsv(path); }

// Pointers handed out by getMonsterInfo() and getMonsterInfos() point into m_monsters and must not
// outlive the manager.
MonsterConfigManager::~MonsterConfigManager() = default;

// Nothing is cleared first, so a second call adds only codes not yet held.
int MonsterConfigManager::loadDataFromCsv(const char* path) {
    return TableLoad::loadInFileOrder(path, [this](const CSVRowReader& row) {
        auto m = std::make_unique<_monster>();
        // Each number is read with the bounds constant for its kind, so a new column needs both a
        // field in _monster and a fitting bound here.
        m->code = row.getInt("code", bounds::kCode);
        m->name = row.getString("name");
        m->hurt = row.getInt("hurt", bounds::kAmount);
        m->hurtdie = row.getBool("hurtdie");
        m->width = row.getFloat("width", bounds::kSize);
        m->height = row.getFloat("height", bounds::kSize);
        m->type = row.getInt("type", bounds::kKind);
        m->follow = row.getBool("follow");
        m->speed = row.getFloat("speed", bounds::kSigned);
        m->angle = row.getFloat("angle", bounds::kSigned);
        m->startoffsetx = row.getFloat("startoffsetx", bounds::kSigned);
        m->startoffsety = row.getFloat("startoffsety", bounds::kSigned);
        m->active = row.getFloat("active", bounds::kSigned);
        m->activetime = row.getFloat("activetime", bounds::kSeconds);
        m->delay = row.getFloat("delay", bounds::kSeconds);
        m->followtime = row.getFloat("followtime", bounds::kSeconds);
        m->followspeed = row.getFloat("followspeed", bounds::kSigned);
        m->floatrange = row.getFloat("floatrange", bounds::kSigned);
        m->floatcycle = row.getFloat("floatcycle", bounds::kSeconds);
        m->floatup = row.getBool("floatup");
        m->energy = row.getInt("energy", bounds::kAmount);
        m->score = row.getInt("score", bounds::kAmount);
        m->activefile = row.getString("activefile");
        m->activename = row.getString("activename");
        m->file = row.getString("file");
        m->attacksound = row.getString("attacksound");
        m->particlefile = row.getString("particlefile");
        m->particlex = row.getFloat("particlex", bounds::kSigned);
        m->particley = row.getFloat("particley", bounds::kSigned);
        m_monsters.keepFirst(m->code, std::move(m));  // the first row of a code stays
    });
}

// The pointer is not const although the method is: a change made through it alters the shared row
// for every later lookup.
_monster* MonsterConfigManager::getMonsterInfo(int code) const { return m_monsters.find(code); }
