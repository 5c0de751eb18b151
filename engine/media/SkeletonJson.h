// The skeleton's JSON reading, shared by its two units: the setup pose and the
// atlas (SkeletonData.cpp) and the animations (SkeletonAnimations.cpp), kept
// apart because one unit holding both compiled slower than any other file.
#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/media/SkeletonData.h"

namespace engine {

// What a file held that was skipped or mended: counted, and the first one
// kept for the single log line of the load.
struct SkeletonData::Problems {
    std::string first;
    size_t count = 0;
    void add(std::string what) {
        if (count++ == 0) first = std::move(what);
    }
};

namespace skeletonjson {

using json = nlohmann::json;
using Problems = SkeletonData::Problems;

// Reads fields of one JSON object, mending what is out of bounds.
struct Reader {
    Problems& problems;

    float num(const json& j, const char* key, float dflt, float lo, float hi);
    float coord(const json& j, const char* key, float dflt = 0.f);
    float scale(const json& j, const char* key);
    static std::string str(const json& j, const char* key, const std::string& dflt = {});
    static bool boolean(const json& j, const char* key, bool dflt);
    // "rrggbbaa" (or "rrggbb") hex; white when absent or malformed.
    Color4F color(const json& j, const char* key);
    // A key's time; false (key dropped) when it is not a finite time in range.
    bool time(const json& key, float& out);
    SkeletonData::Curve curve(const json& key);
};

// The animations of an "animations" object, read against the bones and slots
// of `data`; event keys take their defaults from the declared `eventDefaults`.
std::vector<SkeletonData::Animation> readAnimations(const json& animations, const SkeletonData& data,
                                                    const std::map<std::string, SkeletonData::Event>& eventDefaults,
                                                    Reader& rd);

}  // namespace skeletonjson
}  // namespace engine
