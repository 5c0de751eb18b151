/*
 * Turns the text of a TMX map into a checked description that layers and lookups read. Data flows
 * one way: the file is loaded, its XML parsed, the map header checked, tile sets read and sorted,
 * and then layers and object groups collected in file order. Helper functions decode attributes,
 * paths and tile data, and report a fault through a returned false and, where they take one, an
 * error string. The first fault ends the parse, and its text reaches the log in one place. The
 * lookups at the end depend on the order and the tables that parsing built.
 */
#include "engine/media/TMXMapInfo.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// The walk calls itself for each nested group, so this bounds the call stack. The map element is
// depth 0: sixteen groups inside one another pass, a seventeenth is refused.
constexpr int kMaxGroupDepth = 16;

using Tileset = TMXMapInfo::Tileset;
using Layer = TMXMapInfo::Layer;

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard alphabet; whitespace anywhere is skipped, padding is optional.
bool decodeBase64(std::string_view in, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(in.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    size_t digits = 0;
    bool padded = false;
    for (char c : in) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        if (padded) return false;  // data after padding
        const int d = base64Digit(c);
        if (d < 0) return false;
        // Each digit adds six bits at the low end, and a byte is taken as soon as eight are
        // waiting. For "TW" the digits 19 and 22 give 1238 in twelve bits; shifting right by four
        // yields 77, and four bits stay for the next byte. Older bits left in the accumulator are
        // masked off or shifted out.
        acc = (acc << 6) | static_cast<uint32_t>(d);
        bits += 6;
        ++digits;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
        }
    }
    // Two left-over digits carry one byte and three carry two, but a single one has only six bits
    // and cannot end valid data.
    return digits % 4 != 1;
}

// Inflates zlib or gzip data that must expand to exactly `expected` bytes;
// output is never allowed to grow past that (no decompression bombs).
bool inflateExact(const std::vector<unsigned char>& in, size_t expected, std::vector<unsigned char>& out,
                  std::string& error) {
    out.assign(expected + 1, 0);  // one spare byte detects overlong data
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {  // 32: accept zlib and gzip headers
        error = "cannot start decompression";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // All input and all output space are handed over at once, so one call must reach the end of
    // the stream; any other result is a failure.
    const int r = inflate(&zs, Z_FINISH);
    const size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (r != Z_STREAM_END) {
        // A full buffer without a stream end means the data runs past even the spare byte. With
        // space left, the input is damaged or cut short.
        if (zs.avail_out == 0) error = "tile data holds more tiles than the layer size";
        else error = "corrupt compressed tile data";
        return false;
    }
    // A stream can end properly and still have the wrong size. For four cells, 16 bytes are
    // expected and the buffer has 17: a 17-byte stream ends normally and is caught here, while a
    // much longer one fails above.
    if (produced != expected) {
        error = produced < expected ? "tile data holds fewer tiles than the layer size"
                                    : "tile data holds more tiles than the layer size";
        return false;
    }
    out.resize(expected);
    return true;
}

// Reads decimal numbers separated by commas, with whitespace allowed around each. One trailing
// comma is accepted. Empty text yields no cells and fails the final count check.
bool parseCsv(std::string_view text, size_t expected, std::vector<uint32_t>& cells, std::string& error) {
    cells.clear();
    cells.reserve(expected);
    size_t i = 0;
    const size_t n = text.size();
    while (true) {
        while (i < n && isSpace(text[i])) ++i;
        if (i >= n) break;  // end (also after a trailing comma)
        uint64_t v = 0;
        size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            v = v * 10 + static_cast<uint64_t>(text[i] - '0');
            // Tested after every digit, so the 64-bit value never grows more than one digit past
            // the 32-bit range and cannot wrap, however long the number is.
            if (v > 0xFFFFFFFFull) {
                error = "tile number out of range in CSV data";
                return false;
            }
            ++i;
        }
        // No digit was read, so an empty field such as "1,,2" or a minus sign is refused here and
        // not taken as 0.
        if (i == start) {
            error = "bad character in CSV data";
            return false;
        }
        // Checked before storing, so overlong data cannot grow the list past the layer size.
        if (cells.size() == expected) {
            error = "tile data holds more tiles than the layer size";
            return false;
        }
        cells.push_back(static_cast<uint32_t>(v));
        while (i < n && isSpace(text[i])) ++i;
        if (i >= n) break;
        if (text[i] != ',') {
            error = "bad character in CSV data";
            return false;
        }
        ++i;
    }
    if (cells.size() != expected) {
        error = "tile data holds fewer tiles than the layer size";
        return false;
    }
    return true;
}

// Text properties of <properties><property name=".." value=".."/></properties>.
ValueMap readProperties(const pugi::xml_node& owner) {
    ValueMap props;
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        const char* name = p.attribute("name").value();
        // A property without a name has no usable key and is skipped. When a name occurs twice,
        // the later value wins.
        if (!*name) continue;
        pugi::xml_attribute value = p.attribute("value");
        // Multi-line values are written as the element's text.
        props[name] = Value(std::string(value ? value.value() : p.text().get()));
    }
    return props;
}

// Reads a non-negative integer attribute; absent gives `dflt`, garbage -1.
long intAttr(const pugi::xml_node& node, const char* name, long dflt) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return dflt;
    const char* s = a.value();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // Empty text and numbers too large for a long count as garbage too. A negative number is
    // returned as it stands, so callers must refuse or clamp everything below zero.
    if (end == s || errno != 0) return -1;
    while (*end && isSpace(*end)) ++end;
    // Trailing whitespace is fine but other text is not: "12 " gives 12, "12px" gives -1.
    return *end ? -1 : v;
}

// Reads a finite number of at most 1e9 in size; false when the text does not start with one. An
// absent attribute succeeds and writes 0 over whatever `out` held, so a caller with another
// default must test for the attribute itself.
bool floatAttr(const pugi::xml_node& node, const char* name, float& out) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        out = 0.f;
        return true;
    }
    const char* s = a.value();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = static_cast<float>(v);
    return true;
}

// "map/sub/../x.tsx" -> "map/x.tsx"; keeps leading ".." it cannot resolve.
std::string normalizePath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    const bool absolute = !path.empty() && path[0] == '/';
    // The comparison includes the end of the string so that the last part, which has no slash
    // after it, is handled too; start then moves past the end and the loop stops.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (part == "..") {
            // A kept ".." must not cancel the next one: "../../x.tsx" stays as it is. In an
            // absolute path a ".." at the root is dropped, as there is nothing above it.
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Keeps the slash so that a relative source can be appended directly: "map/a.tmx" gives "map/",
// and a bare "a.tmx" gives an empty string.
std::string dirOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Serves inline and external tile sets alike. It leaves firstGid alone, because that number comes
// from the map file even when the rest is stored elsewhere.
bool readTilesetBody(const pugi::xml_node& ts, Tileset& out, std::string& error) {
    out.name = ts.attribute("name").value();
    const long tw = intAttr(ts, "tilewidth", 0), th = intAttr(ts, "tileheight", 0);
    if (tw < 0 || th < 0 || tw > TMXMapInfo::kMaxTileSide || th > TMXMapInfo::kMaxTileSide) {
        error = "bad tile size in tile set \"" + out.name + "\"";
        return false;
    }
    out.tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
    // Clamping also turns the -1 of an unreadable attribute into 0, so a bad value in these fields
    // is mended, whereas a bad tile size or tile id refuses the file.
    out.spacing = static_cast<int>(std::clamp(intAttr(ts, "spacing", 0), 0L, 4096L));
    out.margin = static_cast<int>(std::clamp(intAttr(ts, "margin", 0), 0L, 4096L));
    out.tileCount = static_cast<int>(std::clamp(intAttr(ts, "tilecount", 0), 0L, 1L << 24));
    out.columns = static_cast<int>(std::clamp(intAttr(ts, "columns", 0), 0L, 1L << 24));
    if (pugi::xml_node img = ts.child("image")) {
        out.imageSource = img.attribute("source").value();
        out.imageSize = Size(static_cast<float>(std::clamp(intAttr(img, "width", 0), 0L, 1L << 16)),
                             static_cast<float>(std::clamp(intAttr(img, "height", 0), 0L, 1L << 16)));
    }
    for (pugi::xml_node tile : ts.children("tile")) {
        const long id = intAttr(tile, "id", -1);
        if (id < 0 || id > static_cast<long>(TMXMapInfo::kGidMask)) {
            error = "bad tile id in tile set \"" + out.name + "\"";
            return false;
        }
        ValueMap props = readProperties(tile);
        // Tiles without properties get no entry, which lets the later lookup by GID treat the
        // presence of an entry as having properties.
        if (!props.empty()) out.tileProperties[static_cast<uint32_t>(id)] = std::move(props);
    }
    return true;
}

// Fills the cells from whichever encoding the data element names. The layer's columns and rows
// must already be set and checked, because they fix the number of cells; success means exactly
// that many were stored.
bool readLayerData(const pugi::xml_node& data, Layer& layer, std::string& error) {
    const size_t expected = static_cast<size_t>(layer.columns) * static_cast<size_t>(layer.rows);
    if (data.child("chunk")) {
        error = "infinite maps (chunked tile data) are not supported";
        return false;
    }
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    if (encoding.empty()) {
        if (!compression.empty()) {
            error = "compression \"" + compression + "\" without an encoding";
            return false;
        }
        layer.cells.clear();
        layer.cells.reserve(expected);
        for (pugi::xml_node tile : data.children("tile")) {
            if (layer.cells.size() == expected) {
                error = "tile data holds more tiles than the layer size";
                return false;
            }
            // A tile element without a gid still takes up a cell, as an empty one with GID 0.
            // Larger numbers are capped below, since cutting them to 32 bits could turn them into
            // some other valid GID.
            const unsigned long long gid = tile.attribute("gid").as_ullong(0);
            layer.cells.push_back(static_cast<uint32_t>(std::min<unsigned long long>(gid, 0xFFFFFFFFull)));
        }
        if (layer.cells.size() != expected) {
            error = "tile data holds fewer tiles than the layer size";
            return false;
        }
        return true;
    }
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "compressed CSV tile data is not supported";
            return false;
        }
        return parseCsv(data.text().get(), expected, layer.cells, error);
    }
    if (encoding != "base64") {
        error = "unknown tile data encoding \"" + encoding + "\"";
        return false;
    }
    std::vector<unsigned char> raw;
    if (!decodeBase64(data.text().get(), raw)) {
        error = "bad Base64 tile data";
        return false;
    }
    std::vector<unsigned char> bytes;
    if (compression.empty()) {
        bytes.swap(raw);
        // Each cell takes four bytes, so a 10 by 10 layer must decode to exactly 400.
        if (bytes.size() != expected * 4) {
            error = bytes.size() < expected * 4 ? "tile data holds fewer tiles than the layer size"
                                                : "tile data holds more tiles than the layer size";
            return false;
        }
    } else if (compression == "zlib" || compression == "gzip") {
        if (!inflateExact(raw, expected * 4, bytes, error)) return false;
    } else {
        error = "unknown tile data compression \"" + compression + "\"";
        return false;
    }
    layer.cells.resize(expected);
    for (size_t i = 0; i < expected; ++i) {
        const unsigned char* b = &bytes[i * 4];
        // The bytes are stored lowest first. Joining them by shifts gives the same result on any
        // machine: 01 00 00 80 becomes 0x80000001, which is tile 1 with the horizontal flip flag.
        layer.cells[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    return true;
}

}  // namespace

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string xml = fu->getStringFromFile(tmxFile);
    if (xml.empty()) {
        log("TMX: %s: file not found or empty", tmxFile.c_str());
        return nullptr;
    }
    return createWithXML(xml, dirOf(tmxFile), tmxFile);
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& xml, const std::string& resourceDir, const std::string& name) {
    return initAutoreleasedBy(new TMXMapInfo(), [&](TMXMapInfo& info) {
        info.fileName_ = name;
        std::string error;
        if (info.parse(xml, resourceDir, error)) return true;
        // Parsing only fills the error string, and this is where it is logged, so a refused map
        // gives a single line carrying the caller's label.
        log("TMX: %s: %s", name.c_str(), error.c_str());
        return false;
    });
}

// Works from the header down, since later steps use earlier results: layers fall back on the map
// size, and objects need the map height in pixels. Members may be partly filled when it returns
// false, so the description must then be dropped.
bool TMXMapInfo::parse(const std::string& xml, const std::string& resourceDir, std::string& error) {
    if (xml.size() > kMaxFileBytes) {
        error = "file too large";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        error = std::string("bad XML (") + res.description() + " at byte " + std::to_string(res.offset) + ")";
        return false;
    }
    pugi::xml_node map = doc.child("map");
    if (!map) {
        error = "no <map> element";
        return false;
    }
    // A map that names no orientation counts as orthogonal.
    orientation_ = map.attribute("orientation").as_string("orthogonal");
    if (orientation_ != "orthogonal") {
        error = "unsupported orientation \"" + orientation_ + "\"";
        return false;
    }
    if (map.attribute("infinite").as_int(0) != 0) {
        error = "infinite maps are not supported";
        return false;
    }
    const long cols = intAttr(map, "width", -1), rows = intAttr(map, "height", -1);
    // The default of -1 makes both attributes required. The sides are tested before the product,
    // which keeps the multiplication small enough not to overflow. 4096 by 1024 is exactly the
    // cell limit and passes; one row more is refused.
    if (cols < 1 || rows < 1 || cols > kMaxSide || rows > kMaxSide || cols * rows > kMaxCells) {
        error = "bad or too large map size";
        return false;
    }
    const long tw = intAttr(map, "tilewidth", -1), th = intAttr(map, "tileheight", -1);
    if (tw < 1 || th < 1 || tw > kMaxTileSide || th > kMaxTileSide) {
        error = "bad tile size";
        return false;
    }
    mapSize_ = Size(static_cast<float>(cols), static_cast<float>(rows));
    tileSize_ = Size(static_cast<float>(tw), static_cast<float>(th));
    properties_ = readProperties(map);
    const float heightPx = static_cast<float>(rows * th);

    // Tile sets.
    for (pugi::xml_node ts : map.children("tileset")) {
        Tileset set;
        const long firstGid = intAttr(ts, "firstgid", -1);
        if (firstGid < 1 || firstGid > static_cast<long>(kGidMask)) {
            error = "tile set without a valid firstgid";
            return false;
        }
        set.firstGid = static_cast<uint32_t>(firstGid);
        if (pugi::xml_attribute src = ts.attribute("source")) {
            // The source is relative to the map's directory. Resolving "." and ".." first gives
            // the file lookup a plain path wherever it can be worked out.
            const std::string path = normalizePath(resourceDir + src.value());
            const std::string tsx = FileUtils::getInstance()->getStringFromFile(path);
            if (tsx.empty() || tsx.size() > kMaxFileBytes) {
                error = "external tile set \"" + path + "\" not found";
                return false;
            }
            pugi::xml_document tsDoc;
            pugi::xml_node root;
            if (!tsDoc.load_buffer(tsx.data(), tsx.size()) || !(root = tsDoc.child("tileset"))) {
                error = "external tile set \"" + path + "\" is malformed";
                return false;
            }
            if (!readTilesetBody(root, set, error)) return false;
        } else if (!readTilesetBody(ts, set, error)) {
            return false;
        }
        // Turns ids local to the set into GIDs for the whole map: with a firstgid of 101, id 4 is
        // stored under 105. A GID above the mask is left out because lookups mask their argument
        // and could never reach it. If two sets claim one GID, the set later in the file wins.
        for (const auto& [id, props] : set.tileProperties) {
            const uint64_t gid = static_cast<uint64_t>(set.firstGid) + id;
            if (gid <= kGidMask) gidProperties_[static_cast<uint32_t>(gid)] = props;
        }
        tilesets_.push_back(std::move(set));
    }
    // The lookup by GID stops at the first set that starts too high, so it relies on this order.
    // Sets with an equal firstgid keep their file order.
    std::stable_sort(tilesets_.begin(), tilesets_.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });

    // Layers and object groups, in file order, also inside <group> elements.
    long totalCells = 0;
    long objectCount = 0;
    // The counters are references to the parse's own totals, so the cell and object limits cover
    // the whole file however its layers are spread over groups.
    struct Walker {
        TMXMapInfo& self;
        long cols, rows;
        float heightPx;
        long& totalCells;
        long& objectCount;
        std::string& error;

        bool walk(const pugi::xml_node& parent, int depth) {
            if (depth > kMaxGroupDepth) {
                error = "layer groups nested too deeply";
                return false;
            }
            // Visiting children in order and entering a group on the spot keeps the layers in file
            // order. Elements with other names are passed over.
            for (pugi::xml_node n : parent.children()) {
                const std::string_view tag = n.name();
                if (tag == "layer") {
                    if (!layer(n)) return false;
                } else if (tag == "objectgroup") {
                    if (!objectGroup(n)) return false;
                } else if (tag == "group") {
                    if (!walk(n, depth + 1)) return false;
                }
            }
            return true;
        }

        bool layer(const pugi::xml_node& n) {
            if (self.layers_.size() >= static_cast<size_t>(kMaxLayers)) {
                error = "too many layers";
                return false;
            }
            Layer l;
            l.name = n.attribute("name").value();
            // A layer that gives no size of its own takes the map's; an unreadable one becomes -1
            // and is refused.
            const long lc = intAttr(n, "width", cols), lr = intAttr(n, "height", rows);
            if (lc < 1 || lr < 1 || lc > kMaxSide || lr > kMaxSide || lc * lr > kMaxCells) {
                error = "bad or too large size of layer \"" + l.name + "\"";
                return false;
            }
            // Added before the tile data is decoded, so a layer that breaks the total limit is
            // refused without allocating its cells.
            totalCells += lc * lr;
            if (totalCells > kMaxTotalCells) {
                error = "too many tiles in all layers";
                return false;
            }
            l.columns = static_cast<int>(lc);
            l.rows = static_cast<int>(lr);
            l.visible = n.attribute("visible").as_int(1) != 0;
            float opacity = 1.f, ox = 0.f, oy = 0.f;
            if (!floatAttr(n, "opacity", opacity) || !floatAttr(n, "offsetx", ox) || !floatAttr(n, "offsety", oy)) {
                error = "bad number in layer \"" + l.name + "\"";
                return false;
            }
            // An absent opacity was read as 0, which would make the layer invisible. Testing for
            // the attribute leaves the layer's default of 1 in place.
            if (n.attribute("opacity")) l.opacity = std::clamp(opacity, 0.f, 1.f);
            // The file's y runs down and the node's runs up, so an offsety of 10 becomes -10.
            l.offset = Vec2(ox, -oy);
            l.properties = readProperties(n);
            pugi::xml_node data = n.child("data");
            if (!data) {
                error = "layer \"" + l.name + "\" has no tile data";
                return false;
            }
            std::string why;
            if (!readLayerData(data, l, why)) {
                error = "layer \"" + l.name + "\": " + why;
                return false;
            }
            self.layers_.push_back(std::move(l));
            return true;
        }

        bool objectGroup(const pugi::xml_node& n) {
            TMXObjectGroup* group = TMXObjectGroup::create();
            group->setGroupName(n.attribute("name").value());
            float ox = 0.f, oy = 0.f;
            if (!floatAttr(n, "offsetx", ox) || !floatAttr(n, "offsety", oy)) {
                error = "bad number in object group \"" + group->getGroupName() + "\"";
                return false;
            }
            group->setPositionOffset(Vec2(ox, -oy));
            group->getProperties() = readProperties(n);
            for (pugi::xml_node o : n.children("object")) {
                // Counts objects over all groups, not per group.
                if (++objectCount > kMaxObjects) {
                    error = "too many objects";
                    return false;
                }
                float x, y, w, h;
                if (!floatAttr(o, "x", x) || !floatAttr(o, "y", y) || !floatAttr(o, "width", w) ||
                    !floatAttr(o, "height", h)) {
                    error = "bad number in an object of group \"" + group->getGroupName() + "\"";
                    return false;
                }
                ValueMap obj;
                obj["name"] = Value(std::string(o.attribute("name").value()));
                pugi::xml_attribute type = o.attribute("type");
                // The type may be written under either attribute name; "type" wins when both are
                // present, and with neither the value is an empty string.
                if (!type) type = o.attribute("class");
                obj["type"] = Value(std::string(type.value()));
                obj["id"] = Value(o.attribute("id").as_int(0));
                obj["x"] = Value(x);
                // The file's y runs down to the object's top edge (a tile
                // object's bottom edge); the game wants the bottom edge, y up.
                const bool tileObject = static_cast<bool>(o.attribute("gid"));
                // On a map 320 pixels high, an object at y 100 with height 32 gets 188, its bottom
                // edge. A tile object at the same y already refers to its bottom edge and gets
                // 220.
                obj["y"] = Value(tileObject ? heightPx - y : heightPx - y - h);
                obj["width"] = Value(w);
                obj["height"] = Value(h);
                if (tileObject) {
                    const unsigned long long gid = o.attribute("gid").as_ullong(0);
                    // With the flip flags masked off, the number fits in a positive int.
                    obj["gid"] = Value(static_cast<int>(static_cast<uint32_t>(gid) & kGidMask));
                }
                // Properties override attributes: the game's text property
                // "id" (a pattern name) must win over the file's object id.
                for (auto& [k, v] : readProperties(o)) obj[k] = std::move(v);
                group->getObjects().push_back(Value(std::move(obj)));
            }
            self.objectGroups_.pushBack(group);
            return true;
        }
    };
    Walker walker{*this, cols, rows, heightPx, totalCells, objectCount, error};
    return walker.walk(map, 0);
}

// Takes the last set whose firstgid is not above the GID. With sets starting at 1 and 101, GID 100
// belongs to the first and 250 to the second. The set's tile count is not consulted, so the last
// set also answers for every higher GID. The pointer refers into this description and is valid
// only as long as it lives.
const TMXMapInfo::Tileset* TMXMapInfo::getTilesetForGID(uint32_t gid) const {
    gid &= kGidMask;
    if (gid == 0) return nullptr;
    const Tileset* found = nullptr;
    for (const Tileset& ts : tilesets_) {
        if (ts.firstGid <= gid) found = &ts;
        else break;
    }
    return found;
}

// Names need not be unique; the first match in file order is returned, or nullptr when there is
// none.
const TMXMapInfo::Layer* TMXMapInfo::getLayer(const std::string& name) const {
    for (const Layer& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

TMXObjectGroup* TMXMapInfo::getObjectGroup(const std::string& name) const {
    for (TMXObjectGroup* g : objectGroups_)
        if (g->getGroupName() == name) return g;
    return nullptr;
}

const ValueMap& TMXMapInfo::getPropertiesForGID(uint32_t gid) const {
    // One shared empty map gives the returned reference something lasting to refer to when the
    // tile has no properties.
    static const ValueMap kEmpty;
    auto it = gidProperties_.find(gid & kGidMask);
    return it == gidProperties_.end() ? kEmpty : it->second;
}

bool TMXMapInfo::hasPropertiesForGID(uint32_t gid) const { return gidProperties_.count(gid & kGidMask) != 0; }

}  // namespace engine
