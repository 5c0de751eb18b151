// What the skeletal runtime knows of a skeleton file: the names and
// durations of its animations, read from the JSON skeleton with
// nlohmann-json (no exceptions: malformed input is a failed load).
//
// The duration of an animation is the largest key time over all of its
// timelines (bones, slots, deform, events, draw order, constraints, ...);
// keys without a time sit at 0. Headless, nothing is drawn, so of the
// atlas only its existence is checked.
//
// Loaded data is cached by (JSON path, atlas path): every node made from
// the same files shares one SkeletonData.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class SkeletonData : public Ref {
public:
    struct Animation {
        std::string name;
        float duration = 0.f;  // seconds
    };

    static constexpr size_t kMaxFileBytes = 16u << 20;
    // Deeper JSON is still accepted, but keys below this depth are ignored.
    static constexpr int kMaxScanDepth = 32;

    // Cached load of a JSON skeleton and its atlas; nullptr (and one log
    // line) when either file is missing or the JSON is malformed.
    static SkeletonData* load(const std::string& jsonFile, const std::string& atlasFile);
    // Parses a JSON skeleton from memory (no atlas check, not cached).
    // Autoreleased; nullptr and one log line on malformed input.
    static SkeletonData* createFromJSON(std::string_view json, const std::string& label);
    // Drops the cache (data still held by nodes stays alive).
    static void purgeCache();

    const std::vector<Animation>& getAnimations() const { return animations_; }
    // nullptr when the skeleton has no animation of that name.
    const Animation* findAnimation(const std::string& name) const;
    // The skeleton's bounds as written in its "skeleton" header (0 x 0 when absent).
    const Size& getSize() const { return size_; }
    const std::string& getJsonFile() const { return jsonFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }

private:
    SkeletonData() = default;
    bool parse(std::string_view json, std::string& error);

    std::vector<Animation> animations_;
    Size size_;
    std::string jsonFile_;
    std::string atlasFile_;
};

}  // namespace engine
