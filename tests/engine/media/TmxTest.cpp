// Tiled-map descriptions: encodings, flip bits, tile properties, objects and
// their y rule, and refusal of malformed files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/MediaSupport.h"

using namespace engine;

namespace {

// Parses small Tiled maps, from fixture files and from XML built here, and checks the decoded
// cells, properties and objects, or that bad input gives null and one log line. The helpers nest:
// cell bytes may be compressed, then are encoded as Base64, wrapped in a layer and then in a map,
// and the text goes to createWithXML. A cell is a 32-bit tile number with flip flags OR-ed into
// it, so expected cells are written as number | flags. The captured log is shared by the calls
// within a test, so loops clear it before each case.
constexpr uint32_t H = TMXMapInfo::kFlippedHorizontally;
constexpr uint32_t V = TMXMapInfo::kFlippedVertically;
constexpr uint32_t D = TMXMapInfo::kFlippedDiagonally;

// The ground layer every encoding fixture holds (4 x 3, row 0 at the top).
const std::vector<uint32_t> kRawCells = {0, 0,     0, 0,          //
                                         0, 2 | H, 0, 3 | V | D,  //
                                         1, 1,     2, 1};

class TmxInfoTest : public media_test::MediaAssetsTest {};

TEST_F(TmxInfoTest, EveryEncodingDecodesToTheSameCells) {
    // One expected result serves the six files, so a fault in a single decoding path shows up as a
    // difference from the others, and the trace names the file.
    for (const char* file : {"map/enc_xml.tmx", "map/enc_csv.tmx", "map/enc_b64.tmx", "map/enc_zlib.tmx",
                             "map/enc_gzip.tmx", "map/ext_tsx.tmx"}) {
        SCOPED_TRACE(file);
        RefPtr<TMXMapInfo> info(TMXMapInfo::create(file));
        ASSERT_TRUE(info) << logs.joined();
        EXPECT_EQ(info->getMapSize(), Size(4, 3));
        EXPECT_EQ(info->getTileSize(), Size(32, 16));
        const TMXMapInfo::Layer* ground = info->getLayer("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->columns, 4);
        EXPECT_EQ(ground->rows, 3);
        // Cells run row by row from the top, index = row * 4 + column, so 2 | H in row 1, column 1
        // is cells[5]. The flags stay in the stored value; code that needs the bare tile number
        // has to mask them off.
        EXPECT_EQ(ground->cells, kRawCells);
        // An unknown layer name gives null, not an empty layer.
        EXPECT_EQ(info->getLayer("sky"), nullptr);
        EXPECT_EQ(info->getProperties().at("theme").asString(), "snow");
        // A map that loads must log nothing, which is what lets the refusal tests count lines.
        EXPECT_TRUE(logs.lines.empty()) << logs.joined();
    }
}

TEST_F(TmxInfoTest, TilePropertiesByGidIgnoreFlipBits) {
    RefPtr<TMXMapInfo> info(TMXMapInfo::create("map/enc_csv.tmx"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getPropertiesForGID(1).at("type").asString(), "platform");
    EXPECT_EQ(info->getPropertiesForGID(2).at("type").asString(), "floor");
    // The flags are removed before the lookup, so a flipped tile has the properties of the plain
    // one. Left in, 2 | H would be a huge number outside the tile set.
    EXPECT_EQ(info->getPropertiesForGID(2 | H).at("type").asString(), "floor");
    EXPECT_EQ(info->getPropertiesForGID(1 | V | D | TMXMapInfo::kRotatedHexagonal120).at("type").asString(),
              "platform");
    // Tile 3 belongs to a tile set, as shown below, but has no properties. The getter then gives
    // an empty map, so it can be called without asking hasPropertiesForGID first.
    EXPECT_FALSE(info->hasPropertiesForGID(3));
    EXPECT_TRUE(info->getPropertiesForGID(3).empty());
    EXPECT_TRUE(info->getPropertiesForGID(0).empty());
    const TMXMapInfo::Tileset* ts = info->getTilesetForGID(3 | V);
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(ts->name, "ground");
    EXPECT_EQ(ts->imageSource, "ground.png");
    // Number 0 marks an empty cell and belongs to no tile set.
    EXPECT_EQ(info->getTilesetForGID(0), nullptr);
}

TEST_F(TmxInfoTest, ObjectsHaveTheirBottomEdgeAsYWithYUp) {
    RefPtr<TMXMapInfo> info(TMXMapInfo::create("map/enc_zlib.tmx"));
    ASSERT_TRUE(info);
    TMXObjectGroup* group = info->getObjectGroup("sprite");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(info->getObjectGroup("none"), nullptr);
    const ValueVector& objects = group->getObjects();
    // Stops the test on a wrong count, because entries 0 to 2 are indexed below.
    ASSERT_EQ(objects.size(), 3u);

    // Map height 3 x 16 = 48 px. A rectangle at file y 8 (its top edge,
    // measured down) with height 10 has its bottom edge at 48 - 8 - 10 = 30.
    const ValueMap& coin = objects[0].asValueMap();
    EXPECT_EQ(coin.at("name").asString(), "coin");
    EXPECT_FLOAT_EQ(coin.at("x").asFloat(), 10.f);
    EXPECT_FLOAT_EQ(coin.at("y").asFloat(), 30.f);
    EXPECT_FLOAT_EQ(coin.at("width").asFloat(), 20.f);
    EXPECT_FLOAT_EQ(coin.at("height").asFloat(), 10.f);
    // Custom properties share one map with the position and size of the object.
    EXPECT_EQ(coin.at("code").asInt(), 5);

    // No size: the point itself, 48 - 0.
    const ValueMap& coins = objects[1].asValueMap();
    EXPECT_FLOAT_EQ(coins.at("x").asFloat(), 40.5f);
    EXPECT_FLOAT_EQ(coins.at("y").asFloat(), 48.f);
    EXPECT_EQ(coins.at("id").asString(), "p1");
    // This property belongs to the first object and must not carry over to the next one.
    EXPECT_EQ(coins.count("code"), 0u);

    // A tile object's file y is already its bottom edge: 48 - 48 = 0.
    const ValueMap& monster = objects[2].asValueMap();
    EXPECT_FLOAT_EQ(monster.at("y").asFloat(), 0.f);
    EXPECT_EQ(monster.at("gid").asInt(), 1);

    EXPECT_EQ(group->getObject("coins").at("id").asString(), "p1");
    // A missing name gives an empty map, which looks the same as an object without entries.
    EXPECT_TRUE(group->getObject("nothing").empty());
}

// Orientation is fixed here, so the isometric case in the table writes its own map element. Sizes
// must come in through mapAttrs.
std::string mapXml(const std::string& mapAttrs, const std::string& body) {
    return "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" " + mapAttrs + ">" + body + "</map>";
}

// With the default size the layer has no width or height of its own and the map's apply: the 2 x 2
// control map expects four cells. One case passes a size that disagrees with the map.
std::string layerXml(const std::string& dataAttrs, const std::string& data, const std::string& size = "") {
    return "<layer name=\"ground\" " + size + "><data " + dataAttrs + ">" + data + "</data></layer>";
}

// Four bytes per cell, low byte first. Only byte i * 4 is set, to i % 3, so four cells read back
// as 0, 1, 2, 0.
std::string cellBytes(size_t cells) {
    std::string bytes(cells * 4, '\0');
    for (size_t i = 0; i < cells; ++i) bytes[i * 4] = static_cast<char>(i % 3);
    return bytes;
}

std::string zlibOf(const std::string& bytes) {
    // compressBound gives the worst case, so the buffer is large enough even when the data does
    // not shrink. compress2 takes this as the capacity and overwrites it with the length written.
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
              9);
    // Drops the unused tail; otherwise its zero bytes would be encoded along with the stream.
    out.resize(size);
    return out;
}

// Four cells, so in the table below three are too few and five are too many.
const std::string kSmall = "width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"";

TEST_F(TmxInfoTest, WellFormedInlineMapParses) {
    // The control for the table below: the same shapes, correct.
    RefPtr<TMXMapInfo> info(TMXMapInfo::createWithXML(
        mapXml(kSmall, layerXml("encoding=\"base64\" compression=\"zlib\"", Base64::encode(zlibOf(cellBytes(4))))),
        ""));
    ASSERT_TRUE(info) << logs.joined();
    EXPECT_EQ(info->getLayer("ground")->cells, (std::vector<uint32_t>{0, 1, 2, 0}));
}

// The first field labels the case in failure output. The XML is an owned string because the cases
// are put together at run time.
struct BadMap {
    const char* what;
    std::string xml;
};

TEST_F(TmxInfoTest, MalformedMapsAreRefusedWithOneLogLine) {
    // Only the width is extreme: 100000 x 2 is just 200000 cells, so a limit on the cell count
    // alone might let it through.
    const std::string huge = "width=\"100000\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"";
    // The sides are much smaller than above, but their product is 268435456 cells, or 1 GiB at
    // four bytes each.
    const std::string manyCells = "width=\"16384\" height=\"16384\" tilewidth=\"8\" tileheight=\"8\"";
    // Compresses to a few bytes but inflates to far more than 2 x 2 tiles.
    const std::string bomb = Base64::encode(zlibOf(std::string(1 << 20, '\0')));
    // Some values pass a plain number parse and need a further check: "nan" and "1e999" are
    // accepted by C parsing as not-a-number and infinity, so coordinates must also be finite, and
    // 99999999999 is all digits but above the 32-bit maximum of 4294967295.
    const std::vector<BadMap> cases = {
        {"not XML", "<map orientation=\"orthogonal\" width=\"2\""},
        {"no map element", "<?xml version=\"1.0\"?><tileset/>"},
        {"missing size", mapXml("tilewidth=\"8\" tileheight=\"8\"", "")},
        {"zero tile size", mapXml("width=\"2\" height=\"2\" tilewidth=\"0\" tileheight=\"8\"", "")},
        {"huge side", mapXml(huge, "")},
        {"huge cell count", mapXml(manyCells, "")},
        {"huge layer in a small map",
         mapXml(kSmall, layerXml("encoding=\"csv\"", "0", "width=\"90000\" height=\"1\""))},
        {"isometric", "<map orientation=\"isometric\" " + kSmall + "/>"},
        {"infinite", mapXml(kSmall + " infinite=\"1\"", "")},
        {"chunked data", mapXml(kSmall, layerXml("encoding=\"csv\"", "<chunk x=\"0\" y=\"0\">0,0,0,0</chunk>"))},
        {"layer without data", mapXml(kSmall, "<layer name=\"ground\"/>")},
        {"csv too short", mapXml(kSmall, layerXml("encoding=\"csv\"", "1,2,3"))},
        {"csv too long", mapXml(kSmall, layerXml("encoding=\"csv\"", "1,2,3,4,5"))},
        {"csv garbage", mapXml(kSmall, layerXml("encoding=\"csv\"", "1,x,3,4"))},
        {"csv number too big", mapXml(kSmall, layerXml("encoding=\"csv\"", "1,2,3,99999999999"))},
        {"xml tiles too short", mapXml(kSmall, layerXml("", "<tile gid=\"1\"/>"))},
        {"xml tiles too long", mapXml(kSmall, layerXml("", "<tile/><tile/><tile/><tile/><tile/>"))},
        {"unknown encoding", mapXml(kSmall, layerXml("encoding=\"hex\"", "00"))},
        {"unknown compression", mapXml(kSmall, layerXml("encoding=\"base64\" compression=\"zstd\"", "AAAA"))},
        {"bad base64", mapXml(kSmall, layerXml("encoding=\"base64\"", "!!!!"))},
        {"base64 too short", mapXml(kSmall, layerXml("encoding=\"base64\"", Base64::encode(cellBytes(3))))},
        {"base64 too long", mapXml(kSmall, layerXml("encoding=\"base64\"", Base64::encode(cellBytes(5))))},
        {"corrupt zlib",
         mapXml(kSmall, layerXml("encoding=\"base64\" compression=\"zlib\"", Base64::encode("not zlib at all")))},
        {"zlib too short",
         mapXml(kSmall, layerXml("encoding=\"base64\" compression=\"zlib\"", Base64::encode(zlibOf(cellBytes(3)))))},
        {"zlib bomb", mapXml(kSmall, layerXml("encoding=\"base64\" compression=\"gzip\"", bomb))},
        {"missing external tile set", mapXml(kSmall, "<tileset firstgid=\"1\" source=\"nowhere.tsx\"/>")},
        {"tile set without firstgid", mapXml(kSmall, "<tileset name=\"a\" tilewidth=\"8\" tileheight=\"8\"/>")},
        {"object x not a number",
         mapXml(kSmall, "<objectgroup name=\"sprite\"><object x=\"nan\" y=\"0\"/></objectgroup>")},
        {"object y infinite",
         mapXml(kSmall, "<objectgroup name=\"sprite\"><object x=\"0\" y=\"1e999\"/></objectgroup>")},
    };
    for (const BadMap& c : cases) {
        SCOPED_TRACE(c.what);
        // The count below is per case, so lines from the previous one must go first.
        logs.lines.clear();
        // The XML comes from memory and has no path of its own; the last argument is the name the
        // log line must carry.
        TMXMapInfo* info = TMXMapInfo::createWithXML(c.xml, "map/", "bad.tmx");
        EXPECT_EQ(info, nullptr);
        // One line per refusal, and a hard stop, because lines[0] is read next.
        ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
        EXPECT_NE(logs.lines[0].find("bad.tmx"), std::string::npos) << logs.lines[0];
    }
}

TEST_F(TmxInfoTest, MissingFileIsRefusedWithOneLogLine) {
    EXPECT_EQ(TMXMapInfo::create("map/does_not_exist.tmx"), nullptr);
    ASSERT_EQ(logs.lines.size(), 1u);
    // Here the name in the log is the path the caller asked for.
    EXPECT_NE(logs.lines[0].find("map/does_not_exist.tmx"), std::string::npos);
}

TEST_F(TmxInfoTest, LayersAndGroupsInsideGroupsAreRead) {
    RefPtr<TMXMapInfo> info(TMXMapInfo::createWithXML(
        mapXml(kSmall,
               "<group name=\"g\">" + layerXml("encoding=\"csv\"", "1,0,0,1") +
                   "<objectgroup name=\"sprite\"><object name=\"coin\" x=\"1\" y=\"2\"/></objectgroup></group>"),
        ""));
    ASSERT_TRUE(info) << logs.joined();
    // Found by its plain name: the enclosing group adds no prefix.
    ASSERT_NE(info->getLayer("ground"), nullptr);
    EXPECT_EQ(info->getLayer("ground")->cells, (std::vector<uint32_t>{1, 0, 0, 1}));
    ASSERT_NE(info->getObjectGroup("sprite"), nullptr);
    // The y rule is the same inside a group: the map is 2 x 8 = 16 px high and the object has no
    // size, so 16 - 2 = 14.
    EXPECT_FLOAT_EQ(info->getObjectGroup("sprite")->getObjects()[0].asValueMap().at("y").asFloat(), 14.f);
}

}  // namespace
