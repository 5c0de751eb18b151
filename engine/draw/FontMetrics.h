// Text measurement and drawing with FreeType, for TTF labels: a text is
// drawn from the same faces and layout it is measured with.
//
// A text is measured as UTF-8, split into lines at '\n': its width is the
// widest line's sum of unhinted advances (plus kerning where the font has
// it), rounded up to whole pixels; its height is the number of lines times
// the font's line height at that size. An empty text measures 0 x 0.
// Invalid UTF-8 bytes count as U+FFFD each.
//
// Fonts are found through the file utilities and face 0 of the file is used
// (a .ttc collection works). Faces stay cached until clearCache. When a font
// file is missing or unreadable, one line is logged per font name and the
// fallback metric is used: each code point at or above U+2E80 (CJK and
// wider scripts) advances by the pixel size, every other one by half of it,
// and the line height is ceil(1.25 x pixel size); such text is not drawn.
//
// Drawing: each line is laid out pen position by pen position as measured,
// its baseline the face's ascender below the line's top; glyphs are rendered
// unhinted and anti-aliased, and ink reaching outside the measured box is cut.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// A drawn text: 8-bit coverage, top row first, exactly the measured size.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    bool empty() const { return width <= 0 || height <= 0; }
};

class FontMetrics {
public:
    static FontMetrics* getInstance();

    Size measure(const std::string& fontFile, float pixelSize, const std::string& utf8Text);
    float lineHeight(const std::string& fontFile, float pixelSize);
    // The text drawn at its measured size, each line aligned within the
    // widest; empty for an empty text or a font that does not load.
    TextBitmap render(const std::string& fontFile, float pixelSize, const std::string& utf8Text,
                      TextHAlignment align = TextHAlignment::LEFT);
    // True when the font loads (so measurement is real, not the fallback).
    bool isFontAvailable(const std::string& fontFile);

    // Closes every face and forgets the missing-font log lines.
    void clearCache();

    ~FontMetrics();

private:
    friend class EngineContext;
    FontMetrics();
    struct Face;
    Face* face(const std::string& fontFile);  // with mutex_ held; nullptr when missing
    struct Layout;
    // With mutex_ held and the face sized: each line's glyphs at their pen positions.
    static void layOut(Face& face, long size26_6, const std::u32string& text, Layout& out);

    std::mutex mutex_;
    void* library_ = nullptr;  // FT_Library, kept opaque here
    std::map<std::string, std::unique_ptr<Face>> faces_;
    std::set<std::string> missing_;
};

}  // namespace engine
