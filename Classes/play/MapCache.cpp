/*
 * Keeps map segments at two stages: the parsed file by name, and built maps waiting to be used
 * again. initCache fills the first stage in small steps from the level table, and getMapFromName
 * fills any gap on demand. A request then prefers a spare map built from that parsed file over
 * building another. Spares come from giveBack, which restores a used map, and from prepareSpares,
 * which builds them ahead. With UseMapCache off nothing is preloaded or kept.
 */
#include "play/MapCache.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/LevelConfigManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXTiledMap.h"

using namespace engine;

bool MapCache::UseMapCache = true;

MapCache* MapCache::getInstance() { return ServiceSlot<MapCache>::current(); }

MapCache::MapCache(const LevelConfigManager* levels) : m_levels(levels) {
    // Room for the passed segments of a run's few levels, so keeping one costs no heap.
    m_spareMaps.reserve(64);
}

MapCache::~MapCache() = default;

std::string MapCache::mapPath(const std::string& name) { return "map/" + name + ".tmx"; }

// A table given to the constructor wins; otherwise the shared one is looked up at each call.
const LevelConfigManager* MapCache::levels() const {
    if (m_levels) return m_levels;
    return DataManager::getInstance()->getLevelConfigManager();
}

void MapCache::store(const std::string& name, TMXMapInfo* info) { m_mapInfos[name] = info; }

// To be called again until it returns true. The steps collect the names, reduce them to a set,
// then read one file per call, so that loading can be spread over frames while `progress` rises
// from 5 to 100.
bool MapCache::initCache(float& progress) {
    if (!UseMapCache) {
        progress = 100.f;
        return true;
    }
    switch (m_loadState) {
        case 0: {
            m_mapNames.clear();
            if (const LevelConfigManager* table = levels()) {
                for (const auto& [code, level] : table->getAllLevel()) {
                    m_mapNames.push_back(level->startmap);
                    m_mapNames.push_back(level->endmap1);
                    m_mapNames.push_back(level->endmap2);
                    for (const auto& position : level->maps)
                        for (const std::string& name : position) m_mapNames.push_back(name);
                }
            } else {
                log("MapCache: no level table; nothing to preload");
            }
            m_loadState = 1;
            progress = 5.f;
            return false;
        }
        case 1:
            m_mapNameSet.clear();
            // A segment that several levels name is read once.
            m_mapNameSet.insert(m_mapNames.begin(), m_mapNames.end());
            // The iterator is kept between calls, so the set must stay unchanged until the last
            // file is read.
            m_loadIter = m_mapNameSet.begin();
            m_loadCount = 0;
            m_loadState = 2;
            progress = 10.f;
            return false;
        case 2: {
            // An empty set ends here too, before the division by its size below.
            if (m_loadIter == m_mapNameSet.end()) {
                m_loadCount = 0;
                m_loadState = 3;
                progress = 100.f;
                return true;
            }
            const std::string name = *m_loadIter;
            ++m_loadIter;
            ++m_loadCount;
            // A file that cannot be read is passed over but still counted, so the progress goes
            // on; getMapFromName will try it again when asked.
            if (TMXMapInfo* info = TMXMapInfo::create(mapPath(name))) store(name, info);
            // In whole numbers: the 3rd of 7 names gives 270 / 7 = 38, plus 10 is 48. The last
            // name gives 100 but still returns false, and the next call reports the end.
            progress = static_cast<float>(m_loadCount * 90 / static_cast<int>(m_mapNameSet.size()) + 10);
            return false;
        }
        // Once finished, further calls return true and leave `progress` untouched.
        default: return true;
    }
}

TMXTiledMap* MapCache::getMapFromName(const std::string& name) {
    TMXMapInfo* info = nullptr;
    auto it = m_mapInfos.find(name);
    if (it != m_mapInfos.end()) {
        info = it->second;
    } else {
        info = TMXMapInfo::create(mapPath(name));
        if (!info) {
            log("MapCache: segment %s cannot be read", name.c_str());
            return nullptr;
        }
        if (UseMapCache) store(name, info);
        log("load map %s in getMapFromName function", name.c_str());
    }
    for (size_t i = m_spareMaps.size(); i-- > 0;) {
        // Spares carry no name; the parsed file they were built from, compared by address, tells
        // which segment they are.
        if (m_spareMaps[i]->getMapInfo() != info) continue;
        TMXTiledMap* map = m_spareMaps[i].get();
        // Handed out as a new one is: held only by the autorelease pool.
        map->retain();
        map->autorelease();
        // The list's hold ends here, which is why the retain comes before it.
        m_spareMaps.erase(m_spareMaps.begin() + static_cast<std::ptrdiff_t>(i));
        return map;
    }
    return TMXTiledMap::createWithMapInfo(info);
}

// Leaves at least one spare for each parsed segment not named in `inUse`, as far as it can be
// built. Segments that already have one are skipped, so repeated calls do not pile up maps.
void MapCache::prepareSpares(const std::set<std::string>& inUse) {
    if (!UseMapCache) return;
    for (const auto& [name, info] : m_mapInfos) {
        if (inUse.count(name)) continue;
        const auto* madeFrom = info.get();
        if (std::any_of(m_spareMaps.begin(), m_spareMaps.end(),
                        [madeFrom](const auto& map) { return map->getMapInfo() == madeFrom; }))
            continue;
        if (TMXTiledMap* map = TMXTiledMap::createWithMapInfo(info)) m_spareMaps.emplace_back(map);
    }
}

void MapCache::giveBack(TMXTiledMap* map) {
    if (!map || !UseMapCache) return;
    // A map whose parsed file is not in the cache could not be matched by a later request, so it
    // is not kept.
    const bool cached = std::any_of(m_mapInfos.begin(), m_mapInfos.end(),
                                    [map](const auto& entry) { return entry.second.get() == map->getMapInfo(); });
    // The same map listed twice would be handed out to two users at once.
    if (std::any_of(m_spareMaps.begin(), m_spareMaps.end(), [map](const auto& spare) { return spare.get() == map; }))
        return;
    // Restored last, after the other tests, and a map that cannot be brought back to its built
    // state is left to its owner.
    if (cached && map->restoreAsBuilt()) m_spareMaps.emplace_back(map);
}
