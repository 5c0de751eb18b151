// libFuzzer target: the TMX loader, and map nodes built from what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/context/EngineContext.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXTiledMap.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh engine for every input: nothing one input left reaches the next.
    const engine::EngineContext context;
    engine::setLogSink([](const std::string&, const std::string&) {});  // the context's: quiet for this input
    const std::string xml(reinterpret_cast<const char*>(data), size);
    if (TMXMapInfo* info = TMXMapInfo::createWithXML(xml, "", "fuzz.tmx")) {
        if (TMXTiledMap* map = TMXTiledMap::createWithMapInfo(info)) {
            // Touch every query the game makes.
            for (const auto& l : info->getLayers()) {
                TMXLayer* layer = map->getLayer(l.name);
                if (!layer) continue;
                for (int r = -1; r <= l.rows && r < 64; ++r)
                    for (int c = -1; c <= l.columns && c < 64; ++c) {
                        const Vec2 at(static_cast<float>(c), static_cast<float>(r));
                        const uint32_t gid = layer->getTileGIDAt(at);
                        (void)map->getPropertiesForGID(gid);
                        layer->setTileVisible(at, !layer->isTileVisible(at));
                    }
            }
            for (TMXObjectGroup* g : map->getObjectGroups())
                for (const Value& o : g->getObjects()) (void)o.asValueMap().size();
        }
    }
    AutoreleasePool::getInstance()->clear();
    return 0;
}
