// libFuzzer target: the skeleton JSON reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/media/SkeletonData.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        setLogSink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string_view json(reinterpret_cast<const char*>(data), size);
    if (SkeletonData* s = SkeletonData::createFromJSON(json, "fuzz.json")) {
        for (const auto& a : s->getAnimations()) (void)s->findAnimation(a.name);
    }
    AutoreleasePool::getInstance()->clear();
    return 0;
}
