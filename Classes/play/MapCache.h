// The game context's cache of parsed map segments. The loading scene fills it
// one file per frame before the first run (parsing a TMX file is slow); a run
// then builds every chained segment from its cached description, and a
// segment the run has passed is kept to be built again from its node.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class TMXMapInfo;
class TMXTiledMap;
}  // namespace engine
class LevelConfigManager;

class MapCache {
public:
    // Process-wide switch: false skips the cache (preloading is done at once
    // and every segment is read from its file when needed).
    static bool UseMapCache;

    // The game context's cache, reading the levels of DataManager::getInstance().
    static MapCache* getInstance();

    // `levels` supplies the level rows; null means the shared registry's.
    explicit MapCache(const LevelConfigManager* levels = nullptr);
    ~MapCache();
    MapCache(const MapCache&) = delete;
    MapCache& operator=(const MapCache&) = delete;

    // One loading step: progress 5 (names collected), 10 (distinct set made),
    // then 10 + loaded x 90 / distinct per file, 100 and true on the call after
    // the last file.
    bool initCache(float& progress);
    // A map node of the named segment that nothing else uses (distinct from
    // every node in use), from the cache or read from "map/<name>.tmx"; null
    // when the file cannot be read. A node given back is handed out again as
    // a new one is made (TMXTiledMap::restoreAsBuilt).
    engine::TMXTiledMap* getMapFromName(const std::string& name);
    // Takes back a segment's node that has left its parent, to build that
    // segment again from it. Nodes of descriptions not in the cache, and ones
    // that cannot be restored, are left to their last owner.
    void giveBack(engine::TMXTiledMap* map);
    size_t getSpareCount() const { return m_spareMaps.size(); }
    // Builds a spare node of every cached segment but those named in `inUse`
    // that has none, so a run's first sight of a segment builds nothing.
    void prepareSpares(const std::set<std::string>& inUse);

    // The file of a segment: "map/<name>.tmx".
    static std::string mapPath(const std::string& name);

    int getLoadState() const { return m_loadState; }
    int getLoadCount() const { return m_loadCount; }
    const std::vector<std::string>& getMapNames() const { return m_mapNames; }
    const std::set<std::string>& getMapNameSet() const { return m_mapNameSet; }
    bool isCached(const std::string& name) const { return m_mapInfos.count(name) != 0; }
    size_t getCachedCount() const { return m_mapInfos.size(); }
    // The cached segments by name.
    const std::map<std::string, engine::RefPtr<engine::TMXMapInfo>>& getMapInfos() const { return m_mapInfos; }

private:
    const LevelConfigManager* levels() const;
    void store(const std::string& name, engine::TMXMapInfo* info);

    const LevelConfigManager* m_levels = nullptr;
    std::map<std::string, engine::RefPtr<engine::TMXMapInfo>> m_mapInfos;
    std::vector<engine::RefPtr<engine::TMXTiledMap>> m_spareMaps;
    std::vector<std::string> m_mapNames;
    std::set<std::string> m_mapNameSet;
    std::set<std::string>::iterator m_loadIter = m_mapNameSet.end();
    int m_loadCount = 0;
    int m_loadState = 0;
};
