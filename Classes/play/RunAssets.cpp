/*
 * Reads the files of a run ahead of time, so that play does not have to wait for them. preload
 * walks the level, role, monster and obstacle tables, then the fixed lists of effects, particles
 * and pictures, and last the map segments for their coin patterns. It returns the background
 * pictures it passed on to CBGLayer. Segments are taken as MapCache holds them at that moment, so
 * those it does not list add no coin patterns.
 */
#include "play/RunAssets.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/LevelConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/RoleConfigManager.h"
#include "engine/draw/TextureCache.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXObjectGroup.h"
#include "engine/platform/FileUtils.h"
#include "play/CBGLayer.h"
#include "play/CoinGroupConfig.h"
#include "play/MapCache.h"
#include "play/ShowEffectSpine.h"

using namespace engine;

namespace {

// The run's own effects (the tables name the rest).
constexpr const char* kEffectSkeletons[] = {
    "spine/effect/Jump.json",       "spine/effect/JumpSecond.json",  "spine/effect/Attract.json",
    "spine/effect/AddLife.json",    "spine/effect/Cold.json",        "spine/effect/ColdBig.json",
    "spine/effect/EnergyFull.json", "spine/effect/Hurt.json",        "spine/effect/Ice.json",
    "spine/effect/IceBig.json",     "spine/effect/LightShield.json", "spine/effect/WaterShield.json",
    "spine/effect/TakeProp.json",   "spine/effect/UnitDie.json",     "spine/effect/qiliu.json",
};
constexpr const char* kParticles[] = {
    "particle/takecoin.plist", "particle/dash.plist",   "particle/dashboom.plist",
    "particle/bigsnow.plist",  "particle/bigice.plist",
};
constexpr const char* kPictures[] = {
    "image/number/00.png", "image/number/01.png",  "image/number/06.png",   "image/number/07.png",
    "image/number/08.png", "image/number/add.png", "image/number/add2.png",
};

// Only what is there is read now: a missing file keeps its one log line for
// the moment the run first asks for it.
bool there(const std::string& file) { return !file.empty() && FileUtils::getInstance()->isFileExist(file); }

// Only the skeleton file is tested for existence; the atlas name is derived from it by the same
// atlasOf that PlayerAnimationSpine uses, so both ask for the same pair.
void skeleton(const std::string& json) {
    if (there(json)) SkeletonData::load(json, ShowEffectSpine::atlasOf(json));
}

void particles(const std::string& plist) {
    if (there(plist)) ParticleSystem::definitionFor(plist);
}

// addImage leaves the texture in the shared cache, which is why its result is not needed here.
void picture(const std::string& file) {
    if (there(file)) TextureCache::getInstance()->addImage(file);
}

// Coin groups are the objects named "coins" in the segment's "sprite" group, and their id names
// the pattern to read. A null segment or one without that group has none.
void coinPatterns(const TMXMapInfo* segment) {
    const TMXObjectGroup* group = segment ? segment->getObjectGroup("sprite") : nullptr;
    if (!group) return;
    for (const Value& v : group->getObjects()) {
        // asValueMap needs a MAP entry, so other types are passed over first.
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& object = v.asValueMap();
        auto name = object.find("name");
        auto id = object.find("id");
        if (name == object.end() || name->second.asString() != "coins") continue;
        // The id becomes part of a file path, so an object without one, or with one that is not
        // text, is skipped.
        if (id == object.end() || id->second.getType() != Value::Type::STRING) continue;
        if (there(CoinGroupConfigCache::pathOf(id->second.asString()))) CoinGroupConfig::create(id->second.asString());
    }
}

}  // namespace

std::vector<std::string> RunAssets::preload() {
    std::vector<std::string> backgrounds;
    const DataManager* data = DataManager::getInstance();
    if (const LevelConfigManager* levels = data->getLevelConfigManager()) {
        for (const auto& [code, level] : levels->getAllLevel()) {
            // Levels can share pictures, so the list is searched before each one is read. Pictures
            // A, B, A are read and returned as A, B, in the order first met; a missing file is
            // neither read nor returned.
            for (const std::string* picture : {&level->backfar, &level->backcenter, &level->backnear}) {
                if (!there(*picture) ||
                    std::find(backgrounds.begin(), backgrounds.end(), *picture) != backgrounds.end())
                    continue;
                CBGLayer::preload(*picture);
                backgrounds.push_back(*picture);
            }
        }
    }
    if (const RoleConfigManager* roles = data->getRoleConfigManager())
        for (const auto& [id, role] : roles->getRoleInfos()) skeleton(role->File);
    if (const MonsterConfigManager* monsters = data->getMonsterConfigManager()) {
        // Three files are tried for each monster. A blank column needs no test here, as there()
        // turns away an empty name before it asks for the file.
        for (const auto& [code, monster] : monsters->getMonsterInfos()) {
            skeleton(monster->file);
            skeleton(monster->activefile);
            particles(monster->particlefile);
        }
    }
    if (const ObstacleConfigManager* obstacles = data->getObstacleConfigManager())
        for (const auto& [code, obstacle] : obstacles->getObstacleInfos()) skeleton(obstacle->file);
    for (const char* json : kEffectSkeletons) skeleton(json);
    for (const char* plist : kParticles) particles(plist);
    for (const char* file : kPictures) picture(file);
    // The segments stay owned by MapCache; coinPatterns just borrows the pointer for the call.
    for (const auto& [name, segment] : MapCache::getInstance()->getMapInfos()) coinPatterns(segment.get());
    return backgrounds;
}
