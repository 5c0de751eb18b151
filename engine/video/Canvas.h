// The software rasteriser every drawing backend draws with: an opaque RGBA
// surface addressed in design units (origin lower-left, y up, one unit a
// pixel) with a stack of clips.
//
// Shapes are convex polygons; a pixel is covered when its centre lies inside
// (left and bottom edges in, right and top edges out), so abutting shapes
// neither overlap nor leave gaps. Colours blend "source over" with straight
// alpha, or add. While clips are pushed only the pixels inside all of them
// are written: a clip is an axis-aligned box (kept as a pixel rectangle) or
// a mask of marked shapes.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/video/Image.h"

namespace engine {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    // The pixels drawn so far (top row first, alpha always 255).
    const Image& image() const { return image_; }

    // Fills everything (clips ignored) and drops every clip.
    void clear(const Color4B& colour);

    // Calls span(row, x0, x1) for each row's covered pixels [x0, x1) of a
    // convex polygon given in design units, within the current clip box;
    // rows count from the top.
    template <class Span>
    void forEachSpan(const Vec2* points, int count, Span&& span) const;

    // Fills a convex polygon; shade(designX, designY) gives each covered
    // pixel's colour (at its centre), blended over what is there (or, with
    // `additive`, added to it, scaled by its alpha).
    template <class Shade>
    void fillConvex(const Vec2* points, int count, Shade&& shade, bool additive = false);
    void fillConvex(const Vec2* points, int count, Rgba colour) {
        fillConvex(points, count, [colour](float, float) { return colour; });
    }

    // Fills a convex polygon from a picture: the pixel whose centre is at
    // design (x, y) shows the texel (ax x + bx, ay y + by) of `src`, tinted,
    // where that texel lies in [tx0, tx1) x [ty0, ty1) (within the picture);
    // elsewhere nothing. The fast path of axis-aligned pictures.
    void blit(const Vec2* points, int count, const Image& src, float ax, float bx, float ay, float by, int tx0, int tx1,
              int ty0, int ty1, Rgba tint);

    // Clipping. A box: design x in [x0, x1), y in [y0, y1), by pixel centres.
    void pushClipBox(float x0, float y0, float x1, float y1);
    // A mask: begin it, mark its shapes, then push it. The pushed mask is
    // the shapes (or, inverted, everything else) within the current clip.
    void beginMask();
    void markMask(const Vec2* points, int count);
    void pushMask(bool inverted);
    // Drops the innermost clip, box or mask.
    void popClip();
    size_t clipDepth() const { return clips_.size(); }

    // round((src alpha + dst (255 - alpha)) / 255): what every blend of the canvas computes.
    static uint8_t blendChannel(uint8_t dst, uint8_t src, unsigned alpha) {
        return static_cast<uint8_t>((src * alpha + dst * (255u - alpha) + 127u) / 255u);
    }
    static uint8_t addChannel(uint8_t dst, uint8_t src, unsigned alpha) {
        const unsigned v = dst + (src * alpha + 127) / 255;
        return static_cast<uint8_t>(v > 255 ? 255 : v);
    }

private:
    // Pixel rectangle: columns [c0, c1), rows [r0, r1); `mask` owned by this clip.
    struct Clip {
        int c0, r0, c1, r1;
        bool mask;
    };
    Clip box() const { return clips_.empty() ? Clip{0, 0, width(), height(), false} : clips_.back(); }
    const uint8_t* currentMask() const { return masks_.empty() ? nullptr : masks_.back().data(); }
    // Writes n texels (RGBA) over n pixels, source over.
    static void compositeRow(uint8_t* dst, const uint8_t* src, int n);

    Image image_;
    std::vector<Clip> clips_;
    std::vector<std::vector<uint8_t>> masks_;       // 1 = may be drawn
    std::vector<std::vector<uint8_t>> spareMasks_;  // buffers to reuse
    std::vector<uint8_t> pending_;                  // the mask being built
    std::vector<uint8_t> row_;                      // one span's texels
};

template <class Span>
void Canvas::forEachSpan(const Vec2* p, int n, Span&& span) const {
    if (n < 3) return;
    float minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < n; ++i) {
        minY = std::fmin(minY, p[i].y);
        maxY = std::fmax(maxY, p[i].y);
    }
    if (!std::isfinite(minY) || !std::isfinite(maxY)) return;
    const int h = height();
    const Clip clip = box();
    // Row r has its centre at design y = h - r - 0.5; covered when minY <= y < maxY.
    int firstRow = static_cast<int>(std::floor(h - maxY - 0.5f)) + 1;
    int lastRow = static_cast<int>(std::floor(h - minY - 0.5f));
    if (firstRow < clip.r0) firstRow = clip.r0;
    if (lastRow > clip.r1 - 1) lastRow = clip.r1 - 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        const float y = h - row - 0.5f;
        float x0 = INFINITY, x1 = -INFINITY;
        for (int i = 0, j = n - 1; i < n; j = i++) {
            const Vec2& a = p[j];
            const Vec2& b = p[i];
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
                const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                x0 = std::fmin(x0, x);
                x1 = std::fmax(x1, x);
            }
        }
        if (!(x0 < x1)) continue;
        // Pixel c is covered when x0 <= c + 0.5 < x1.
        int c0 = static_cast<int>(std::ceil(x0 - 0.5f));
        int c1 = static_cast<int>(std::ceil(x1 - 0.5f));
        if (c0 < clip.c0) c0 = clip.c0;
        if (c1 > clip.c1) c1 = clip.c1;
        if (c0 < c1) span(row, c0, c1);
    }
}

template <class Shade>
void Canvas::fillConvex(const Vec2* points, int count, Shade&& shade, bool additive) {
    const uint8_t* mask = currentMask();
    const int h = height(), w = width();
    forEachSpan(points, count, [&](int row, int c0, int c1) {
        const float y = h - row - 0.5f;
        uint8_t* px = image_.pixel(c0, row);
        const uint8_t* m = mask ? mask + static_cast<size_t>(row) * w + c0 : nullptr;
        for (int c = c0; c < c1; ++c, px += 4) {
            if (m && !*m++) continue;
            const Rgba s = shade(c + 0.5f, y);
            if (s.a == 0) continue;
            if (additive) {
                px[0] = addChannel(px[0], s.r, s.a);
                px[1] = addChannel(px[1], s.g, s.a);
                px[2] = addChannel(px[2], s.b, s.a);
            } else if (s.a == 255) {
                px[0] = s.r, px[1] = s.g, px[2] = s.b;
            } else {
                px[0] = blendChannel(px[0], s.r, s.a);
                px[1] = blendChannel(px[1], s.g, s.a);
                px[2] = blendChannel(px[2], s.b, s.a);
            }
        }
    });
}

}  // namespace engine
