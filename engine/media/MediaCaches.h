// The decoded definition files of the media facility, kept for the engine's
// lifetime (owned by the engine context): particle definitions by file (an
// unusable file too, so it is read and logged once) and skeletons by their
// JSON and atlas files.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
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
    // By (JSON, atlas), looked up without copying the names (a run makes effects many times a second).
    struct FilePairLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, std::string_view>(a.first, a.second) <
                   std::pair<std::string_view, std::string_view>(b.first, b.second);
        }
    };
    using Entries = std::map<std::pair<std::string, std::string>, RefPtr<SkeletonData>, FilePairLess>;

    static SkeletonDataCache* getInstance();
    Entries entries;

private:
    friend class EngineContext;
    SkeletonDataCache() = default;
};

}  // namespace engine
