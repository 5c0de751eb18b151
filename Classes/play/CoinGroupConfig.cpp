/*
 * Turns the coin objects of a TMX pattern into offsets from the pattern's own lower left corner
 * and keeps the result by id. CoinGroupConfig::create asks the cache's find first and calls load
 * only on a miss. The pointers handed out belong to the cache, so they die with clear or with the
 * cache itself.
 */
#include "play/CoinGroupConfig.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXObjectGroup.h"

using namespace engine;

CoinGroupConfig* CoinGroupConfig::create(const std::string& id) {
    CoinGroupConfigCache* cache = CoinGroupConfigCache::getInstance();
    if (CoinGroupConfig* found = cache->find(id)) return found;
    return cache->load(id);
}

CoinGroupConfigCache* CoinGroupConfigCache::getInstance() {
    return engine::ServiceSlot<CoinGroupConfigCache>::current();
}

CoinGroupConfigCache::~CoinGroupConfigCache() { clear(); }

// Destroys the patterns, so a pointer from an earlier create must not be used after this.
void CoinGroupConfigCache::clear() { m_groups.clear(); }

std::string CoinGroupConfigCache::pathOf(const std::string& id) { return "map/coins/" + id + ".tmx"; }

CoinGroupConfig* CoinGroupConfigCache::find(const std::string& id) const {
    auto it = m_groups.find(id);
    return it == m_groups.end() ? nullptr : it->second.get();
}

// Loading an id that is already stored replaces its pattern and frees the old one. A "sprite"
// group without coins still counts as read: it is stored with no coins and a size of 0 x 0.
CoinGroupConfig* CoinGroupConfigCache::load(const std::string& id) {
    const std::string path = pathOf(id);
    TMXMapInfo* info = TMXMapInfo::create(path);
    TMXObjectGroup* group = info ? info->getObjectGroup("sprite") : nullptr;
    if (!group) {
        log("CoinGroupConfig: pattern %s has no coins (%s)", id.c_str(), info ? "no sprite group" : "unreadable");
        return nullptr;
    }
    // Made here: the constructor is the cache's to call.
    std::unique_ptr<CoinGroupConfig> config(new CoinGroupConfig());
    float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
    bool first = true;
    for (const Value& v : group->getObjects()) {
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& object = v.asValueMap();
        auto text = [&](const char* key) {
            auto it = object.find(key);
            return it == object.end() ? std::string() : it->second.asString();
        };
        auto number = [&](const char* key) {
            auto it = object.find(key);
            return it == object.end() ? 0.f : it->second.asFloat();
        };
        if (text("name") != "coin") continue;
        const float x = number("x"), y = number("y"), w = number("width"), h = number("height");
        auto codeIt = object.find("code");
        const int code = codeIt == object.end() ? 1 : codeIt->second.asInt();
        // x moves from the box's left edge to its middle, while y stays at the bottom, as a coin's
        // position is its bottom centre.
        config->m_coins.emplace_back(code, x + w / 2.f, y);
        if (first) {
            minX = x;
            maxX = x + w;
            minY = y;
            maxY = y + h;
            first = false;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x + w);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y + h);
        }
    }
    config->m_width = maxX - minX;
    config->m_height = maxY - minY;
    // Needs the final minimum, hence a second pass. Boxes 40 wide at x 100 and 200 give minX 100,
    // width 140 and centres at 20 and 120.
    for (_coinput& c : config->m_coins) c.position = Vec2(c.position.x - minX, c.position.y - minY);
    // Taken before the move below, which leaves config empty.
    CoinGroupConfig* stored = config.get();
    m_groups[id] = std::move(config);
    return stored;
}
