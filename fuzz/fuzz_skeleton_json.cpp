// libFuzzer target: the skeleton JSON and atlas readers, and posing what they
// read. The input is the JSON, optionally followed by a NUL byte and an atlas.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/context/EngineContext.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonData.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh engine for every input: nothing one input left reaches the next.
    const engine::EngineContext context;
    engine::setLogSink([](const std::string&, const std::string&) {});  // the context's: quiet for this input
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view json = input.substr(0, nul);
    const std::string_view atlas = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    if (SkeletonData* s = SkeletonData::createFromJSON(json, "fuzz.json", atlas)) {
        if (SkeletonAnimation* node = SkeletonAnimation::createWithData(s)) {
            node->setDefaultMix(0.1f);
            for (const auto& a : s->getAnimations()) {
                node->setAnimation(0, a.name, true);
                for (int i = 0; i < 3; ++i) {
                    node->advance(0.25f);
                    for (const SkeletonQuad& q : node->getQuads()) (void)q.corners[2];
                }
            }
        }
    }
    AutoreleasePool::getInstance()->clear();
    return 0;
}
