// A parsed TMX file (orthogonal tiled map): the description from which any
// number of map nodes (TMXTiledMap) are built. Parse once, build many: the
// description is immutable after parsing and shared by the nodes built
// from it.
//
// Read: map size, tile size, map properties; tile sets inline or from an
// external ".tsx" file (relative to the map file), with tile properties;
// tile layers with data as XML <tile> elements, CSV, or Base64 (plain,
// zlib or gzip); object groups (see TMXObjectGroup.h for the object
// coordinates); layers and groups nested in <group> elements.
//
// A malformed file (bad XML, unknown encoding or compression, data that
// does not hold exactly width x height tiles, an infinite map, sizes over
// the limits below, a missing external tile set) is refused: one log line
// naming the file and the fault, and no description.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/media/TMXObjectGroup.h"
#include "engine/core/Types.h"
#include "engine/platform/Value.h"

namespace engine {

class TMXMapInfo : public Ref {
public:
    // The top four bits of a GID in the file are flip / rotation flags.
    static constexpr uint32_t kFlippedHorizontally = 0x80000000u;
    static constexpr uint32_t kFlippedVertically = 0x40000000u;
    static constexpr uint32_t kFlippedDiagonally = 0x20000000u;
    static constexpr uint32_t kRotatedHexagonal120 = 0x10000000u;
    static constexpr uint32_t kFlagsMask = 0xF0000000u;
    static constexpr uint32_t kGidMask = 0x0FFFFFFFu;

    // Limits that refuse hostile or broken files before they cost memory.
    static constexpr int kMaxSide = 16384;             // columns or rows of a layer
    static constexpr long kMaxCells = 4L << 20;        // cells of one layer
    static constexpr long kMaxTotalCells = 16L << 20;  // cells of all layers
    static constexpr int kMaxTileSide = 4096;          // tile width or height, pixels
    static constexpr size_t kMaxFileBytes = 32u << 20;
    static constexpr int kMaxLayers = 256;
    static constexpr int kMaxObjects = 100000;

    struct Tileset {
        std::string name;
        uint32_t firstGid = 1;
        Size tileSize;
        int spacing = 0;
        int margin = 0;
        int tileCount = 0;
        int columns = 0;
        std::string imageSource;  // as written in the file
        Size imageSize;
        // Properties of tiles by their id inside this set.
        std::map<uint32_t, ValueMap> tileProperties;
    };

    struct Layer {
        std::string name;
        int columns = 0;
        int rows = 0;
        // Row-major, row 0 = the top row; GIDs as in the file, flags included.
        std::vector<uint32_t> cells;
        bool visible = true;
        float opacity = 1.f;
        Vec2 offset;  // pixels, y up
        ValueMap properties;
    };

    // Reads "map/a.tmx" through FileUtils. Autoreleased; nullptr on failure.
    static TMXMapInfo* create(const std::string& tmxFile);
    // Parses a map held in memory; external tile sets are looked up in
    // `resourceDir` ("map/", may be empty). `name` only labels log lines.
    static TMXMapInfo* createWithXML(const std::string& xml, const std::string& resourceDir,
                                     const std::string& name = "<memory>");

    const std::string& getFileName() const { return fileName_; }
    const std::string& getOrientation() const { return orientation_; }
    // Columns and rows.
    const Size& getMapSize() const { return mapSize_; }
    // Pixels.
    const Size& getTileSize() const { return tileSize_; }
    const ValueMap& getProperties() const { return properties_; }

    const std::vector<Tileset>& getTilesets() const { return tilesets_; }
    // The set a GID (flags ignored) belongs to; nullptr for 0 or none.
    const Tileset* getTilesetForGID(uint32_t gid) const;

    const std::vector<Layer>& getLayers() const { return layers_; }
    const Layer* getLayer(const std::string& name) const;

    const RefVector<TMXObjectGroup>& getObjectGroups() const { return objectGroups_; }
    TMXObjectGroup* getObjectGroup(const std::string& name) const;

    // Tile properties by GID (flags ignored); an empty map when the tile has none.
    const ValueMap& getPropertiesForGID(uint32_t gid) const;
    bool hasPropertiesForGID(uint32_t gid) const;

private:
    TMXMapInfo() = default;
    // Fills this description; false with `error` set on a malformed file.
    bool parse(const std::string& xml, const std::string& resourceDir, std::string& error);

    std::string fileName_;
    std::string orientation_;
    Size mapSize_;
    Size tileSize_;
    ValueMap properties_;
    std::vector<Tileset> tilesets_;
    std::vector<Layer> layers_;
    RefVector<TMXObjectGroup> objectGroups_;
    std::map<uint32_t, ValueMap> gidProperties_;
};

}  // namespace engine
