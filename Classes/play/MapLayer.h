// The world layer of a run: two chained map segments (the one the camera's
// left edge is in and the one joined to its right end), the runner and the
// bonus-stage rival, the world objects (coins, obstacles, monsters, props,
// ice shots), the camera, and the per-frame world step.
//
// World coordinates: pixels, y up, x 0 where the runner starts a run. The
// layer is drawn shifted left by the camera's left edge (viewX).
//
// Child z-orders: segments 0, coins 10, obstacles / monsters / props / shots
// 20, runner and rival 30; the dash particles 0 and 40.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/platform/Value.h"

namespace engine {
class TMXTiledMap;
class TMXLayer;
class TMXObjectGroup;
class Node;
}  // namespace engine

class CollisionBox;
class Player;
class Enemy;
class Coin;
class Obstacle;
class Monster;
class AttackUnit;
struct _level;
struct _global;
struct _enemy;

// What the world's step asks of a tile: its ground kind.
enum class TileKind : uint8_t {
    None,      // no tile, or no "type" on it
    Platform,  // "platform", or a shown "floor" tile
    Floor,     // a hidden "floor" tile
    Other,     // any other "type" text
};

class MapLayer : public engine::PaintsNothing<engine::Layer> {
public:
    // The world of a level with the profile's runner; null when init fails.
    static MapLayer* create(int levelCode);
    ~MapLayer() override;
    using engine::Layer::init;  // not hidden by the overload below
    virtual bool init(int levelCode);

    // One step of filling the game context's map cache (the loading scene's map
    // module calls it once per frame until it returns true).
    static bool initMapCache(float& progress);

    // --- level chain ----------------------------------------------------------
    // Places the level's start segment and chains its first next segment. A
    // missing row leaves the world as it is (one log line).
    void startLevel(_level* level);
    // Name of the next segment to chain; may show the bonus-stage bar or start
    // a stage switch.
    std::string selectNextMap();
    // Queues the objects of a newly chained segment.
    void initMap(engine::TMXTiledMap* map);
    // Removes every world object and both segments (runner and rival stay).
    void clearMap();
    void clearBox(engine::RefVector<CollisionBox>& list);
    // A swept obstacle kept to be made again (see Obstacle::restart), and the
    // next obstacle of a code: a kept one restarted, else a new one.
    void keepSpareObstacle(CollisionBox* box);
    Obstacle* takeSpareObstacle(int code, const engine::Vec2& position, const engine::Size& size);

    // --- ground queries -------------------------------------------------------
    // Ground type of the world tile (column from world x 0, row from the top of
    // the segment): "platform", "floor" (hidden floor), or "" for no ground. A
    // shown "floor" tile answers "platform".
    std::string getTileType(const engine::Vec2& tile);
    // The same as a kind, without text: what the step's ground tests use.
    TileKind getTileKind(const engine::Vec2& tile);
    // The first row in [fromRow, toRow) of world column `column` whose kind is
    // Platform, or -1: the same answer as asking getTileKind row by row, with
    // the segment and its ground found once for the column.
    int firstPlatformRow(int column, int fromRow, int toRow);
    // The segment under the box: curMap while the box's x is left of curMap's
    // right end, else nextMap.
    engine::TMXTiledMap* getStandMap(CollisionBox* box);

    // --- world step -----------------------------------------------------------
    void move(float dt);
    void initMapObject();
    void moveView();
    void checkFloor();
    void showFloor(float seconds);
    void showSnow(float seconds);
    void stopSnow();
    void showDash(float seconds);

    // --- collisions (filled in by the collision pass) ---------------------------
    void checkCollision(float dt);
    void checkCoins(float dt);
    void checkObstacles();
    void checkMonsters();
    void checkAttack();
    // Removes dead members and members more than a screen left of the camera;
    // with onlyOne the walk ends after the first removal.
    void checkDieBox(engine::RefVector<CollisionBox>& list, bool onlyOne);
    void killAllObstacleMonster();
    // Destroys an obstacle or a monster and scores it: dead mark, its row's
    // score x multiplier to the kill part, event 33, the floating score and
    // the burst; the row's energy to the runner when asked, and `sound` when
    // given. Returns the score added.
    float destroyObject(CollisionBox* object, float multiplier, bool withEnergy, const char* sound);
    // One frame of the fall of a running monster or a dropped prop under the
    // run's gravity: the box moves by its velocities (velocityY gains gravity,
    // floored at downminspeed); when its probe (16 px above its bottom) came
    // down into a new row and a "platform" tile lies under it there, it is set
    // on that row and velocityY becomes 0. True when it landed.
    bool fallOnPlatforms(CollisionBox* box, float velocityX, float& velocityY, float dt);
    Obstacle* getCanAttackObstacle(const engine::Rect& area);
    Monster* getCanAttackMonster(const engine::Rect& area);
    void addAttack(AttackUnit* shot, bool big);

    // --- stage switches -------------------------------------------------------
    void prepareEnterIncentive();
    void prepareEnterNormal();
    void enterIncentive();
    void enterNormal();
    // Black layer over the world: fade in 0.5 s, the callback, fade out 0.5 s.
    void switchMap(std::function<void()> callback);

    // --- relay ----------------------------------------------------------------
    void relayPlayer(int role, int roleLevel, int skill, int skillLevel);
    // Metres (÷ 32) left to the end of the bonus-stage bar; −1 without the bar.
    int getIncentiveDistance() const;
    // Metres (÷ 32) to the nearest partner prop ahead; 0 or less: none ahead.
    int getRelayDistance() const;

    // --- rival ----------------------------------------------------------------
    void setEnemy(Enemy* enemy);
    void removeEnemy();

    // --- accessors --------------------------------------------------------------
    Player* getPlayer() const { return m_player; }
    Enemy* getEnemy() const { return m_enemy; }
    float getMoveDistance() const { return m_moveDistance; }
    float getViewX() const { return m_viewX; }
    bool isIncentive() const { return m_incentive; }
    engine::TMXTiledMap* getCurMap() const { return m_curMap; }
    engine::TMXTiledMap* getNextMap() const { return m_nextMap; }
    const std::string& getCurMapName() const { return m_curMapName; }
    const std::string& getNextMapName() const { return m_nextMapName; }
    _level* getLevelInfo() const { return m_levelInfo; }
    int getMapIndex() const { return m_mapIndex; }
    int getStage() const { return m_stage; }
    int getEnemyLife() const { return m_enemyLife; }
    int getEnemyCode() const { return m_enemyCode; }
    int getEnemyIndex() const { return m_enemyIndex; }
    int getNextDistanceMark() const { return m_nextDistanceMark; }
    float getFloorTime() const { return m_floorTime; }
    float getSnowTime() const { return m_snowTime; }
    float getDashTime() const { return m_dashTime; }
    bool hasIncentiveBar() const { return m_incentiveBar; }
    float getIncentiveStart() const { return m_incentiveStart; }
    float getIncentiveEnd() const { return m_incentiveEnd; }
    bool hasMapObject() const { return m_hasMapObject; }
    int getMapOffsetX() const { return m_mapOffsetX; }
    // Queued objects not spawned yet.
    size_t getQueuedObjectCount() const;
    engine::Node* getSnowEffect() const { return m_snowEffect; }
    engine::Node* getQiliuEffect() const { return m_qiliuEffect; }
    engine::Node* getDashEffect1() const { return m_dashEffect1; }
    engine::Node* getDashEffect2() const { return m_dashEffect2; }

    const engine::RefVector<Coin>& getCoins() const { return m_coins; }
    const std::multimap<float, engine::RefPtr<Coin>>& getWaitCoins() const { return m_waitCoins; }
    // Obstacles, monsters, props on the ground and ice shots, each a child of
    // the layer and retained by its list.
    const engine::RefVector<CollisionBox>& getObstacles() const { return m_obstacles; }
    const engine::RefVector<CollisionBox>& getMonsters() const { return m_monsters; }
    const engine::RefVector<CollisionBox>& getProps() const { return m_props; }
    const engine::RefVector<CollisionBox>& getAttacks() const { return m_attacks; }

    // The last floor column (see checkFloor): the game context's, 0 when it
    // starts and never reset while it lives, not by a new level, not by a new
    // run. 0 outside a game context (and setting it does nothing there).
    struct FloorColumn {
        int last = 0;
    };
    static int getLastFloorColumn();
    static void setLastFloorColumn(int column);

protected:
    MapLayer() = default;

private:
    // The row of a level code; a missing row falls back to the current level,
    // then to the table's first level (one log line).
    _level* resolveLevel(int code) const;
    // A new node of the named segment; an unreadable segment is replaced by a
    // copy of the current one, or by a plain flat segment when there is none.
    engine::TMXTiledMap* buildSegment(const std::string& name);
    // Builds, places and queues the next segment behind curMap.
    void chainNextMap();
    // The one-second delay before a stage switch, then the switch.
    engine::Action* makeSwitchDelay(bool toIncentive);
    // Turns one queued description into world objects; true for a single coin.
    bool spawnObject(const engine::ValueMap& object);
    void addWaitCoin(Coin* coin);
    // A defeated rival's award: one pick per award group, thrown ahead.
    void dropAward(const _enemy* row);
    void releaseSegments();
    // Takes a segment off the world and gives its node back to the map cache.
    void retireSegment(engine::RefPtr<engine::TMXTiledMap>& map);
    void dropObjectQueue();
    // Runner speed of the current normal stage.
    float stageSpeed() const;
    // The segment and local column of a world column, as the floor code picks them.
    engine::TMXTiledMap* floorSegmentForColumn(int column, int& localColumn) const;
    // Shows or hides every "floor" tile of a local column.
    void setFloorColumn(engine::TMXTiledMap* map, int localColumn, bool shown);
    class PlayScene* getPlayScene() const;
    // The segment holding a world tile and the tile's cell in it; false off every segment.
    bool locateTile(const engine::Vec2& tile, engine::TMXTiledMap*& map, engine::Vec2& cell) const;
    // The segment holding a world column, the column in it and the segment's
    // rows; false off every segment.
    bool locateColumn(int column, engine::TMXTiledMap*& map, int& local, int& rows) const;

    // The ground layers of the last segments asked about, and their tile kinds
    // by gid (learnt on first sight). Each holds its segment, so the layer
    // pointer cannot outlive it.
    struct GroundCache {
        engine::RefPtr<engine::TMXTiledMap> map;
        engine::TMXLayer* ground = nullptr;
        std::vector<uint8_t> kindOfGid;  // a TileKind, or kUnknownKind
    };
    static constexpr uint8_t kUnknownKind = 0xFF;
    GroundCache& groundOf(engine::TMXTiledMap* map);
    TileKind kindOfGid(GroundCache& cache, uint32_t gid);
    // The kind of a cell of a cached ground layer (a shown "floor" reads Platform).
    TileKind kindOfCell(GroundCache& cache, const engine::Vec2& cell);
    GroundCache m_grounds[2];
    size_t m_lastGroundSlot = 0;  // the slot asked last; a new segment takes the other

    int m_mapIndex = 0;
    engine::RefPtr<engine::TMXTiledMap> m_curMap;
    engine::RefPtr<engine::TMXTiledMap> m_nextMap;
    std::string m_curMapName;
    std::string m_nextMapName;
    _level* m_levelInfo = nullptr;
    _global* m_globalInfo = nullptr;
    int m_mapOffsetX = 0;
    bool m_hasMapObject = false;
    // The queued descriptions by "x" (file order among equal ones): borrowed
    // from the segment's object group, which is held while they are queued,
    // so chaining a segment copies no description; the list keeps its room.
    std::vector<std::pair<float, const engine::ValueMap*>> m_mapObjects;
    size_t m_mapObjectNext = 0;
    engine::RefPtr<engine::TMXObjectGroup> m_mapObjectGroup;
    int m_stage = 1;
    int m_enemyLife = 0;
    int m_enemyCode = 0;
    int m_enemyIndex = 0;
    int m_nextDistanceMark = 500;
    float m_moveDistance = 0.f;
    float m_viewX = 0.f;
    engine::RefPtr<Player> m_player;
    engine::RefPtr<Enemy> m_enemy;
    bool m_incentive = false;
    float m_floorTime = 0.f;
    float m_snowTime = 0.f;
    float m_dashTime = 0.f;
    engine::RefPtr<engine::Node> m_snowEffect;
    engine::RefPtr<engine::Node> m_dashEffect1;
    engine::RefPtr<engine::Node> m_dashEffect2;
    engine::RefPtr<engine::Node> m_qiliuEffect;
    // The stage switches' actions and black layer, run again at every switch.
    engine::RefPtr<engine::Action> m_toIncentive;
    engine::RefPtr<engine::Action> m_toNormal;
    engine::RefPtr<engine::Node> m_switchLayer;
    engine::RefPtr<engine::Action> m_switchSteps;
    std::function<void()> m_switchCallback;
    bool m_incentiveBar = false;
    float m_incentiveStart = 0.f;
    float m_incentiveEnd = 0.f;
    engine::RefVector<Coin> m_coins;
    std::multimap<float, engine::RefPtr<Coin>> m_waitCoins;
    // Nodes of coins that left the queue, reused by the next queued coins.
    std::vector<std::multimap<float, engine::RefPtr<Coin>>::node_type> m_spareWaitNodes;
    engine::RefVector<CollisionBox> m_obstacles;
    std::vector<engine::RefPtr<Obstacle>> m_spareObstacles;
    engine::RefVector<CollisionBox> m_monsters;
    engine::RefVector<CollisionBox> m_props;
    engine::RefVector<CollisionBox> m_attacks;
};
