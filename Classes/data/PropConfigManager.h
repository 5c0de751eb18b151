// Props: "data/prop.csv", keyed by its first column `code`.
#pragma once
#include <map>
#include <string>

#include "data/TableRows.h"

// What a prop does when taken (the `type` column).
enum PropType {
    PROP_ATTACK = 1,
    PROP_PARTNER = 2,
    PROP_WATER_SHIELD = 3,
    PROP_SPEED_DASH = 4,
    PROP_MAGNET = 5,
    PROP_LIFE = 6,
    PROP_START_DASH = 7,
    PROP_ONE_HIT_SHIELD = 8,
    PROP_RANDOM = 9,
    PROP_TUTORIAL_STEP = 10,
    PROP_QUIZ_PAPER = 11,
};

struct _prop {
    int code = 0;
    int order = 0;
    int rate = 0;  // weight in the quiz reward draw; 0 or less never drawn
    std::string name;
    int type = 0;      // PropType
    std::string parm;  // by type: "role#skill", metres, "#" codes, "step#number#picture", level
    float width = 0.f;
    float height = 0.f;
    bool buy = false;
    int price = 0;
    int score = 0;
    std::string icon;
    std::string note;
};

class PropConfigManager {
public:
    explicit PropConfigManager(const char* path);
    ~PropConfigManager();
    PropConfigManager(const PropConfigManager&) = delete;
    PropConfigManager& operator=(const PropConfigManager&) = delete;

    int loadDataFromFile(const char* path);
    _prop* getPropInfo(int code) const;
    const std::map<int, _prop*>& getPropInfos() const { return m_props.byId(); }

private:
    TableRows<_prop> m_props;
};
