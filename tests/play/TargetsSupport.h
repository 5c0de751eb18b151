// Targets for the shot and rival tests: monsters and obstacles queued into a
// world from a segment description held in memory (the world's own segments
// keep giving the ground), the shots the world holds, and a bonus stage
// entered at once.
#pragma once
#include <string>
#include <vector>

#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXTiledMap.h"
#include "play/AttackUnit.h"
#include "play/MapLayer.h"

namespace targets {

struct Target {
    const char* kind;  // "monster" or "obstacle"
    int code;
    float x;  // world x of the object's left edge
    float width, height;
    float y = 192.f;  // bottom edge: the sample ground's top
};

// Queues `list` into the world as a chained segment's objects would be; they
// spawn over the next frames (one non-coin a frame).
inline void queueTargets(MapLayer* world, const std::vector<Target>& list) {
    const float mapHeight = 768.f;
    std::string xml =
        "<map orientation=\"orthogonal\" width=\"40\" height=\"12\" tilewidth=\"64\" tileheight=\"64\">"
        "<objectgroup name=\"sprite\">";
    for (const Target& t : list)
        xml += "<object name=\"" + std::string(t.kind) + "\" x=\"" + std::to_string(t.x) + "\" y=\"" +
               std::to_string(mapHeight - t.y - t.height) + "\" width=\"" + std::to_string(t.width) + "\" height=\"" +
               std::to_string(t.height) + "\"><properties><property name=\"code\" value=\"" + std::to_string(t.code) +
               "\"/></properties></object>";
    xml += "</objectgroup></map>";
    engine::TMXMapInfo* info = engine::TMXMapInfo::createWithXML(xml, "map/", "targets");
    engine::TMXTiledMap* map = info ? engine::TMXTiledMap::createWithMapInfo(info) : nullptr;
    if (map) world->initMap(map);
}

inline std::vector<AttackUnit*> shotsOf(const MapLayer* world) {
    std::vector<AttackUnit*> out;
    for (CollisionBox* box : world->getAttacks()) out.push_back(static_cast<AttackUnit*>(box));
    return out;
}

}  // namespace targets
