/*
 * Reads the obstacle table in the constructor and answers lookups by code from it. Each CSV row
 * becomes one _obstacle, which m_obstacles takes over.
 */
#include "data/ObstacleConfigManager.h"

#include "data/TableLoad.h"

ObstacleConfigManager::ObstacleConfigManager(const char* path) { loadDataFromFile(path); }

ObstacleConfigManager::~ObstacleConfigManager() = default;

int ObstacleConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadInFileOrder(path, [this](const CSVRowReader& row) {
        auto o = std::make_unique<_obstacle>();
        o->code = row.getInt("code", bounds::kCode);
        o->name = row.getString("name");
        o->hurt = row.getInt("hurt", bounds::kAmount);
        o->width = row.getFloat("width", bounds::kSize);
        o->height = row.getFloat("height", bounds::kSize);
        // The column is "friend", without the underscore of the field.
        o->friend_ = row.getBool("friend");
        o->canstep = row.getBool("canstep");
        o->speedxscale = row.getFloat("speedxscale", bounds::kFactor);
        o->speedyscale = row.getFloat("speedyscale", bounds::kFactor);
        o->active = row.getFloat("active", bounds::kSigned);
        o->energy = row.getInt("energy", bounds::kAmount);
        o->score = row.getInt("score", bounds::kAmount);
        o->file = row.getString("file");
        o->activesound = row.getString("activesound");
        // Hands the row over, so `o` must not be used afterwards. For a repeated code the row
        // already held stays.
        m_obstacles.keepFirst(o->code, std::move(o));
    });
}

// Returns the shared row itself, so a caller that changes it changes it for all.
_obstacle* ObstacleConfigManager::getObstacleInfo(int code) const { return m_obstacles.find(code); }
