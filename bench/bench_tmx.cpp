// Loading and instantiating a 40 x 12 map segment: parsing once, then
// building map nodes from the cached description (what the run does per
// chained segment).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/core/Ref.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXTiledMap.h"

using namespace engine;

namespace {

// Builds the benchmark's map as TMX text. Each cell becomes a 4-byte tile id, low byte first, so
// the 480 cells give 1920 bytes before the base64 step.
std::string segmentXml() {
    const int cols = 40, rows = 12;
    std::string bytes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The bottom two rows are solid, alternating ids 1 and 2. Row 6 holds id 1 in columns
            // 0, 5 and so on up to 35, which makes eight tiles, and the remaining cells are 0.
            const uint32_t gid = r >= rows - 2 ? 1 + (c % 2) : (r == 6 && c % 5 == 0 ? 1 : 0);
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((gid >> (8 * b)) & 0xFF));
        }
    std::string xml =
        "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"40\" height=\"12\" "
        "tilewidth=\"64\" tileheight=\"64\"><tileset firstgid=\"1\" name=\"g\" tilewidth=\"64\" "
        "tileheight=\"64\"><image source=\"g.png\" width=\"128\" height=\"64\"/>"
        "<tile id=\"0\"><properties><property name=\"type\" value=\"platform\"/></properties></tile>"
        "<tile id=\"1\"><properties><property name=\"type\" value=\"floor\"/></properties></tile>"
        "</tileset><layer name=\"ground\" width=\"40\" height=\"12\"><data encoding=\"base64\">" +
        Base64::encode(bytes) + "</data></layer><objectgroup name=\"sprite\">";
    // The coins stand 40 apart, from x = 0 to 2360, which stays inside the map's width of 40 * 64
    // = 2560.
    for (int i = 0; i < 60; ++i)
        xml += "<object name=\"coin\" x=\"" + std::to_string(i * 40) +
               "\" y=\"300\" width=\"32\" height=\"32\"><properties><property name=\"code\" value=\"1\"/>"
               "</properties></object>";
    return xml + "</objectgroup></map>";
}

void BM_TmxParseSegment(benchmark::State& state) {
    const std::string xml = segmentXml();
    for (auto _ : state) {
        TMXMapInfo* info = TMXMapInfo::createWithXML(xml, "");
        benchmark::DoNotOptimize(info);
        // Emptying the pool in each pass keeps parsed maps from piling up, and puts their release
        // inside the measured time.
        AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_TmxParseSegment);

void BM_TmxInstantiateSegment(benchmark::State& state) {
    // The reference held here keeps the description alive when the loop's first clear() drops what
    // the pool holds.
    RefPtr<TMXMapInfo> info(TMXMapInfo::createWithXML(segmentXml(), ""));
    for (auto _ : state) {
        TMXTiledMap* map = TMXTiledMap::createWithMapInfo(info.get());
        benchmark::DoNotOptimize(map);
        AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_TmxInstantiateSegment);

}  // namespace
