#include "data/ObstacleConfigManager.h"

#include "data/TableLoad.h"

ObstacleConfigManager::ObstacleConfigManager(const char* path) { loadDataFromFile(path); }

ObstacleConfigManager::~ObstacleConfigManager() { TableLoad::deleteOwned(m_obstacles); }

int ObstacleConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadInFileOrder(path, [this](const CSVRowReader& row) {
        auto* o = new _obstacle();
        o->code = row.getInt("code");
        o->name = row.getString("name");
        o->hurt = row.getInt("hurt");
        o->width = row.getFloat("width");
        o->height = row.getFloat("height");
        o->friend_ = row.getBool("friend");
        o->canstep = row.getBool("canstep");
        o->speedxscale = row.getFloat("speedxscale");
        o->speedyscale = row.getFloat("speedyscale");
        o->active = row.getFloat("active");
        o->energy = row.getInt("energy");
        o->score = row.getInt("score");
        o->file = row.getString("file");
        o->activesound = row.getString("activesound");
        TableLoad::keepFirst(m_obstacles, o->code, o);
    });
}

_obstacle* ObstacleConfigManager::getObstacleInfo(int code) const {
    return TableLoad::findOwned(m_obstacles, code);
}
