#include "play/MapCache.h"

#include "data/DataManager.h"
#include "data/LevelConfigManager.h"
#include "engine/platform/Log.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXTiledMap.h"

using namespace engine;

bool MapCache::UseMapCache = true;

MapCache* MapCache::getInstance() {
    static MapCache instance;
    return &instance;
}

MapCache::MapCache(const LevelConfigManager* levels) : m_levels(levels) {}

MapCache::~MapCache() = default;

std::string MapCache::mapPath(const std::string& name) { return "map/" + name + ".tmx"; }

const LevelConfigManager* MapCache::levels() const {
    if (m_levels) return m_levels;
    return DataManager::getInstance()->getLevelConfigManager();
}

void MapCache::store(const std::string& name, TMXMapInfo* info) { m_mapInfos[name] = info; }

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
            m_mapNameSet.insert(m_mapNames.begin(), m_mapNames.end());
            m_loadIter = m_mapNameSet.begin();
            m_loadCount = 0;
            m_loadState = 2;
            progress = 10.f;
            return false;
        case 2: {
            if (m_loadIter == m_mapNameSet.end()) {
                m_loadCount = 0;
                m_loadState = 3;
                progress = 100.f;
                return true;
            }
            const std::string name = *m_loadIter;
            ++m_loadIter;
            ++m_loadCount;
            if (TMXMapInfo* info = TMXMapInfo::create(mapPath(name))) store(name, info);
            progress = static_cast<float>(m_loadCount * 90 / static_cast<int>(m_mapNameSet.size()) + 10);
            return false;
        }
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
    return TMXTiledMap::createWithMapInfo(info);
}
