#include "engine/media/SkeletonData.h"

#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

using json = nlohmann::json;

std::map<std::pair<std::string, std::string>, RefPtr<SkeletonData>>& cache() {
    static std::map<std::pair<std::string, std::string>, RefPtr<SkeletonData>> c;
    return c;
}

float numberOr(const json& j, const char* key, float dflt) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : dflt;
}

// The largest "time" of any key object inside one animation. Iterative, so
// hostile nesting cannot exhaust the stack.
float maxKeyTime(const json& animation) {
    float best = 0.f;
    std::vector<std::pair<const json*, int>> stack{{&animation, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > SkeletonData::kMaxScanDepth) continue;
        if (node->is_object()) {
            auto t = node->find("time");
            if (t != node->end() && t->is_number()) {
                const float v = t->get<float>();
                if (v > best) best = v;
            }
            for (const auto& item : node->items())
                if (item.value().is_structured()) stack.emplace_back(&item.value(), depth + 1);
        } else if (node->is_array()) {
            for (const auto& v : *node)
                if (v.is_structured()) stack.emplace_back(&v, depth + 1);
        }
    }
    return best;
}

}  // namespace

SkeletonData* SkeletonData::createFromJSON(std::string_view text, const std::string& label) {
    auto* data = new SkeletonData();
    data->jsonFile_ = label;
    std::string error;
    if (!data->parse(text, error)) {
        log("skeleton: %s: %s", label.c_str(), error.c_str());
        data->release();
        return nullptr;
    }
    data->autorelease();
    return data;
}

bool SkeletonData::parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "file too large";
        return false;
    }
    json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "malformed JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "the skeleton is not a JSON object";
        return false;
    }
    if (auto sk = root.find("skeleton"); sk != root.end() && sk->is_object())
        size_ = Size(numberOr(*sk, "width", 0.f), numberOr(*sk, "height", 0.f));
    auto anims = root.find("animations");
    if (anims == root.end()) return true;  // a skeleton may have no animations
    if (!anims->is_object()) {
        error = "\"animations\" is not an object";
        return false;
    }
    for (const auto& item : anims->items()) {
        if (!item.value().is_object()) continue;
        animations_.push_back({item.key(), maxKeyTime(item.value())});
    }
    return true;
}

SkeletonData* SkeletonData::load(const std::string& jsonFile, const std::string& atlasFile) {
    auto key = std::make_pair(jsonFile, atlasFile);
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second.get();

    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(jsonFile)) {
        log("skeleton: %s: file not found", jsonFile.c_str());
        return nullptr;
    }
    if (!fu->isFileExist(atlasFile)) {
        log("skeleton: %s: atlas \"%s\" not found", jsonFile.c_str(), atlasFile.c_str());
        return nullptr;
    }
    const std::string text = fu->getStringFromFile(jsonFile);
    SkeletonData* data = createFromJSON(text, jsonFile);
    if (!data) return nullptr;
    data->atlasFile_ = atlasFile;
    c.emplace(key, RefPtr<SkeletonData>(data));
    return data;
}

void SkeletonData::purgeCache() { cache().clear(); }

const SkeletonData::Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace engine
