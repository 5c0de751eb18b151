// The decoded definition files of the media facility, kept for the engine's
// lifetime (owned by the engine context): particle definitions by file (an
// unusable file too, so it is read and logged once) and skeletons by their
// JSON and atlas files.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SkeletonData.h"

namespace engine {

class ParticleDefinitionCache {
public:
    static ParticleDefinitionCache* getInstance();
    std::map<std::string, std::shared_ptr<const ParticleDefinition>> entries;

private:
    friend class EngineContext;
    ParticleDefinitionCache() = default;
};

class SkeletonDataCache {
public:
    static SkeletonDataCache* getInstance();
    std::map<std::pair<std::string, std::string>, RefPtr<SkeletonData>> entries;

private:
    friend class EngineContext;
    SkeletonDataCache() = default;
};

}  // namespace engine
