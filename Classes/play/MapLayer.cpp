/*
 * Steps the scrolling world of a run: two map segments laid end to end, the objects spawned from
 * them, the runner, the rival and their contacts. Each move() reads the distance run back from the
 * runner, spawns queued objects, scrolls the layer, settles the floor columns coming on screen and
 * then tests contacts. When the view has passed the current segment, the next takes its place and
 * another is chained from the level's list. Past the end of that list a timed switch between
 * normal and bonus stage clears the world and starts another level at the same distance. Destroyed
 * objects are first marked dead and swept from their lists later.
 */
#include "play/MapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/DataManager.h"
#include "data/CoinConfigManager.h"
#include "data/EnemyConfigManager.h"
#include "data/GlobalConfigManager.h"
#include "data/LevelConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/draw/LayerColor.h"
#include "engine/platform/Log.h"
#include "engine/platform/Numbers.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/media/TMXLayer.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXObjectGroup.h"
#include "engine/media/TMXTiledMap.h"
#include "play/AttackUnit.h"
#include "play/Coin.h"
#include "play/CoinGroupConfig.h"
#include "play/Enemy.h"
#include "play/KeptAction.h"
#include "play/MapCache.h"
#include "play/Monster.h"
#include "play/Obstacle.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "play/Prop.h"
#include "play/EffectPool.h"
#include "play/ShowEffectParticle.h"
#include "play/ShowEffectSpine.h"
#include "play/StatusLayer.h"
#include "play/NodeCast.h"

using namespace engine;

namespace {

constexpr float kScreenWidth = 1280.f;
constexpr int kCoinZ = 10;
// A starting capacity and not a limit; the coin list and the wait queue can grow past it.
constexpr size_t kCoinRoom = 128;
// Serves twice: as the starting capacity of the object lists and as the hard limit on spare
// obstacles in keepSpareObstacle().
constexpr size_t kObjectRoom = 32;
constexpr int kObjectZ = 20;
constexpr int kRunnerZ = 30;
// Ranks the black cover among this layer's siblings, not against the z orders above, unless the
// layer has no parent and hosts the cover itself.
constexpr int kSwitchLayerZ = 15;
// Spreads a segment's single coins over several steps; initMapObject() stops for the step at this
// count.
constexpr int kMaxCoinsPerFrame = 4;
// Goes to the log in chainNextMap(); the repeated segment is chained all the same.
const char* const kRepeatedSegment = "不要配置连续两段同样的地图";

// The last settled floor column is kept in a service slot outside the layer. It can be null, and
// the callers then settle nothing.
MapLayer::FloorColumn* floorColumn() { return ServiceSlot<MapLayer::FloorColumn>::current(); }

// Task event types counted by the world.
constexpr int kEventIncentive = 29;
constexpr int kEventPropTaken = 31;
constexpr int kEventDestroyed = 33;
constexpr int kEventCoin = 35;

// A missing key reads as an empty string, which spawnObject() matches to no object name.
std::string textOf(const ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : it->second.asString();
}

// A missing key reads as 0, so an object without a width is placed right at its x.
float numberOf(const ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0.f : it->second.asFloat();
}

bool hasKey(const ValueMap& object, const char* key) { return object.find(key) != object.end(); }

RunOnceDataManager* runTallies() { return DataManager::getInstance()->getRunOnceDataManager(); }

UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

// Without a profile the step is 0, which enterIncentive() handles like the first guide step.
int guideStep() {
    const UserDataManager* user = profile();
    return user ? user->getGuideStep() : 0;
}

// Returns 0 when there is no level table; resolveLevel() then finds a substitute.
int levelCodeFor(int value) {
    const LevelConfigManager* levels = DataManager::getInstance()->getLevelConfigManager();
    return levels ? levels->getLevelCode(value) : 0;
}

void countEvent(int type, int key) {
    if (RunOnceDataManager* tallies = runTallies()) tallies->updateTaskInfo(type, key, 1);
}

// A flat stretch of one-way ground: what the world runs on when a level's
// segment cannot be read at all.
std::string flatSegmentXml(int tileWidth, int tileHeight, int rows) {
    // Rounds up so the stretch covers at least one screen: 64 px tiles give 1280 / 64 = 20
    // columns. The tile width must not be 0.
    const int columns = std::max(1, static_cast<int>(std::ceil(kScreenWidth / static_cast<float>(tileWidth))));
    std::string xml = "<map orientation=\"orthogonal\" width=\"" + std::to_string(columns) + "\" height=\"" +
                      std::to_string(rows) + "\" tilewidth=\"" + std::to_string(tileWidth) + "\" tileheight=\"" +
                      std::to_string(tileHeight) + "\">";
    // Tile id 0 in a set starting at gid 1 is the gid 1 written into the data below, and
    // "platform" is the type that kindOfGid() reads as ground.
    xml += "<tileset firstgid=\"1\" name=\"flat\" tilewidth=\"" + std::to_string(tileWidth) + "\" tileheight=\"" +
           std::to_string(tileHeight) + "\"><image source=\"tiles.png\" width=\"" + std::to_string(tileWidth) +
           "\" height=\"" + std::to_string(tileHeight) +
           "\"/><tile id=\"0\"><properties><property name=\"type\" value=\"platform\"/></properties></tile>"
           "</tileset>";
    xml += "<layer name=\"ground\" width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
           "\"><data encoding=\"csv\">";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Rows run from the top, so the last three are the ground: rows 9, 10 and 11 of 12.
            const bool ground = r >= rows - 3;
            xml += ground ? "1" : "0";
            // Every cell but the very last is followed by a comma, across row ends too, as the CSV
            // data is one running list.
            if (r != rows - 1 || c != columns - 1) xml += ",";
        }
    xml += "</data></layer></map>";
    return xml;
}

// The x in layer space where the following segment begins: a segment at 1280 that is 1280 wide
// ends at 2560. The map must not be null.
float segmentRight(const TMXTiledMap* map) { return map->getPositionX() + map->getContentSize().width; }

}  // namespace

// --- creation -------------------------------------------------------------------

MapLayer* MapLayer::create(int levelCode) { return initAutoreleased(new MapLayer(), levelCode); }

namespace {

// A trailing effect (snow, air stream, dash lines) stops emitting and dies
// out by itself; the world only lets go of it.
// Empties `list` in order and keeps its room (clear() gives the room up), so a
// stage switch leaves the world's lists as roomy as the run's start made them.
template <class T>
void emptyKeepingRoom(RefVector<T>& list) {
    while (!list.empty()) list.erase(0);
}

// Emptying the slot also matters to showSnow() and showDash(), which take a filled slot to mean
// the effect is still running. An empty slot passes through unharmed.
void stopTrailingEffect(RefPtr<Node>& effect) {
    if (auto* shown = dynamic_cast<ShowEffect*>(effect.get())) shown->stop();
    effect.reset();
}

}  // namespace

// Clearing here hands the segments back to the cache and runs Coin::destroy() on the coins, which
// releasing the members alone would not do.
MapLayer::~MapLayer() { clearMap(); }

// Fails without a tuning row or a runner. The level is started before the runner exists and before
// the layer has a parent, so the chain code has to cope with a null m_player and a null scene.
bool MapLayer::init(int levelCode) {
    if (!Layer::init()) return false;
    DataManager* data = DataManager::getInstance();
    const GlobalConfigManager* global = data->getGlobalConfigManager();
    m_globalInfo = global ? global->getGlobalInfo() : nullptr;
    if (!m_globalInfo) {
        log("MapLayer: no tuning row; the world cannot be built");
        return false;
    }
    // Stages count from 1; stageSpeed() subtracts 1 to index the speed factors.
    m_stage = 1;
    m_moveDistance = 0.f;
    m_nextDistanceMark = 500;
    // Room for two dense segments' coins and objects, so a run's coins and objects
    // come and go without growing these.
    m_coins.reserve(kCoinRoom);
    // Twice the room, because nodes allocated for coins beyond the prepared ones also end up in
    // this list.
    m_spareWaitNodes.reserve(2 * kCoinRoom);
    m_spareObstacles.reserve(kObjectRoom);
    for (RefVector<CollisionBox>* list : {&m_obstacles, &m_monsters, &m_props, &m_attacks}) list->reserve(kObjectRoom);
    // The queue's nodes made now: a segment's queued coins take these.
    std::multimap<float, RefPtr<Coin>> nodes;
    // Key 0 and the null coin are placeholders: addWaitCoin() overwrites both before a node is
    // inserted. A multimap accepts the equal keys, so this many separate nodes are made.
    for (size_t i = 0; i < kCoinRoom; ++i) nodes.emplace(0.f, nullptr);
    while (!nodes.empty()) m_spareWaitNodes.push_back(nodes.extract(nodes.begin()));
    // The stage switches' delays made now, kept for every switch.
    keptAction(m_toIncentive, [this] { return makeSwitchDelay(true); });
    keptAction(m_toNormal, [this] { return makeSwitchDelay(false); });

    startLevel(resolveLevel(levelCode));
    // A spare node of every other segment made now: a segment seen for the
    // first time in the run builds nothing.
    if (MapCache* cache = MapCache::getInstance()) cache->prepareSpares({m_curMapName, m_nextMapName});

    const UserDataManager* user = profile();
    // Without a profile, role 1001 runs at level 1 with skill 1001; a role that is not owned gets
    // the same level and skill.
    const int role = user ? user->getCurSelRole() : 1001;
    const _role_user* owned = user ? user->getRoleUser(role) : nullptr;
    const int roleLevel = owned ? owned->level : 1;
    const int skill = owned ? owned->skillId : 1001;
    const int skillLevel = user ? std::max(1, user->getSkillLevel(skill)) : 1;
    if (!owned) log("MapLayer: role %d is not owned; running it at level 1 with skill %d", role, skill);
    Player* runner = Player::create(role, roleLevel, skill, skillLevel);
    if (!runner) {
        log("MapLayer: the runner of role %d cannot be made", role);
        return false;
    }
    m_player = runner;
    // The x given here does not last: move() puts the runner at m_moveDistance before each step.
    m_player->setPosition(Vec2(0.f, 720.f));
    m_player->setUser(true);
    addChild(m_player, kRunnerZ);
    return true;
}

// One loading step per call; call it until it returns true.
bool MapLayer::initMapCache(float& progress) { return MapCache::getInstance()->initCache(progress); }

// Tries the asked code, then the level already being played, then the first row of the table, and
// returns null when all three fail. Preferring the current level keeps a run going in its own
// world when a stage's code has no row.
_level* MapLayer::resolveLevel(int code) const {
    const LevelConfigManager* levels = DataManager::getInstance()->getLevelConfigManager();
    if (levels)
        if (_level* row = levels->getLevelInfo(code)) return row;
    if (m_levelInfo) {
        log("MapLayer: level %d has no row; replaying level %d", code, m_levelInfo->code);
        return m_levelInfo;
    }
    if (levels && !levels->getAllLevel().empty()) {
        _level* first = levels->getAllLevel().begin()->second;
        log("MapLayer: level %d has no row; playing level %d", code, first->code);
        return first;
    }
    log("MapLayer: level %d has no row and the level table is empty", code);
    return nullptr;
}

// Falls back from the named segment to a copy of the current one, then to generated flat ground;
// null is left for when even that cannot be built. Callers record the requested name even when a
// substitute was built.
TMXTiledMap* MapLayer::buildSegment(const std::string& name) {
    if (TMXTiledMap* map = MapCache::getInstance()->getMapFromName(name)) return map;
    if (m_curMap) {
        log("MapLayer: segment %s cannot be read; repeating %s", name.c_str(), m_curMapName.c_str());
        // A second node is made from the same description because the current node is already in
        // the scene and the two must stand side by side.
        return TMXTiledMap::createWithMapInfo(m_curMap->getMapInfo());
    }
    log("MapLayer: segment %s cannot be read; running on flat ground", name.c_str());
    // With 64 px tiles and 12 rows this is 20 columns wide and 768 px high, and its ground surface
    // lies at 3 x 64 = 192 px.
    TMXMapInfo* info = TMXMapInfo::createWithXML(flatSegmentXml(64, 64, 12), "map/", "flat ground");
    return info ? TMXTiledMap::createWithMapInfo(info) : nullptr;
}

// --- level chain ------------------------------------------------------------------

void MapLayer::startLevel(_level* level) {
    if (!level) {
        log("MapLayer: no level to start");
        return;
    }
    m_levelInfo = level;
    // Restarts the chain, so the end-of-chain branches of selectNextMap() can fire again for this
    // level.
    m_mapIndex = 0;
    // Built before the old segment is retired, since buildSegment() may need the current segment's
    // description as its substitute.
    TMXTiledMap* start = buildSegment(level->startmap);
    if (!start) return;
    retireSegment(m_curMap);
    m_curMap = start;
    m_curMapName = level->startmap;
    addChild(m_curMap);
    const float tileWidth = m_curMap->getTileSize().width;
    const float playerx = m_globalInfo ? m_globalInfo->playerx : 0.f;
    int k = 0;
    // Starts the segment on the tile grid at or just left of the view's edge. With distance 5000,
    // playerx 240 and 64 px tiles, 4760 / 64 gives k = 74 and x = 4736, while the view starts at
    // 4760. Early in a run the difference is negative and k stays 0.
    if (tileWidth > 0.f) k = std::max(0, truncateToInt((m_moveDistance - playerx) / tileWidth));
    m_curMap->setPosition(Vec2(static_cast<float>(k) * tileWidth, 0.f));
    // Objects are queued for chained segments; the start segment's own "sprite" group is not read.
    chainNextMap();
}

void MapLayer::chainNextMap() {
    // The next segment is placed against the right edge of the current one, so there has to be a
    // current one.
    if (!m_curMap) return;
    // This does more than choose: it advances the chain and may schedule a stage switch, so it
    // must run once per chained segment.
    const std::string name = selectNextMap();
    TMXTiledMap* next = buildSegment(name);
    if (name == m_curMapName) log("Assert failed: %s (%s)", kRepeatedSegment, name.c_str());
    if (!next) return;
    retireSegment(m_nextMap);
    m_nextMap = next;
    m_nextMapName = name;
    addChild(m_nextMap);
    // Must come before initMap(), which takes the segment's position as the offset for its
    // objects.
    m_nextMap->setPosition(Vec2(segmentRight(m_curMap), 0.f));
    initMap(m_nextMap);
}

std::string MapLayer::selectNextMap() {
    // Gives one random alternative per chain position, then the end segments. With n = 3
    // positions, calls 1 to 3 return chain segments, call 4 (index 3) returns endmap1 and call 5
    // (index 4) returns endmap2 and schedules the stage switch. Later calls return endmap1 until
    // startLevel() resets the index.
    if (!m_levelInfo) return m_curMapName;
    const auto& positions = m_levelInfo->maps;
    const int n = static_cast<int>(positions.size());
    while (m_mapIndex < n) {
        const auto& alternatives = positions[static_cast<size_t>(m_mapIndex)];
        // Advanced before the emptiness test, so an empty position is passed over instead of
        // looping, and the logged position counts from 1.
        ++m_mapIndex;
        if (alternatives.empty()) {
            log("MapLayer: level %d has an empty chain position %d; skipped", m_levelInfo->code, m_mapIndex);
            continue;
        }
        // lrand48() is never negative, so the cast to size_t keeps its value before the remainder
        // is taken.
        return alternatives[static_cast<size_t>(lrand48()) % alternatives.size()];
    }
    std::string result = m_levelInfo->endmap1;
    if (!m_incentive) {
        if (m_mapIndex == n) {
            if (StatusLayer* hud = getPlayScene() ? getPlayScene()->getStatusLayer() : nullptr)
                hud->showIncentiveProgress();
            m_incentiveBar = true;
            // The progress bar is measured on the current segment, the one in front of endmap1:
            // its left edge is 0 percent and its right edge 100.
            m_incentiveStart = m_curMap ? m_curMap->getPositionX() : 0.f;
            m_incentiveEnd = m_curMap ? segmentRight(m_curMap) : 0.f;
        } else if (m_mapIndex == n + 1) {
            prepareEnterIncentive();
            result = m_levelInfo->endmap2;
        }
    } else {
        if (m_mapIndex == n) {
            // checkAttack() spares an invincible rival, so while this lasts shots no longer lower
            // the life that enterNormal() carries over.
            if (m_enemy && !m_enemy->getDie()) m_enemy->setInvincible(100.f);
        } else if (m_mapIndex == n + 1) {
            prepareEnterNormal();
            result = m_levelInfo->endmap2;
        }
    }
    // Counting on past the chain is what makes each end branch fire once per level start.
    ++m_mapIndex;
    return result;
}

void MapLayer::initMap(TMXTiledMap* map) {
    TMXObjectGroup* group = map ? map->getObjectGroup("sprite") : nullptr;
    if (!group) {
        // The queue always describes the last chained segment: one without
        // objects leaves nothing to spawn.
        dropObjectQueue();
        return;
    }
    m_hasMapObject = true;
    // Object positions are local to the segment; spawnObject() adds this offset to get the layer's
    // x.
    m_mapOffsetX = static_cast<int>(map->getPositionX());
    // The queue below holds bare pointers into this group's objects, so this reference has to live
    // as long as the queue.
    m_mapObjectGroup = group;
    // Objects the previous segment still had waiting are dropped here, unspawned.
    m_mapObjects.clear();
    for (const Value& v : group->getObjects()) {
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& object = v.asValueMap();
        m_mapObjects.emplace_back(numberOf(object, "x"), &object);
    }
    // Equal keys keep file order: the descriptions lie in file order, so their
    // addresses break ties (and the sort needs no buffer). A NaN x sorts as 0.
    for (auto& [x, object] : m_mapObjects)
        if (std::isnan(x)) x = 0.f;
    // std::sort needs a strict ordering, which a NaN key would break; std::less also gives a total
    // order on pointers, where a plain comparison need not.
    std::sort(m_mapObjects.begin(), m_mapObjects.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : std::less<>()(a.second, b.second);
    });
    m_mapObjectNext = 0;
}

void MapLayer::dropObjectQueue() {
    // The pointers go before the group that owns what they point to.
    m_mapObjects.clear();
    m_mapObjectNext = 0;
    m_mapObjectGroup.reset();
    m_hasMapObject = false;
}

size_t MapLayer::getQueuedObjectCount() const {
    // The list keeps entries that were already spawned, so the count is taken from the read index:
    // 10 objects with 4 taken leave 6.
    if (!m_hasMapObject) return 0;
    return m_mapObjects.size() - m_mapObjectNext;
}

void MapLayer::retireSegment(RefPtr<TMXTiledMap>& map) {
    // The order matters: the node must have left its parent before the cache takes it back, and
    // the field's own reference keeps it alive until then.
    if (!map) return;
    map->removeFromParent();
    // Kept by the cache to build that segment again.
    if (MapCache* cache = MapCache::getInstance()) cache->giveBack(map.get());
    map.reset();
}

void MapLayer::releaseSegments() {
    retireSegment(m_curMap);
    retireSegment(m_nextMap);
    m_curMapName.clear();
    m_nextMapName.clear();
    // The tile kinds' room is kept for the next segments.
    for (GroundCache& cache : m_grounds) {
        // A slot holds a reference to its segment and is matched by address. Emptying it makes the
        // next level look up the ground layer and the tile kinds afresh.
        cache.map.reset();
        cache.ground = nullptr;
        cache.kindOfGid.clear();
    }
}

void MapLayer::clearBox(RefVector<CollisionBox>& list) {
    // Removing a child releases the layer's reference; the list's own goes last.
    for (CollisionBox* box : list) {
        box->removeFromParentAndCleanup(true);
        // keepSpareObstacle() casts without a check, so the identity of the list decides whether
        // the box is an obstacle.
        if (&list == &m_obstacles) keepSpareObstacle(box);
    }
    emptyKeepingRoom(list);
}

void MapLayer::keepSpareObstacle(CollisionBox* box) {
    // Only the world's list still holds it.
    auto* obstacle = static_cast<Obstacle*>(box);
    // Call this after the box has left its parent and before its list lets go. A count above 1
    // means someone else still holds the obstacle and would see it restarted under their hands.
    if (box->getReferenceCount() != 1 || !obstacle->canRestart() || m_spareObstacles.size() >= kObjectRoom) return;
    m_spareObstacles.emplace_back(obstacle);
}

Obstacle* MapLayer::takeSpareObstacle(int code, const Vec2& position, const Size& size) {
    // Searches from the newest spare down; the decrement inside the condition lets the unsigned
    // index reach 0 and stop there.
    for (size_t i = m_spareObstacles.size(); i-- > 0;) {
        Obstacle* obstacle = m_spareObstacles[i].get();
        if (obstacle->getInfo()->code != code) continue;
        // Handed out as a new one is: held only by the autorelease pool.
        obstacle->retain();
        obstacle->autorelease();
        // Drops the spare list's reference; the retain above is what keeps the obstacle alive past
        // this line.
        m_spareObstacles.erase(m_spareObstacles.begin() + static_cast<std::ptrdiff_t>(i));
        obstacle->restart(position);
        return obstacle;
    }
    return Obstacle::create(code, position, size);
}

void MapLayer::clearMap() {
    // Empties segments, coins, objects and shots, but leaves the runner, the rival, the spare
    // obstacles, m_levelInfo and m_moveDistance, so a new level can go on from the same distance.
    for (auto& [x, coin] : m_waitCoins) {
        Coin::destroy(coin);
        coin->removeFromParentAndCleanup(true);
    }
    m_waitCoins.clear();
    for (Coin* coin : m_coins) {
        Coin::destroy(coin);
        coin->removeFromParentAndCleanup(true);
    }
    emptyKeepingRoom(m_coins);
    clearBox(m_obstacles);
    clearBox(m_props);
    clearBox(m_monsters);
    clearBox(m_attacks);
    releaseSegments();
    dropObjectQueue();
}

// --- ground queries ---------------------------------------------------------------

bool MapLayer::locateColumn(int column, TMXTiledMap*& map, int& local, int& rows) const {
    // Turns a world column into a segment and its local column; the outputs count only when this
    // returns true. With 64 px tiles and a 20-column segment at x 1280, columns 20 to 39 belong to
    // it, and column 40 is local column 0 of the next one at 2560.
    if (!m_curMap) return false;
    const float curTileWidth = m_curMap->getTileSize().width;
    if (curTileWidth <= 0.f) return false;
    const int curColumns = static_cast<int>(m_curMap->getMapSize().width);
    map = m_curMap;
    if (column >= static_cast<int>(m_curMap->getPositionX() / curTileWidth) + curColumns) map = m_nextMap;
    if (!map) return false;
    // Each segment's position is divided by its own tile width, so column numbers carry across the
    // joint only while both segments use the same width.
    const float tileWidth = map->getTileSize().width;
    if (tileWidth <= 0.f) return false;
    local = static_cast<int>(static_cast<float>(column) - map->getPositionX() / tileWidth);
    const int columns = static_cast<int>(map->getMapSize().width);
    rows = static_cast<int>(map->getMapSize().height);
    // A column left of the current segment comes out negative and is refused here, as is one past
    // the end of the next segment.
    return local >= 0 && local < columns;
}

bool MapLayer::locateTile(const Vec2& tile, TMXTiledMap*& map, Vec2& cell) const {
    const int row = static_cast<int>(tile.y);
    int local = 0, rows = 0;
    // locateColumn() has to come first in this condition, because it fills in the row count tested
    // after it.
    if (!locateColumn(static_cast<int>(tile.x), map, local, rows) || row < 0 || row >= rows) return false;
    cell = Vec2(static_cast<float>(local), static_cast<float>(row));
    return true;
}

MapLayer::GroundCache& MapLayer::groundOf(TMXTiledMap* map) {
    // Two slots match the two live segments, so a box crossing the joint does not throw a table
    // away at every query. The returned reference is good until its slot is given to another
    // segment.
    for (size_t i = 0; i < 2; ++i) {
        if (m_grounds[i].map.get() != map) continue;
        m_lastGroundSlot = i;
        return m_grounds[i];
    }
    // Replaces the slot that was not used last: after a hit in slot 0, an unknown segment goes
    // into slot 1.
    m_lastGroundSlot = 1 - m_lastGroundSlot;
    GroundCache& cache = m_grounds[m_lastGroundSlot];
    cache.map = RefPtr<TMXTiledMap>(map);
    cache.ground = map->getLayer("ground");
    // Gids belong to a map's own tile sets, so kinds remembered for the previous map mean nothing
    // here.
    cache.kindOfGid.clear();
    return cache;
}

TileKind MapLayer::kindOfGid(GroundCache& cache, uint32_t gid) {
    // A missing or empty type counts as no ground; a type that is neither platform nor floor is
    // kept apart as Other so getTileType() can fetch its text.
    auto classify = [&] {
        const ValueMap& properties = cache.map->getPropertiesForGID(gid);
        auto it = properties.find("type");
        if (it == properties.end()) return TileKind::None;
        const std::string type = it->second.asString();
        if (type == "platform") return TileKind::Platform;
        if (type == "floor") return TileKind::Floor;
        return type.empty() ? TileKind::None : TileKind::Other;
    };
    // Gids past any real tile set are not remembered.
    constexpr uint32_t kMaxRememberedGid = 1u << 16;
    if (gid >= kMaxRememberedGid) return classify();
    // The table grows to the highest gid met; with the limit above that is at most 65536 one-byte
    // entries.
    if (gid >= cache.kindOfGid.size()) cache.kindOfGid.resize(gid + 1, kUnknownKind);
    uint8_t& kind = cache.kindOfGid[gid];
    // classify() does not touch the table, so the reference stays good across the call.
    // kUnknownKind must differ from every TileKind value.
    if (kind == kUnknownKind) kind = static_cast<uint8_t>(classify());
    return static_cast<TileKind>(kind);
}

TileKind MapLayer::kindOfCell(GroundCache& cache, const Vec2& cell) {
    const uint32_t gid = cache.ground->getTileGIDAt(cell);
    if (gid == 0) return TileKind::None;
    const TileKind kind = kindOfGid(cache, gid);
    // The visibility of a floor tile is its switch: once setFloorColumn() shows it, it carries
    // like a platform. It is read at each query and not remembered with the gid, since it changes
    // during the run.
    if (kind == TileKind::Floor && cache.ground->isTileVisible(cell)) return TileKind::Platform;
    return kind;
}

TileKind MapLayer::getTileKind(const Vec2& tile) {
    TMXTiledMap* map = nullptr;
    Vec2 cell;
    // A tile outside both segments, or in one without a "ground" layer, reads as no ground.
    if (!locateTile(tile, map, cell)) return TileKind::None;
    GroundCache& cache = groundOf(map);
    if (!cache.ground) return TileKind::None;
    return kindOfCell(cache, cell);
}

int MapLayer::firstPlatformRow(int column, int fromRow, int toRow) {
    // Searches from fromRow up to but not including toRow and returns -1 when nothing is found.
    // Rows count from the top, so the first hit is the highest ground. The column is located once
    // for the whole search.
    TMXTiledMap* map = nullptr;
    int local = 0, rows = 0;
    if (!locateColumn(column, map, local, rows)) return -1;
    GroundCache& cache = groundOf(map);
    if (!cache.ground) return -1;
    // Rows outside the segment read as no ground.
    for (int row = std::max(fromRow, 0), end = std::min(toRow, rows); row < end; ++row)
        if (kindOfCell(cache, Vec2(static_cast<float>(local), static_cast<float>(row))) == TileKind::Platform)
            return row;
    return -1;
}

std::string MapLayer::getTileType(const Vec2& tile) {
    // A shown floor tile answers "platform", because the kind already takes visibility into
    // account.
    switch (getTileKind(tile)) {
        case TileKind::None: return "";
        case TileKind::Platform: return "platform";
        case TileKind::Floor: return "floor";
        case TileKind::Other: break;
    }
    TMXTiledMap* map = nullptr;
    Vec2 cell;
    // The result needs no test: the kind Other is returned for a located tile in a segment with a
    // ground layer and a type property.
    locateTile(tile, map, cell);
    const ValueMap& properties = map->getPropertiesForGID(groundOf(map).ground->getTileGIDAt(cell));
    return properties.at("type").asString();
}

TMXTiledMap* MapLayer::getStandMap(CollisionBox* box) {
    // A box exactly on the joint stands on the next segment, and a null box gets the current one.
    // The result is null when there is no segment at all.
    if (!m_curMap) return m_nextMap;
    if (!box || box->getPositionX() < segmentRight(m_curMap)) return m_curMap;
    return m_nextMap ? m_nextMap : m_curMap;
}

// --- world step -------------------------------------------------------------------

PlayScene* MapLayer::getPlayScene() const { return nodeAs<PlayScene>(getParent()); }

void MapLayer::move(float dt) {
    // Kept so the score below counts just the distance covered in this step.
    const float previous = m_moveDistance;
    if (m_player) {
        // m_moveDistance is the master value: the runner is put there, moves itself, and its new x
        // is read back. A change to the runner's x between two steps is therefore lost.
        m_player->setPositionX(m_moveDistance);
        m_player->move(dt);
        m_moveDistance = m_player->getPositionX();
    }
    if (m_enemy) m_enemy->move(dt);
    if (m_floorTime > 0.f) m_floorTime -= dt;
    // Spawning comes before moveView(), which may chain a segment and replace the queue.
    // checkFloor() follows moveView() so that it works on the segments that are current after the
    // scroll.
    initMapObject();
    moveView();
    checkFloor();
    checkCollision(dt);

    PlayScene* scene = getPlayScene();
    StatusLayer* hud = scene ? scene->getStatusLayer() : nullptr;
    if (m_globalInfo && m_globalInfo->pixelmetre > 0) {
        const auto pixelmetre = static_cast<float>(m_globalInfo->pixelmetre);
        const int metres = truncateToInt(m_moveDistance / pixelmetre);
        const float bonus = m_player ? m_player->getScoreAdd() : 0.f;
        // Metres of this step times the score per metre, raised by the runner's bonus: 16 px at 32
        // px per metre, with metrescore 10 and bonus 0.2, give 0.5 x 10 x 1.2 = 6.
        const float gain = (m_moveDistance - previous) / pixelmetre * m_globalInfo->metrescore * (1.f + bonus);
        if (RunOnceDataManager* tallies = runTallies()) {
            tallies->setDistance(metres);
            tallies->addDistanceScore(gain);
        }
        if (scene) scene->updateScore();
        // The marks run 500, 1000, 2000, 3000 and so on, one per step at most, and they advance
        // even when there is no status layer to show them.
        if (metres >= m_nextDistanceMark) {
            if (hud) hud->showDistance(m_nextDistanceMark);
            m_nextDistanceMark += m_nextDistanceMark < 1000 ? 500 : 1000;
        }
    }
    // With a bar from 2560 to 3840, distance 3200 shows 50. The test for equal ends keeps the
    // division from having a zero divisor.
    if (m_incentiveBar && hud && m_incentiveEnd != m_incentiveStart)
        hud->setIncentiveProgress((m_moveDistance - m_incentiveStart) * 100.f / (m_incentiveEnd - m_incentiveStart));

    if (m_snowTime > 0.f) {
        m_snowTime -= dt;
        // The effects are children of the scrolling layer, so they are moved along with the view
        // to stay in place on the screen.
        if (m_snowEffect) m_snowEffect->setPositionX(m_viewX);
        if (m_qiliuEffect) m_qiliuEffect->setPositionX(m_viewX + 640.f);
        if (m_snowTime <= 0.f) {
            stopTrailingEffect(m_snowEffect);
            stopTrailingEffect(m_qiliuEffect);
        }
    }
    if (m_dashTime > 0.f) {
        m_dashTime -= dt;
        for (Node* effect : {m_dashEffect1, m_dashEffect2})
            if (effect) effect->setPositionX(m_viewX + 800.f);
        if (m_dashTime <= 0.f) {
            stopTrailingEffect(m_dashEffect1);
            stopTrailingEffect(m_dashEffect2);
        }
    }
}

void MapLayer::initMapObject() {
    // Spawning goes by steps and not by the runner's position, so a segment's objects appear well
    // ahead. A step ends after four single coins or after the first object that is not a single
    // coin: for coin, coin, obstacle, coin, the first step spawns three and the next step the
    // last.
    if (!m_hasMapObject) return;
    int coins = 0;
    // A spawn may chain a segment, which queues another group: this one stays alive for the call.
    const RefPtr<TMXObjectGroup> group = m_mapObjectGroup;
    while (true) {
        if (m_mapObjectNext >= m_mapObjects.size()) {
            m_hasMapObject = false;
            return;
        }
        // The index moves on before the spawn, so an object that cannot be made is passed over and
        // not tried again every step.
        const ValueMap& object = *m_mapObjects[m_mapObjectNext++].second;
        if (!spawnObject(object)) return;
        if (++coins >= kMaxCoinsPerFrame) return;
    }
}

void MapLayer::addWaitCoin(Coin* coin) {
    // The coin is a child of the layer from now on, but it enters the contact tests when
    // checkCoins() moves it to m_coins.
    addChild(coin, kCoinZ);
    if (m_spareWaitNodes.empty()) {
        m_waitCoins.emplace(coin->getPositionX(), coin);
        return;
    }
    // The node of a coin that left the queue (inserted, as emplace does, after its equals).
    auto node = std::move(m_spareWaitNodes.back());
    m_spareWaitNodes.pop_back();
    // The key of a map entry can be changed only while its node is out of the map, as it is here.
    node.key() = coin->getPositionX();
    node.mapped() = coin;
    m_waitCoins.insert(std::move(node));
}

bool MapLayer::spawnObject(const ValueMap& object) {
    // Returns true for a single coin, even one that could not be made, and false for everything
    // else. initMapObject() uses the answer to decide whether it may go on in this step.
    const std::string name = textOf(object, "name");
    const float x = numberOf(object, "x");
    const float y = numberOf(object, "y");
    const float width = numberOf(object, "width");
    const float height = numberOf(object, "height");
    const float worldX = x + static_cast<float>(m_mapOffsetX);
    // Map objects are placed by their left edge, game objects by their bottom centre: x 100, width
    // 64 and offset 1280 give 1412.
    const Vec2 bottomCentre(worldX + width / 2.f, y);

    if (name == "coin") {
        const int code = hasKey(object, "code") ? object.at("code").asInt() : 1;
        if (Coin* coin = Coin::create(code)) {
            coin->setPosition(bottomCentre);
            addWaitCoin(coin);
        }
        return true;
    }
    if (name == "coins") {
        // The pattern id is a text property; the file's numeric object id is not one.
        auto it = object.find("id");
        if (it == object.end() || it->second.getType() != Value::Type::STRING) return false;
        const CoinGroupConfig* pattern = CoinGroupConfig::create(it->second.asString());
        if (!pattern) return false;
        // The pattern's coins are placed relative to the object's own x and y, not to its centre,
        // and all of them are queued in one step, outside the per-step coin count.
        for (const _coinput& c : pattern->getCoins()) {
            if (Coin* coin = Coin::create(c.code)) {
                coin->setPosition(Vec2(worldX + c.position.x, y + c.position.y));
                addWaitCoin(coin);
            }
        }
        return false;
    }
    // Only single coins have a default code; any other object without one is skipped.
    if (!hasKey(object, "code")) return false;
    const int code = object.at("code").asInt();
    if (name == "obstacle") {
        if (Obstacle* obstacle = takeSpareObstacle(code, bottomCentre, Size(width, height))) {
            addChild(obstacle, kObjectZ);
            m_obstacles.pushBack(obstacle);
        }
    } else if (name == "monster") {
        if (Monster* monster = Monster::create(code, bottomCentre)) {
            addChild(monster, kObjectZ);
            m_monsters.pushBack(monster);
        }
    } else if (name == "prop") {
        if (Prop* prop = Prop::create(code)) {
            const RunOnceDataManager* tallies = runTallies();
            const bool partner = prop->GetInfo() && prop->GetInfo()->type == PROP_PARTNER;
            // A partner prop is placed only while the relay time is 0; otherwise the new prop is
            // dropped unused. Without tallies it is placed.
            if (!partner || !tallies || tallies->getRelayTime() == 0) {
                prop->setPosition(bottomCentre);
                addChild(prop, kObjectZ);
                m_props.pushBack(prop);
            }
        }
    }
    return false;
}

void MapLayer::moveView() {
    const float playerx = m_globalInfo ? m_globalInfo->playerx : 0.f;
    // The view stays at 0 until the runner has reached playerx on the screen. With playerx 200,
    // distance 150 gives view 0 and distance 1000 gives view 800, so the layer sits at -800.
    m_viewX = std::max(0.f, m_moveDistance - playerx);
    setPositionX(-m_viewX);
    // The current segment goes once it lies wholly left of the view, so nothing visible
    // disappears.
    if (m_curMap && m_nextMap && m_viewX >= segmentRight(m_curMap)) {
        retireSegment(m_curMap);
        // Moved and not copied, because chainNextMap() retires whatever m_nextMap still holds, and
        // that must not be the new current segment. The name is taken over first too, as the chain
        // compares against it.
        m_curMap = std::move(m_nextMap);
        m_curMapName = m_nextMapName;
        m_nextMapName.clear();
        chainNextMap();
    }
}

TMXTiledMap* MapLayer::floorSegmentForColumn(int column, int& localColumn) const {
    // Chooses by where the next segment begins and does not check the range; setFloorColumn()
    // ignores a local column outside its map.
    TMXTiledMap* map = m_curMap;
    if (m_nextMap && m_nextMap->getTileSize().width > 0.f &&
        column >= static_cast<int>(m_nextMap->getPositionX() / m_nextMap->getTileSize().width))
        map = m_nextMap;
    if (!map || map->getTileSize().width <= 0.f) return nullptr;
    localColumn = column - static_cast<int>(map->getPositionX() / map->getTileSize().width);
    return map;
}

void MapLayer::setFloorColumn(TMXTiledMap* map, int localColumn, bool shown) {
    if (!map) return;
    TMXLayer* ground = map->getLayer("ground");
    if (!ground) return;
    const int columns = static_cast<int>(map->getMapSize().width);
    const int rows = static_cast<int>(map->getMapSize().height);
    if (localColumn < 0 || localColumn >= columns) return;
    for (int row = 0; row < rows; ++row) {
        const Vec2 cell(static_cast<float>(localColumn), static_cast<float>(row));
        const uint32_t gid = ground->getTileGIDAt(cell);
        if (gid == 0) continue;
        const ValueMap& properties = map->getPropertiesForGID(gid);
        auto it = properties.find("type");
        // Touches tiles of type "floor" only, so fixed platforms stay. Hiding or showing a tile
        // also changes whether it carries, since kindOfCell() reads the visibility.
        if (it != properties.end() && it->second.asString() == "floor") ground->setTileVisible(cell, shown);
    }
}

void MapLayer::checkFloor() {
    if (!m_curMap || m_curMap->getTileSize().width <= 0.f) return;
    const float playerx = m_globalInfo ? m_globalInfo->playerx : 0.f;
    const float tileWidth = m_curMap->getTileSize().width;
    // The column at the screen's right edge: distance 1000, playerx 200 and 64 px tiles give 2080
    // / 64, so column 32.
    const int right = truncateToInt((m_moveDistance + kScreenWidth - playerx) / tileWidth);
    FloorColumn* decided = floorColumn();
    // Each column is settled once, as it comes on screen. Floor shown while m_floorTime ran
    // therefore stays when the time ends and does not vanish under the runner.
    if (!decided || right == decided->last) return;
    const int last = decided->last;
    // Columns that scrolled past within one step are never seen: only the screen's width is walked.
    const int onScreen = truncateToInt(std::ceil(kScreenWidth / tileWidth)) + 1;
    // With 64 px tiles onScreen is 21: from last 10 to right 40 the walk starts at 19, not 11. If
    // right lies before last, first is past right, nothing is walked and last is simply set back.
    // The 64-bit subtraction cannot overflow whatever column was stored.
    const int first = static_cast<int64_t>(right) - last > onScreen ? right - onScreen : last + 1;
    for (int column = first; column <= right; ++column) {
        int local = 0;
        TMXTiledMap* map = floorSegmentForColumn(column, local);
        setFloorColumn(map, local, m_floorTime > 0.f);
    }
    decided->last = right;
}

void MapLayer::showFloor(float seconds) {
    // A shorter request never cuts a longer one that is still running.
    m_floorTime = std::max(seconds, m_floorTime);
    if (!m_curMap || m_curMap->getTileSize().width <= 0.f) return;
    const float tileWidth = m_curMap->getTileSize().width;
    const float playerx = m_globalInfo ? m_globalInfo->playerx : 0.f;
    const int from = truncateToInt(std::max(0.f, m_moveDistance - playerx) / tileWidth);
    const int to = truncateToInt((m_moveDistance + kScreenWidth - playerx) / tileWidth);
    // Shows the columns already on screen at once; those still to come are shown by checkFloor()
    // while the time runs.
    for (int column = from; column <= to; ++column) {
        int local = 0;
        TMXTiledMap* map = floorSegmentForColumn(column, local);
        setFloorColumn(map, local, true);
    }
}

int MapLayer::getLastFloorColumn() {
    const FloorColumn* decided = floorColumn();
    return decided ? decided->last : 0;
}

void MapLayer::setLastFloorColumn(int column) {
    if (FloorColumn* decided = floorColumn()) decided->last = column;
}

void MapLayer::showSnow(float seconds) {
    m_snowTime = std::max(seconds, m_snowTime);
    // A call while the snow is running only extends its time; the filled particle slot is the sign
    // that the effects exist.
    if (m_snowTime <= 0.f || m_snowEffect) return;
    if (ShowEffectParticle* snow = ShowEffectParticle::create("particle/bigsnow.plist", 0)) {
        m_snowEffect = snow;
        m_snowEffect->setPosition(Vec2(m_viewX, 720.f));
        addChild(m_snowEffect, 0);
    }
    if (ShowEffectSpine* stream =
            ShowEffectSpine::create("spine/effect/qiliu.json", "spine/effect/qiliu.atlas", "animation", true)) {
        m_qiliuEffect = stream;
        m_qiliuEffect->setPosition(Vec2(m_viewX + 640.f, 60.f));
        addChild(m_qiliuEffect, 0);
    }
}

void MapLayer::stopSnow() {
    // Setting the time to 0 keeps move() from stopping the same effects a second time.
    if (m_snowTime <= 0.f) return;
    m_snowTime = 0.f;
    stopTrailingEffect(m_snowEffect);
    stopTrailingEffect(m_qiliuEffect);
}

void MapLayer::showDash(float seconds) {
    m_dashTime = std::max(seconds, m_dashTime);
    if (m_dashTime <= 0.f || m_dashEffect1) return;
    // One copy goes behind the world's objects and one in front of the runner, whose z order is
    // 30.
    const int zOrders[2] = {0, 40};
    RefPtr<Node>* slots[2] = {&m_dashEffect1, &m_dashEffect2};
    for (int i = 0; i < 2; ++i) {
        // The pool may have nothing to give; the slot then stays empty, and move() tests each slot
        // before using it.
        if (ShowEffectParticle* dash = EffectPool::particle("particle/dash.plist", 0)) {
            *slots[i] = dash;
            dash->setPosition(Vec2(m_viewX + 800.f, 360.f));
            addChild(dash, zOrders[i]);
        }
    }
}

// --- collisions ---------------------------------------------------------------------

namespace {

// What the world scores for an obstacle or a monster: its row's score and
// energy and its task key (code x 100 + 15 or + 14); zeros for anything else.
struct Destroyable {
    int score = 0;
    int energy = 0;
    // 0 means the object is not counted as a task event.
    int key = 0;
};

Destroyable destroyableOf(CollisionBox* object) {
    if (auto* obstacle = dynamic_cast<Obstacle*>(object); obstacle && obstacle->getInfo())
        return {obstacle->getInfo()->score, obstacle->getInfo()->energy, taskKeyOf(obstacle->getInfo()->code, 15)};
    if (auto* monster = dynamic_cast<Monster*>(object); monster && monster->getInfo())
        return {monster->getInfo()->score, monster->getInfo()->energy, taskKeyOf(monster->getInfo()->code, 14)};
    return {};
}

}  // namespace

float MapLayer::destroyObject(CollisionBox* object, float multiplier, bool withEnergy, const char* sound) {
    // Only marks the object dead and leaves it in its list, so callers can use this while walking
    // that list; checkDieBox() removes it later. It does not test whether the object is dead
    // already, so callers must, or it is scored twice.
    if (!object) return 0.f;
    const Destroyable row = destroyableOf(object);
    object->setDie(true);
    const float score = static_cast<float>(row.score) * multiplier;
    if (RunOnceDataManager* tallies = runTallies()) tallies->addKillScore(score);
    if (row.key) countEvent(kEventDestroyed, row.key);
    if (withEnergy && m_player) m_player->addSkillEnergy(row.energy);
    if (PlayScene* scene = getPlayScene())
        scene->showScore(static_cast<int>(score), object->getPositionX(), object->getCenterY());
    ShowEffectSpine::showDestroyed(this, object);
    if (sound) Util::playSound(sound);
    return score;
}

bool MapLayer::fallOnPlatforms(CollisionBox* box, float velocityX, float& velocityY, float dt) {
    if (!box || !m_globalInfo) return false;
    const float oldY = box->getPositionY();
    const float g = m_globalInfo->gravity * dt;
    // Constant acceleration over the step: with gravity -2000, dt 0.1 and no speed yet, g is -200,
    // the box falls 10 px and leaves with velocity -200.
    const float dy = velocityY * dt + g * dt / 2.f;
    // Falling speeds are negative, so the larger value limits how fast the box can fall.
    velocityY = std::max(m_globalInfo->downminspeed, velocityY + g);
    box->setPosition(Vec2(box->getPositionX() + velocityX * dt, oldY + dy));
    // Looked up after the move, so a box that has just crossed the joint is tested against the
    // segment it is now in.
    TMXTiledMap* map = getStandMap(box);
    if (!map) return false;
    const float tw = map->getTileSize().width;
    const float th = map->getTileSize().height;
    if (tw <= 0.f || th <= 0.f) return false;
    const float H = map->getContentSize().height;
    const int rows = static_cast<int>(map->getMapSize().height);
    const float x = box->getPositionX();
    const float y = box->getPositionY();
    const int left = truncateToInt((x - box->getWidth() / 2.f) / tw);
    const int right = truncateToInt((x + box->getWidth() / 2.f) / tw);
    // A probe 16 px above the bottom; 2 before and 1 after, as the runner's test.
    const int before = truncateToInt((H - (oldY + 16.f) - 2.f) / th);
    // Rows count down from the top. With H 768 and 64 px tiles, a fall from y 180 to 170 gives 570
    // / 64 = row 8 before and 581 / 64 = row 9 after, so the probe has entered row 9.
    const int after = truncateToInt((H - (y + 16.f) - 1.f) / th);
    // A landing needs the probe to enter a lower row, so a box that rises or moves within a row
    // passes through platforms. Boxes left of the world or below the map are not caught.
    if (left < 0 || after >= rows || before >= after) return false;
    for (int column = left; column <= right; ++column) {
        if (getTileKind(Vec2(static_cast<float>(column), static_cast<float>(after))) != TileKind::Platform) continue;
        // Leaves the probe 1 px inside the tile: row 9 above gives y 768 - 576 - 17 = 175. On the
        // next step the 2 and 1 px margins make 575 / 64 = row 8 before and at least 576 / 64 =
        // row 9 after, so a resting box lands again and does not sink through.
        box->setPositionY(H - static_cast<float>(after) * th - 1.f - 16.f);
        velocityY = 0.f;
        return true;
    }
    return false;
}

void MapLayer::checkCollision(float dt) {
    checkCoins(dt);
    checkObstacles();
    checkMonsters();
    checkAttack();
    if (m_player && !m_player->getDie()) {
        for (CollisionBox* box : m_props) {
            // A prop already taken waits for the sweep; it is never taken twice.
            if (box->getDie() || !m_player->isCollision(box)) continue;
            auto* prop = static_cast<Prop*>(box);
            prop->onTake(m_player);
            if (prop->GetInfo()) countEvent(kEventPropTaken, taskKeyOf(prop->GetInfo()->code, 13));
            // One prop per step; another one touched at the same time is taken on a later step.
            break;
        }
    }
    // Runs even when the runner is missing or dead, so props left behind are still removed.
    checkDieBox(m_props, true);
}

void MapLayer::checkCoins(float dt) {
    if (!m_player) return;
    const bool magnet = m_player->getAttract();
    // Coins wake 100 px ahead of the runner, or 700 px with the magnet. The queue is ordered by x,
    // so the loop can stop at the first coin beyond the limit.
    const float limit = m_moveDistance + (magnet ? 700.f : 100.f);
    while (!m_waitCoins.empty() && m_waitCoins.begin()->first <= limit) {
        // Taking the whole node out keeps its memory for addWaitCoin(), so queuing a later coin
        // need not allocate.
        auto node = m_waitCoins.extract(m_waitCoins.begin());
        const RefPtr<Coin> coin = std::move(node.mapped());
        m_spareWaitNodes.push_back(std::move(node));
        m_coins.pushBack(coin);
        if (magnet) coin->flyToPlayer();
    }
    float sum = 0.f;
    bool collected = false;
    Vec2 last;
    // The index advances only for a coin that stays; an erase moves the next coin into the same
    // place.
    for (size_t i = 0; i < m_coins.size();) {
        Coin* coin = m_coins.at(i);
        // A coin of this world flies to this world's runner (no look-up of its parent).
        if (coin->getParent() == this) coin->moveToward(dt, m_player);
        else coin->move(dt);
        if (m_player->isCollision(coin)) {
            m_player->addSkillEnergy(coin->getEnergy());
            sum += static_cast<float>(coin->getScore());
            last = Vec2(coin->getPositionX(), coin->getCenterY());
            collected = true;
            if (coin->getInfo()) countEvent(kEventCoin, taskKeyOf(coin->getInfo()->code, 12));
        } else if (coin->getPositionX() >= m_viewX - 50.f) {
            ++i;
            continue;
        }
        Coin::destroy(coin);
        coin->removeFromParentAndCleanup(true);
        m_coins.erase(i);
    }
    // However many coins were taken, the step makes one sound and one sparkle, at the last coin,
    // and the multiplier applies to their sum.
    if (collected && sum > 0.f) {
        if (RunOnceDataManager* tallies = runTallies()) tallies->addCoinScore(sum * m_player->getCoinMultiplier());
        if (PlayScene* scene = getPlayScene()) scene->updateScore();
        Util::playSound("sound/take_coin");
        if (ShowEffectParticle* sparkle = EffectPool::particle("particle/takecoin.plist", 1)) {
            sparkle->setPosition(last);
            addChild(sparkle, m_player->getLocalZOrder() + 1);
        }
    }
}

void MapLayer::checkObstacles() {
    if (!m_player) return;
    for (CollisionBox* box : m_obstacles) {
        auto* obstacle = static_cast<Obstacle*>(box);
        const _obstacle* row = obstacle->getInfo();
        // At most one obstacle wakes, breaks or touches the runner per step, as each of these
        // leaves the loop; the others wait for the next step.
        if (!obstacle->isActive()) {
            // The row's active value is a lead in pixels: an obstacle at 5000 with active 600
            // wakes once the distance reaches 4400.
            if (row && m_moveDistance >= obstacle->getPositionX() - row->active) {
                obstacle->active();
                break;
            }
            continue;
        }
        if (obstacle->getDie() || m_player->getDie() || !row) continue;
        if (m_player->isShield() && m_player->isCollisionShield(obstacle) && !row->friend_) {
            // A steppable obstacle met from above is left to its own contact rule.
            const bool breaks = !row->canstep || (m_player->getCenterY() - obstacle->getCenterY()) <
                                                     (obstacle->getPositionX() - m_player->getPositionX());
            // The shield breaks a steppable obstacle when the runner is less far above it than
            // behind it: 60 above and 80 behind breaks it, 90 above and 80 behind leaves it to
            // collision() below.
            if (breaks) {
                destroyObject(obstacle, m_player->getKillMultiplier(), true, "sound/destory");
                // A shield that is not continuous is used up by this one hit.
                if (!m_player->isContinueSheild()) m_player->removeOnceShield();
                break;
            }
        }
        if (m_player->isCollision(obstacle)) {
            obstacle->collision(m_player);
            break;
        }
    }
    checkDieBox(m_obstacles, true);
}

void MapLayer::checkMonsters() {
    if (!m_player) return;
    for (CollisionBox* box : m_monsters) {
        auto* monster = static_cast<Monster*>(box);
        const _monster* row = monster->getInfo();
        // Unlike obstacles, several monsters can wake in one step, since this branch does not
        // leave the loop.
        if (!monster->isActive()) {
            if (row && m_moveDistance >= monster->getPositionX() - row->active) monster->active();
            continue;
        }
        if (monster->getDie() || m_player->getDie() || !row) continue;
        // An invincible runner takes no harm from monsters, and it destroys them only when it also
        // carries a shield. Without invincibility the shield is not looked at here.
        if (m_player->getInvincible()) {
            if (m_player->isShield() && m_player->isCollisionShield(monster)) {
                destroyObject(monster, m_player->getKillMultiplier(), true, "sound/destory");
                if (!m_player->isContinueSheild()) m_player->removeOnceShield();
                break;
            }
            continue;
        }
        if (m_player->isCollision(monster)) {
            m_player->hurt(row->hurt);
            ShowEffectSpine::showHit(m_player, monster);
            break;
        }
    }
    checkDieBox(m_monsters, true);
}

void MapLayer::dropAward(const _enemy* row) {
    if (!row || !m_enemy) return;
    // Counts the props really dropped, so blank draws leave no gap in the spread of their speeds.
    int k = 0;
    for (const std::vector<int>& group : row->award) {
        // Empty groups are dropped at load; one that slips through drops nothing.
        if (group.empty()) continue;
        // Each group is one draw with equal chances for its entries; an entry of 0 is a blank that
        // drops nothing.
        const int code = group[static_cast<size_t>(lrand48()) % group.size()];
        if (code == 0) continue;
        Prop* prop = Prop::create(code);
        if (!prop) continue;
        // Centres the prop on the rival's height: a rival at y 200 that is 180 high and a prop 60
        // high give y 260.
        prop->setPosition(
            Vec2(m_enemy->getPositionX(), m_enemy->getPositionY() + (m_enemy->getHeight() - prop->getHeight()) / 2.f));
        addChild(prop, kObjectZ);
        m_props.pushBack(prop);
        // Each further prop is thrown 100 faster in both arguments so they do not fly as one: with
        // a rival speed of 600 the first gets 1100 and 800, the second 1200 and 900.
        prop->dropOut(m_enemy->getSpeed() + 500.f + 100.f * static_cast<float>(k),
                      800.f + 100.f * static_cast<float>(k));
        ++k;
    }
}

void MapLayer::checkAttack() {
    const float rightLimit = m_viewX + kScreenWidth + 200.f;
    for (CollisionBox* box : m_attacks) {
        auto* shot = static_cast<AttackUnit*>(box);
        // checkDieBox() removes what is dead or far to the left, so a shot leaving on the right
        // has to be marked dead here.
        if (shot->getPositionX() + shot->getWidth() > rightLimit) {
            shot->setDie(true);
            continue;
        }
        CollisionBox* target = shot->getTarget();
        // A shot can hit nothing but its own target. If that target dies first, the shot flies on
        // until it passes the right limit.
        if (!target || target->getDie() || !shot->isCollision(target)) continue;
        shot->setDie(true);
        if (shot->getType() == AttackUnitTypeObstacle || shot->getType() == AttackUnitTypeMonster) {
            destroyObject(target, m_player ? m_player->getKillMultiplier() : 1.f, true, "sound/icegongji");
        } else if (shot->getType() == AttackUnitTypeRival && m_enemy && target == m_enemy) {
            // An invincible rival still takes the shot.
            if (!m_enemy->getDie() && !m_enemy->getInvincible()) {
                m_enemy->hurt(10);
                ShowEffectSpine::showHit(m_enemy, shot);
                // Reached once per rival, because a dead one is not hurt again; the score and the
                // award are therefore given a single time.
                if (m_enemy->getDie()) {
                    const _enemy* row = m_enemy->getEnemyInfo();
                    if (row && m_player)
                        if (RunOnceDataManager* tallies = runTallies())
                            tallies->addEnemyScore(static_cast<float>(row->score) * m_player->getKillMultiplier());
                    // The beaten rival stays for 5 seconds. If a stage switch has removed it by
                    // then, removeEnemy() finds nothing and does nothing.
                    runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([this] { removeEnemy(); })));
                    dropAward(row);
                }
            }
        }
        break;
    }
    checkDieBox(m_attacks, true);
}

void MapLayer::checkDieBox(RefVector<CollisionBox>& list, bool onlyOne) {
    // Boxes may trail one screen behind the view before they are dropped.
    const float limit = m_viewX - kScreenWidth;
    for (size_t i = 0; i < list.size();) {
        CollisionBox* box = list.at(i);
        if (box->getDie() || box->getPositionX() - box->getWidth() < limit) {
            box->removeFromParentAndCleanup(true);
            // Placed between leaving the parent and the erase on purpose: keepSpareObstacle()
            // accepts only a box whose single holder is the list.
            if (&list == &m_obstacles) keepSpareObstacle(box);
            list.erase(i);
            // With onlyOne, further dead boxes stay in the list for later steps, so loops over
            // these lists have to test getDie().
            if (onlyOne) return;
            continue;
        }
        ++i;
    }
}

void MapLayer::killAllObstacleMonster() {
    // Scored with the plain multiplier, without skill energy or sound. Monsters count once active,
    // wherever they are; obstacles count up to the right edge of the screen whether active or not,
    // and friendly ones are spared.
    const float plain = m_player ? m_player->getPlainMultiplier() : 1.f;
    // Objects already destroyed wait for the sweep; they are not scored again.
    for (CollisionBox* box : m_monsters) {
        auto* monster = static_cast<Monster*>(box);
        if (!monster->isActive() || monster->getDie() || !monster->getInfo()) continue;
        destroyObject(monster, plain, false, nullptr);
    }
    for (CollisionBox* box : m_obstacles) {
        auto* obstacle = static_cast<Obstacle*>(box);
        const _obstacle* row = obstacle->getInfo();
        if (obstacle->getDie() || !row || row->friend_ || obstacle->getPositionX() >= m_viewX + kScreenWidth) continue;
        destroyObject(obstacle, plain, false, nullptr);
    }
}

Obstacle* MapLayer::getCanAttackObstacle(const Rect& area) {
    for (CollisionBox* box : m_obstacles) {
        auto* obstacle = static_cast<Obstacle*>(box);
        // Skipping objects that are already a target spreads shots over several. The first match
        // in spawn order is returned, which need not be the nearest.
        if (obstacle->getDie() || obstacle->isTarget()) continue;
        if (obstacle->getInfo() && obstacle->getInfo()->friend_) continue;
        if (obstacle->isCollision(area)) return obstacle;
    }
    return nullptr;
}

Monster* MapLayer::getCanAttackMonster(const Rect& area) {
    // Same choice as for obstacles, except that monsters have no friendly kind to spare.
    for (CollisionBox* box : m_monsters) {
        auto* monster = static_cast<Monster*>(box);
        if (monster->getDie() || monster->isTarget()) continue;
        if (monster->isCollision(area)) return monster;
    }
    return nullptr;
}

void MapLayer::addAttack(AttackUnit* shot, bool big) {
    if (!shot) return;
    addChild(shot, kObjectZ);
    m_attacks.pushBack(shot);
    if (big && !m_incentive) {
        if (ShowEffectParticle* trail = ShowEffectParticle::create("particle/bigice.plist", 0)) {
            trail->setPosition(shot->getCenter());
            shot->setEffect(trail);
            // The trail is a child of the world and not of the shot, one z step below the shot so
            // it is drawn behind it.
            addChild(trail, kObjectZ - 1);
        }
    }
    // The rival is told about ordinary shots but not about big ones.
    if (m_enemy && !big) m_enemy->haveAttack(shot);
}

// --- stage switches ------------------------------------------------------------------

float MapLayer::stageSpeed() const {
    if (!m_globalInfo) return 0.f;
    const auto& factors = m_globalInfo->levelspeed;
    if (factors.empty()) return m_globalInfo->runspeed;
    const int k = static_cast<int>(factors.size());
    // Stage s uses factor s - 1, and the last factor holds from then on: with 3 factors, stages 1
    // and 2 use indices 0 and 1, and stage 3 and later use 2.
    const int i = m_stage < k ? m_stage - 1 : k - 1;
    return m_globalInfo->runspeed * factors[static_cast<size_t>(std::max(0, i))];
}

void MapLayer::prepareEnterIncentive() {
    if (m_player) m_player->dash(3.f, 1.f, false);
    runAction(keptAction(m_toIncentive, [this] { return makeSwitchDelay(true); }));
    if (PlayScene* scene = getPlayScene())
        if (StatusLayer* hud = scene->getStatusLayer()) hud->hideIncentiveProgress();
    // Stops move() from updating the bar and makes getIncentiveDistance() answer -1.
    m_incentiveBar = false;
    m_incentiveStart = m_incentiveEnd = 0.f;
}

void MapLayer::prepareEnterNormal() {
    if (m_player) m_player->dash(3.f, 1.f, true);
    runAction(keptAction(m_toNormal, [this] { return makeSwitchDelay(false); }));
}

Action* MapLayer::makeSwitchDelay(bool toIncentive) {
    // The world is replaced about 1.5 seconds after the switch is scheduled: 1 second here, then
    // half a second of fade in switchMap().
    if (toIncentive) return Sequence::create(DelayTime::create(1.f), CallFunc::create([this] { enterIncentive(); }));
    return Sequence::create(DelayTime::create(1.f), CallFunc::create([this] { enterNormal(); }));
}

// Fades a black cover in for half a second, runs the callback while the screen is fully black,
// then fades out and removes the cover, so the world is rebuilt unseen. The cover and its steps
// are kept for reuse; a switch that overlaps another gets its own.
void MapLayer::switchMap(std::function<void()> callback) {
    // Added to the parent so that the cover stands still while this layer scrolls.
    Node* host = getParent() ? getParent() : this;
    // A black layer, or the callback at once if none can be made.
    auto makeLayer = [&callback]() -> LayerColor* {
        LayerColor* black = LayerColor::create(Color4B(0, 0, 0, 0), kScreenWidth, 720.f);
        if (!black && callback) callback();
        return black;
    };
    // The kept switch is free once its steps were let go (finished, or stopped before they called back).
    const bool keptIsFree = m_switchLayer && !m_switchLayer->getParent() && isLetGo(m_switchSteps.get());
    if (m_switchLayer && !keptIsFree) {
        // Over a switch still going: a black layer of its own.
        LayerColor* black = makeLayer();
        if (!black) return;
        black->setPosition(Vec2(0.f, 0.f));
        host->addChild(black, kSwitchLayerZ);
        black->runAction(Sequence::create(FadeTo::create(0.5f, 255), CallFunc::create(std::move(callback)),
                                          FadeTo::create(0.5f, 0), RemoveSelf::create()));
        return;
    }
    if (!m_switchLayer) {
        m_switchLayer = makeLayer();
        // makeLayer() has already run the callback in this case, so the switch has happened
        // without a fade.
        if (!m_switchLayer) return;
        // The kept steps read m_switchCallback when they fire instead of capturing one callback,
        // which lets the same sequence serve every switch.
        m_switchSteps = Sequence::create(FadeTo::create(0.5f, 255), CallFunc::create([this] {
                                             // Taken out of the member before it runs, so a switch
                                             // started from inside the callback can store its own
                                             // without destroying the one being run.
                                             std::function<void()> run = std::move(m_switchCallback);
                                             m_switchCallback = nullptr;
                                             if (run) run();
                                         }),
                                         FadeTo::create(0.5f, 0), RemoveSelf::create());
    }
    m_switchLayer->setPosition(Vec2(0.f, 0.f));
    // Steps stopped halfway leave the cover partly dark, so each use starts from clear.
    m_switchLayer->setOpacity(0);
    m_switchCallback = std::move(callback);
    host->addChild(m_switchLayer.get(), kSwitchLayerZ);
    m_switchLayer->runAction(m_switchSteps.get());
}

void MapLayer::enterIncentive() {
    switchMap([this] {
        // Set before startLevel(), because chaining the level's segments reads this flag to choose
        // the end-of-chain branch.
        m_incentive = true;
        const int code = guideStep() <= 1 ? 1102 : levelCodeFor(0);
        // m_levelInfo survives the clearing, so resolveLevel() can still fall back to the level
        // just played.
        clearMap();
        startLevel(resolveLevel(code));
        countEvent(kEventIncentive, -1);
        if (PlayScene* scene = getPlayScene()) scene->initBack(m_levelInfo ? m_levelInfo->code : code);
        // 0 means the last rival was beaten or there was none, so a new one is chosen. Otherwise
        // m_enemyCode is kept and the same rival returns with the life it had left.
        if (m_enemyLife == 0) {
            if (guideStep() <= 1) {
                m_enemyCode = 1000;
            } else if (m_globalInfo) {
                m_enemyCode = m_globalInfo->getEnemyCode(m_enemyIndex);
                const int count = static_cast<int>(m_globalInfo->enemys.size());
                // Moves on for the next choice and stays at the last entry: with 3 rivals the
                // index goes 0, 1, 2, 2.
                m_enemyIndex = std::min(m_enemyIndex + 1, std::max(0, count - 1));
            }
        }
        const float speed = m_player ? m_player->getSpeed() : 0.f;
        Enemy* rival = Enemy::create(m_enemyCode, 0, speed + 400.f, Vec2(m_moveDistance, 200.f));
        if (rival) {
            if (m_enemyLife > 0) rival->setLife(m_enemyLife);
            setEnemy(rival);
        } else {
            log("MapLayer: rival %d cannot be made; the bonus stage runs without one", m_enemyCode);
        }
        if (m_player) m_player->clearAttackSlot();
    });
}

void MapLayer::enterNormal() {
    switchMap([this] {
        // Raised first, since stageSpeed() and the level code below both depend on the new stage.
        ++m_stage;
        m_incentive = false;
        // Must be read before removeEnemy() lets the rival go; enterIncentive() uses it to decide
        // whether this rival comes back.
        m_enemyLife = m_enemy ? m_enemy->getLife() : 0;
        removeEnemy();
        if (m_player) m_player->setSpeed(stageSpeed());
        const int k = m_globalInfo ? static_cast<int>(m_globalInfo->levelspeed.size()) : 0;
        if (m_stage < k)
            if (PlayScene* scene = getPlayScene())
                if (StatusLayer* hud = scene->getStatusLayer()) hud->showUpSpeed();
        const int code = levelCodeFor(m_stage);
        clearMap();
        startLevel(resolveLevel(code));
        // Uses the code of the level really started, which differs from the asked one when
        // resolveLevel() had to substitute.
        if (PlayScene* scene = getPlayScene()) scene->initBack(m_levelInfo ? m_levelInfo->code : code);
    });
}

// --- relay -------------------------------------------------------------------------

void MapLayer::relayPlayer(int role, int roleLevel, int skill, int skillLevel) {
    // Done while the old runner is still in place, so its multiplier is the one that scores. This
    // and the ending of the shots happen even if the new runner cannot be made.
    killAllObstacleMonster();
    for (CollisionBox* shot : m_attacks) shot->setDie(true);
    // Made before the old runner is removed, so a failure leaves the run with a runner.
    Player* runner = Player::create(role, roleLevel, skill, skillLevel);
    if (!runner) {
        log("MapLayer: relay runner of role %d cannot be made; the old runner stays", role);
        return;
    }
    if (m_player) m_player->removeFromParentAndCleanup(true);
    m_player = runner;
    // Enters at the distance already run, high up, so the world does not jump and the new runner
    // comes down into it.
    m_player->setPosition(Vec2(m_moveDistance, 720.f));
    m_player->setUser(true);
    addChild(m_player, kRunnerZ);
    if (const GlobalConfigManager* global = DataManager::getInstance()->getGlobalConfigManager())
        if (global->getGlobalInfo()) m_globalInfo = global->getGlobalInfo();
    const float speed = stageSpeed();
    m_player->setSpeed(speed);
    m_player->setSpeedX(speed);
    m_player->setInvincible(5.f);
    m_player->setContinueSheild(5.f);
    // Shows the floor tiles on screen, which makes them carry, so the runner has ground below
    // while coming down.
    showFloor(2.f);
}

int MapLayer::getIncentiveDistance() const {
    // -1 stands for no bar on show. The rest is the way to the bar's end in whole units of 32 px:
    // end 3840 and distance 3200 give 20. The value falls to 0 and below once the runner is past
    // the end.
    if (!m_incentiveBar) return -1;
    return static_cast<int>(m_incentiveEnd - m_moveDistance) / 32;
}

int MapLayer::getRelayDistance() const {
    float best = -1.f;
    const float front = m_player ? m_player->getPositionX() + m_player->getWidth() / 2.f : m_moveDistance;
    for (CollisionBox* box : m_props) {
        auto* prop = static_cast<Prop*>(box);
        if (!prop->GetInfo() || prop->GetInfo()->type != PROP_PARTNER) continue;
        // Measured from the runner's front edge to the prop's near edge, so it turns negative once
        // the runner reaches the prop.
        const float d = (prop->getPositionX() - prop->getWidth() / 2.f) - front;
        // A negative best is either the start value or a prop already reached, and whichever
        // partner prop comes next replaces it.
        if (best < 0.f) best = d;
        else if (d > 0.f && d < best) best = d;
    }
    return static_cast<int>(best) / 32;
}

// --- rival ----------------------------------------------------------------------------

void MapLayer::setEnemy(Enemy* enemy) {
    // Setting the same rival again changes nothing, so it is not taken out of the layer and put
    // back. Null removes the present rival.
    if (enemy == m_enemy.get()) return;
    const RefPtr<Enemy> next(enemy);  // held while the old rival leaves
    if (m_enemy) m_enemy->removeFromParentAndCleanup(true);
    m_enemy = next;
    if (m_enemy) addChild(m_enemy, kRunnerZ);
}

void MapLayer::removeEnemy() {
    // Can be called when the rival has already gone, as the delayed removal in checkAttack() may
    // do. m_enemyLife is not touched.
    if (!m_enemy) return;
    m_enemy->removeFromParentAndCleanup(true);
    m_enemy.reset();
}
