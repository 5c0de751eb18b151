// Obstacles of a run: "data/obstacle.csv".
#pragma once
#include <map>
#include <string>

#include "data/TableRows.h"

// One row of the table. The initial values stand only until the loader assigns every field, so a
// field added here also needs its line in loadDataFromFile().
struct _obstacle {
    int code = 0;
    std::string name;
    int hurt = 0;
    float width = 0.f;
    float height = 0.f;
    bool friend_ = false;  // the "friend" column (a C++ keyword)
    bool canstep = false;
    float speedxscale = 0.f;
    float speedyscale = 0.f;
    float active = 0.f;
    int energy = 0;
    int score = 0;
    std::string file;
    std::string activesound;
};

// Owns its rows and cannot be copied, so the row pointers it gives out have a single owner and
// stay tied to this object.
class ObstacleConfigManager {
public:
    explicit ObstacleConfigManager(const char* path);
    ~ObstacleConfigManager();
    ObstacleConfigManager(const ObstacleConfigManager&) = delete;
    ObstacleConfigManager& operator=(const ObstacleConfigManager&) = delete;

    int loadDataFromFile(const char* path);
    _obstacle* getObstacleInfo(int code) const;
    const std::map<int, _obstacle*>& getObstacleInfos() const { return m_obstacles.byId(); }

private:
    TableRows<_obstacle> m_obstacles;
};
