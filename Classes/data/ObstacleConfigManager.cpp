#include "data/ObstacleConfigManager.h"

#include "data/CSVRowReader.h"
#include "data/CSVVector.h"

ObstacleConfigManager::ObstacleConfigManager(const char* path) { loadDataFromFile(path); }

ObstacleConfigManager::~ObstacleConfigManager() {
    for (auto& entry : m_obstacles) delete entry.second;
    m_obstacles.clear();
}

int ObstacleConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVVector table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (const engine::ValueMap& cells : table.getData()) {
        CSVRowReader row(cells, &missing);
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
        if (!m_obstacles.emplace(o->code, o).second) delete o;
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

_obstacle* ObstacleConfigManager::getObstacleInfo(int code) const {
    auto it = m_obstacles.find(code);
    return it != m_obstacles.end() ? it->second : nullptr;
}
