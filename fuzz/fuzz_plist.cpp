// libFuzzer target: the property-list reader, and the sprite-sheet reader on
// whatever it returns. Any input must give a value map (maybe empty) without
// a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>

#include "engine/platform/FileUtils.h"
#include "engine/context/EngineContext.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh engine for every input: nothing one input left reaches the next.
    const engine::EngineContext context;
    engine::setLogSink([](const std::string&, const std::string&) {});  // the context's: quiet for this input

    const engine::ValueMap map =
        engine::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
    // Walk the result once so every value's conversions run too.
    for (const auto& [key, value] : map) {
        (void)value.asInt();
        (void)value.asFloat();
        (void)value.asBool();
        (void)value.asString();
    }

    auto* cache = engine::SpriteFrameCache::getInstance();
    engine::Texture2D* texture = engine::Texture2D::create("fuzz.png", "", 64, 64);
    cache->addSpriteFramesWithDictionary(map, texture, "fuzz");
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
