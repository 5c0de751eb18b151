/*
 * Builds the JSON for `dump run` from the live PlayScene. `dump` finds the scene, lets `addWorld`
 * write the map layer's values straight into the top-level object, then attaches the HUD and the
 * tallies as nested objects. `addWorld` in turn calls `objectList`, `shots`, `runner` and `rival`.
 * A part that does not exist shows up as null, zero or an absent key, depending on the field, and
 * numbers passed through `num` are rounded to three decimals.
 */
#include "RunInspector.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "NodeInspector.h"
#include "data/CoinConfigManager.h"
#include "data/DataManager.h"
#include "data/LevelConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RunOnceDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/media/TMXTiledMap.h"
#include "play/AttackUnit.h"
#include "play/Coin.h"
#include "play/CollisionBox.h"
#include "play/Enemy.h"
#include "play/EnergyBar.h"
#include "play/IncentiveBar.h"
#include "play/LifeBar.h"
#include "play/MapLayer.h"
#include "play/Monster.h"
#include "play/Obstacle.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "play/Prop.h"
#include "play/StatusLayer.h"

using nlohmann::json;

namespace {

double num(float value) { return NodeInspector::number(value); }

// Lists what is on the map in a fixed order of kinds: waiting coins, coins, obstacles, monsters,
// props, attacks. Things that are still queued are not in it.
json objectList(const MapLayer& world) {
    json list = json::array();
    // Appends one object to `list`. A dead box reports "dead" whatever state the caller passed, so
    // the states below apply to living ones only.
    auto entry = [&](const char* kind, const CollisionBox* box, int code, const std::string& state) {
        list.push_back({{"kind", kind},
                        {"code", code},
                        {"x", num(box->getPositionX())},
                        {"y", num(box->getPositionY())},
                        {"state", box->getDie() ? std::string("dead") : state}});
    };
    // A coin without info gets code 0; obstacles, monsters and props follow the same rule.
    for (const auto& [x, coin] : world.getWaitCoins())
        entry("coin", coin, coin->getInfo() ? coin->getInfo()->code : 0, "waiting");
    for (const Coin* coin : world.getCoins())
        entry("coin", coin, coin->getInfo() ? coin->getInfo()->code : 0, coin->isFlying() ? "flying" : "near");
    for (const CollisionBox* box : world.getObstacles()) {
        // The list holds CollisionBox pointers and static_cast checks nothing at run time, so this
        // relies on getObstacles holding Obstacle objects alone. The casts for monsters, props and
        // attacks depend on their lists in the same way.
        const auto* obstacle = static_cast<const Obstacle*>(box);
        entry("obstacle", box, obstacle->getInfo() ? obstacle->getInfo()->code : 0,
              obstacle->isActive() ? "awake" : "asleep");
    }
    static const char* const kMonsterStates[] = {"asleep", "appearing", "following", "attacking"};
    for (const CollisionBox* box : world.getMonsters()) {
        const auto* monster = static_cast<const Monster*>(box);
        // Keeps the index inside the four names: a state of 7 becomes 3 and prints "attacking",
        // and -1 becomes 0 and prints "asleep". A new monster state needs both a name in the table
        // and a higher limit here.
        const int state = std::clamp(monster->getState(), 0, 3);
        entry("monster", box, monster->getInfo() ? monster->getInfo()->code : 0, kMonsterStates[state]);
    }
    for (const CollisionBox* box : world.getProps()) {
        const auto* prop = static_cast<const Prop*>(box);
        entry("prop", box, prop->GetInfo() ? prop->GetInfo()->code : 0, prop->getFalling() ? "falling" : "lying");
    }
    // An attack has no info record here, so its type takes the place of the code.
    for (const CollisionBox* box : world.getAttacks())
        entry("attack", box, static_cast<const AttackUnit*>(box)->getType(), "flying");
    return list;
}

// Covers the same attacks as `objectList`, in the same order, with their flight data. "target"
// says only whether there is one, and dead shots stay in the list with "dead" set to true.
json shots(const MapLayer& world) {
    json list = json::array();
    for (const CollisionBox* box : world.getAttacks()) {
        const auto* shot = static_cast<const AttackUnit*>(box);
        list.push_back({{"type", shot->getType()},
                        {"homing", shot->isHoming()},
                        {"x", num(shot->getPositionX())},
                        {"y", num(shot->getPositionY())},
                        {"angle", num(shot->getAngle())},
                        {"speed", num(shot->getSpeed())},
                        {"target", shot->getTarget() != nullptr},
                        {"dead", shot->getDie()}});
    }
    return list;
}

json runner(const Player* player) {
    // nullptr converts to a JSON null, so "runner" is present in the dump even without a player.
    if (!player) return nullptr;
    const _role* role = player->getRoleInfo();
    // With no role the allowance is 0. With 2 jumps allowed and 1 used, "jumpsLeft" is 1; max
    // keeps it at 0 when more were used than allowed, and does the same for the timers below once
    // they run under zero.
    const int jumps = role ? role->Jump : 0;
    return {{"x", num(player->getPositionX())},
            {"y", num(player->getPositionY())},
            {"state", player->getState()},
            {"jumpsLeft", std::max(0, jumps - player->getJumpTimes())},
            {"life", player->getLife()},
            {"energy", num(player->getSkillEnergy())},
            {"speed", num(player->getSpeed())},
            {"invincible", num(std::max(0.f, player->getInvincibleTime()))},
            {"onceShield", player->isOnceShield()},
            {"continueShield", player->isContinueSheild()},
            {"dash", num(std::max(0.f, player->getDashTime()))},
            {"magnet", num(std::max(0.f, player->getAttractTime()))},
            {"attack", player->isNormalAttack()},
            {"skillUsing", player->isSkillUsing()},
            {"attackSlot", player->getAttackSlot()},
            {"skillSlot", player->getSkillSlot()}};
}

json rival(const Enemy* enemy) {
    if (!enemy) return nullptr;
    // The nested braces under "dodges" are pairs too, so they become an object of their own with
    // the three counts.
    return {{"x", num(enemy->getPositionX())},
            {"y", num(enemy->getPositionY())},
            {"state", enemy->getState()},
            {"life", enemy->getLife()},
            {"inPlace", enemy->isInPlace()},
            {"dodges",
             {{"pending", enemy->getPendingDodges()},
              {"rolls", enemy->getRollDodges()},
              {"jumps", enemy->getJumpDodges()}}}};
}

// Writes into the caller's object and leaves the keys already there alone, apart from those it
// sets itself.
void addWorld(const MapLayer& world, json& out) {
    out["moveDistance"] = num(world.getMoveDistance());
    out["viewX"] = num(world.getViewX());
    out["stage"] = world.getStage();
    out["incentive"] = world.isIncentive();
    // 0 stands for no level info, so it cannot be told apart from a level whose code is 0.
    out["level"] = world.getLevelInfo() ? world.getLevelInfo()->code : 0;
    out["mapIndex"] = world.getMapIndex();
    out["curMap"] = world.getCurMapName();
    out["nextMap"] = world.getNextMapName();
    // 0.0 is also the value when there is no segment, so it does not prove that a segment stands
    // at x = 0.
    out["curMapX"] = world.getCurMap() ? num(world.getCurMap()->getPositionX()) : 0.0;
    out["nextMapX"] = world.getNextMap() ? num(world.getNextMap()->getPositionX()) : 0.0;
    out["incentiveBar"] = world.hasIncentiveBar();
    out["floorTime"] = num(world.getFloorTime());
    out["nextDistanceMark"] = world.getNextDistanceMark();
    // The first six counts add up to the length of "objectList": 3 waiting coins and 2 monsters
    // give 5 entries. "queued" is extra and has no entries there.
    out["objects"] = {{"waitCoins", world.getWaitCoins().size()}, {"coins", world.getCoins().size()},
                      {"obstacles", world.getObstacles().size()}, {"monsters", world.getMonsters().size()},
                      {"props", world.getProps().size()},         {"attacks", world.getAttacks().size()},
                      {"queued", world.getQueuedObjectCount()}};
    out["objectList"] = objectList(world);
    out["shots"] = shots(world);
    out["runner"] = runner(world.getPlayer());
    out["rival"] = rival(world.getEnemy());
}

// Reads what the bars hold, while `runner` reads the player, so the two life or energy values come
// from different objects and need not agree. A bar that does not exist gives 0.0.
json hud(const StatusLayer& hud) {
    const LifeBar* life = hud.getLifeBar();
    const EnergyBar* energy = hud.getEnergyBar();
    const IncentiveBar* incentive = hud.getIncentiveBar();
    return {{"score", hud.getScore()},
            {"life", life ? num(life->getTargetLife()) : 0.0},
            {"maxLife", life ? num(life->getMaxLife()) : 0.0},
            {"energy", energy ? num(energy->getEnergy()) : 0.0},
            {"incentiveShown", hud.isIncentiveShown()},
            {"incentiveRing", incentive ? num(incentive->getRingPercentage()) : 0.0}};
}

json tallies(const RunOnceDataManager& t) {
    // Starts as an object so that a run with no events prints {} and not null.
    json events = json::object();
    // JSON keys are strings, so the number is converted. Counts of zero are left out: {3: 2, 5: 0}
    // becomes {"3": 2}.
    for (const auto& [key, count] : t.getOnceTaskInfos())
        if (count != 0) events[std::to_string(key)] = count;
    return {{"distance", t.getDistance()},
            {"score", t.getScore()},
            {"distanceScore", num(t.getDistanceScore())},
            {"coinScore", num(t.getCoinScore())},
            {"killScore", num(t.getKillScore())},
            {"propScore", num(t.getPropScore())},
            {"enemyScore", num(t.getEnemyScore())},
            {"skillScore", num(t.getSkillScore())},
            {"relays", t.getRelayTime()},
            {"coins", t.getCoin()},
            {"partners", t.getRelayList().size()},
            {"papers", t.GetMailLevels()},
            {"attackUses", t.getAttackNumber()},
            {"defenseUses", t.getDefenseNumber()},
            {"dashUses", t.getDashNumber()},
            {"events", events}};
}

}  // namespace

namespace RunInspector {

json dump() {
    const PlayScene* run = PlayScene::CurScene;
    // The map layer is needed for everything in `addWorld`, so a scene without one counts as no
    // run. A live dump has no "run" key, which lets a caller tell the two apart.
    if (!run || !run->getMapLayer()) return json{{"run", nullptr}};
    // Starts as null and turns into an object at the first key that `addWorld` sets.
    json out;
    addWorld(*run->getMapLayer(), out);
    out["levelCode"] = run->getLevelCode();
    // Without a status layer the "hud" key is absent, not null; "tallies" behaves the same way.
    if (const StatusLayer* status = run->getStatusLayer()) out["hud"] = hud(*status);
    if (const RunOnceDataManager* t = DataManager::getInstance()->getRunOnceDataManager()) out["tallies"] = tallies(*t);
    // Asked of the director and not taken from `run`, because the scene now running may be a
    // different one from CurScene. It is null when no scene runs.
    const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    out["scene"] = running ? json(running->getDumpClassName()) : json(nullptr);
    return out;
}

}  // namespace RunInspector
