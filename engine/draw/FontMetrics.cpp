/*
 * Measures and rasterises text with FreeType, one request at a time under a mutex. A request turns
 * its pixel size into 26.6 fixed point, finds or opens the cached face, sets that face's size and
 * only then lays the text out into pen positions and line widths. Measuring reads the widths,
 * while rendering also paints the glyphs into a coverage buffer; sharing the layout and the
 * rounding gives the picture its measured size. The open faces, their cached advances and the
 * names of fonts that failed are the state the mutex guards.
 */
#include "engine/draw/FontMetrics.h"
#include "engine/platform/ServiceSlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "engine/platform/Utf8.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

// The face and the bytes it reads live and die together. The destructor's body runs before the
// members are destroyed, so the face is closed while its bytes still exist.
struct FontMetrics::Face {
    FT_Face face = nullptr;
    std::vector<unsigned char> bytes;  // FreeType reads the font from here
    // Starts at -1, which toSize26_6 cannot return, so the first setSize on a new face reaches
    // FreeType.
    long currentSize = -1;             // 26.6 pixel size last set
    // advance (16.16 pixels) by (26.6 size, code point)
    std::unordered_map<uint64_t, FT_Fixed> advances;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// Pixels to 26.6 fixed point: 12.5 becomes 800. The negated test also turns NaN into 0, which
// callers take as nothing to measure. The cap gives at most 262144, which fits the upper half of
// the advance key in layOut.
long toSize26_6(float pixelSize) {
    if (!(pixelSize > 0.f)) return 0;
    if (pixelSize > 4096.f) pixelSize = 4096.f;
    return std::lround(pixelSize * 64.f);
}

}  // namespace

FontMetrics* FontMetrics::getInstance() { return ServiceSlot<FontMetrics>::current(); }

FontMetrics::FontMetrics() = default;

// Faces go before the library, because FT_Done_FreeType would destroy them too and ~Face would
// then close them a second time.
FontMetrics::~FontMetrics() {
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// The library stays open for later faces. A font name that failed before is tried again on its
// next use.
void FontMetrics::clearCache() {
    std::lock_guard<std::mutex> lock(mutex_);
    faces_.clear();
    missing_.clear();
}

// The returned pointer is owned by faces_ and lasts until clearCache or destruction, so callers
// use it only while they hold the lock.
FontMetrics::Face* FontMetrics::face(const std::string& fontFile) {
    auto it = faces_.find(fontFile);
    if (it != faces_.end()) return it->second.get();
    if (missing_.count(fontFile)) return nullptr;

    // Recording the name makes later calls stop at the missing_ check, without reading the file or
    // logging again.
    auto fail = [&](const char* why) -> Face* {
        missing_.insert(fontFile);
        log("font %s %s; text is measured with the fallback metric", fontFile.c_str(), why);
        return nullptr;
    };
    if (!library_) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return fail("cannot be read (FreeType did not start)");
        library_ = lib;
    }
    auto f = std::make_unique<Face>();
    f->bytes = FileUtils::getInstance()->getDataFromFile(fontFile);
    if (f->bytes.empty()) return fail("is missing");
    // FreeType does not copy this buffer, so bytes must not be changed or resized while the face
    // is open.
    if (FT_New_Memory_Face(static_cast<FT_Library>(library_), f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), 0,
                           &f->face) != 0 ||
        !FT_IS_SCALABLE(f->face)) {
        // Closed and nulled by hand, so that ~Face does not close it again when f goes out of
        // scope.
        if (f->face) FT_Done_Face(f->face);
        f->face = nullptr;
        return fail("is not a usable scalable font");
    }
    Face* raw = f.get();
    faces_.emplace(fontFile, std::move(f));
    return raw;
}

bool FontMetrics::isFontAvailable(const std::string& fontFile) {
    std::lock_guard<std::mutex> lock(mutex_);
    return face(fontFile) != nullptr;
}

namespace {

// At 10 pixels this is ceil(12.5) = 13.
float fallbackLineHeight(float pixelSize) { return std::ceil(1.25f * pixelSize); }

// The size is state of the shared face, so it must be set before metrics, advances or glyphs are
// read. At 72 dpi a point equals a pixel, which lets the 26.6 pixel size pass as a point size;
// width 0 means the same as the height.
bool setSize(FT_Face face, long size26_6, long& current) {
    if (current == size26_6) return true;
    if (FT_Set_Char_Size(face, 0, size26_6, 72, 72) != 0) return false;
    current = size26_6;
    return true;
}

}  // namespace

float FontMetrics::lineHeight(const std::string& fontFile, float pixelSize) {
    const long size = toSize26_6(pixelSize);
    if (size == 0) return 0.f;
    std::lock_guard<std::mutex> lock(mutex_);
    Face* f = face(fontFile);
    if (!f || !setSize(f->face, size, f->currentSize)) return fallbackLineHeight(size / 64.f);
    return std::ceil(static_cast<float>(f->face->size->metrics.height) / 64.f);
}

// Both lists have one entry per line and share the line index.
struct FontMetrics::Layout {
    struct Glyph {
        FT_UInt index;
        double penX;  // pixels from the line's start
    };
    std::vector<std::vector<Glyph>> lines;
    std::vector<double> widths;  // pixels, unrounded
};

// Output starts with one open line and each '\n' opens another, so "a\n" gives two lines, the
// second of width 0. Kerning moves the pen before a glyph's position is stored, its advance after.
void FontMetrics::layOut(Face& f, long size, const std::u32string& text, Layout& out) {
    out.lines.assign(1, {});
    out.widths.assign(1, 0.0);
    double line = 0.0;
    FT_UInt previous = 0;
    for (char32_t cp : text) {
        if (cp == U'\n') {
            out.widths.back() = line;
            out.lines.emplace_back();
            out.widths.push_back(0.0);
            line = 0.0;
            previous = 0;
            continue;
        }
        const FT_UInt glyph = FT_Get_Char_Index(f.face, cp);
        // Glyph index 0 stands for a character the font lacks, and previous is 0 at a line's
        // start; neither is kerned.
        if (previous && glyph && FT_HAS_KERNING(f.face)) {
            FT_Vector kern{};
            if (FT_Get_Kerning(f.face, previous, glyph, FT_KERNING_UNFITTED, &kern) == 0)
                line += static_cast<double>(kern.x) / 64.0;
        }
        out.lines.back().push_back({glyph, line});
        // Size in the upper 32 bits and code point in the lower, so two sizes of one character
        // never share an entry.
        const uint64_t key = (static_cast<uint64_t>(size) << 32) | cp;
        FT_Fixed advance = 0;
        auto it = f.advances.find(key);
        if (it != f.advances.end()) {
            advance = it->second;
        } else {
            // A failed lookup is cached as 0, so that character takes no width. Advances are
            // 16.16: 655360 is 10 pixels.
            if (FT_Get_Advance(f.face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP, &advance) != 0) advance = 0;
            f.advances.emplace(key, advance);
        }
        line += static_cast<double>(advance) / 65536.0;
        previous = glyph;
    }
    out.widths.back() = line;
}

namespace {

// Whole pixels of a width, with a hair of tolerance so 12.0000001 does not round up to 13.
float roundUp(double width) { return static_cast<float>(std::ceil(width - 1e-4)); }

}  // namespace

Size FontMetrics::measure(const std::string& fontFile, float pixelSize, const std::string& utf8Text) {
    const long size = toSize26_6(pixelSize);
    if (utf8Text.empty() || size == 0) return Size();
    const std::u32string text = decodeUtf8(utf8Text);

    std::lock_guard<std::mutex> lock(mutex_);
    Face* f = face(fontFile);
    if (!f || !setSize(f->face, size, f->currentSize)) {
        // Works from the capped, rounded size. At 20 pixels a line of two Latin letters is 10 + 10
        // = 20 wide, and two such lines are 2 x 25 = 50 high.
        const float px = static_cast<float>(size) / 64.f;
        double widest = 0.0, line = 0.0;
        int lines = 1;
        for (char32_t cp : text) {
            if (cp == U'\n') {
                widest = std::max(widest, line);
                line = 0.0;
                ++lines;
                continue;
            }
            line += cp >= 0x2E80 ? px : px / 2.f;
        }
        // The last line has no '\n' after it, so it is compared here.
        widest = std::max(widest, line);
        return Size(roundUp(widest), fallbackLineHeight(px) * static_cast<float>(lines));
    }
    Layout layout;
    layOut(*f, size, text, layout);
    const double widest = *std::max_element(layout.widths.begin(), layout.widths.end());
    const float height = std::ceil(static_cast<float>(f->face->size->metrics.height) / 64.f);
    return Size(roundUp(widest), height * static_cast<float>(layout.lines.size()));
}

TextBitmap FontMetrics::render(const std::string& fontFile, float pixelSize, const std::string& utf8Text,
                               TextHAlignment align) {
    TextBitmap out;
    const long size = toSize26_6(pixelSize);
    if (utf8Text.empty() || size == 0) return out;
    const std::u32string text = decodeUtf8(utf8Text);

    std::lock_guard<std::mutex> lock(mutex_);
    Face* f = face(fontFile);
    if (!f || !setSize(f->face, size, f->currentSize)) return out;
    Layout layout;
    layOut(*f, size, text, layout);
    const double widest = *std::max_element(layout.widths.begin(), layout.widths.end());
    const FT_Size_Metrics& m = f->face->size->metrics;
    const int lineHeight = static_cast<int>(std::ceil(static_cast<float>(m.height) / 64.f));
    out.width = static_cast<int>(roundUp(widest));
    out.height = lineHeight * static_cast<int>(layout.lines.size());
    // A lone newline ends here: width 0, the height of two lines and no coverage.
    if (out.empty()) return out;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    const double ascender = static_cast<double>(m.ascender) / 64.0;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        // Room left beside this line, from unrounded widths: 60 in a widest of 100 leaves 40, so
        // the line starts at 20 when centred and at 40 when right-aligned.
        const double slack = widest - layout.widths[l];
        const double start = align == TextHAlignment::CENTER  ? slack / 2.0
                             : align == TextHAlignment::RIGHT ? slack
                                                              : 0.0;
        const int baseline = static_cast<int>(std::lround(static_cast<double>(l) * lineHeight + ascender));
        for (const Layout::Glyph& g : layout.lines[l]) {
            // Each load overwrites the face's single glyph slot, so the bitmap is copied out
            // before the next one. A glyph that fails is skipped and the rest keep their places.
            if (FT_Load_Glyph(f->face, g.index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
            const FT_GlyphSlot slot = f->face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.num_grays != 256) continue;
            const int x0 = static_cast<int>(std::lround(start + g.penX)) + slot->bitmap_left;
            // bitmap_top counts upwards from the baseline to the bitmap's first row, hence the
            // subtraction.
            const int y0 = baseline - slot->bitmap_top;
            for (unsigned r = 0; r < bm.rows; ++r) {
                const int y = y0 + static_cast<int>(r);
                if (y < 0 || y >= out.height) continue;
                // Rows are pitch bytes apart, which need not equal the bitmap's width.
                const unsigned char* src = bm.buffer + static_cast<long>(r) * bm.pitch;
                uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * out.width;
                for (unsigned c = 0; c < bm.width; ++c) {
                    const int x = x0 + static_cast<int>(c);
                    if (x < 0 || x >= out.width) continue;
                    // Overlapping glyphs keep the stronger coverage.
                    dst[x] = std::max<uint8_t>(dst[x], src[c]);
                }
            }
        }
    }
    return out;
}

}  // namespace engine
