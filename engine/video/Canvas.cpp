/*
 * Lays rows of picture texels over an opaque pixel surface and keeps the stack of clips that
 * limits all drawing. blit turns a convex shape into rows through forEachSpan, picks one row of
 * texels, tints and masks them in a scratch buffer, then composites them. Clips nest by narrowing:
 * a pushed box is cut to the enclosing rectangle and a pushed mask is combined with the enclosing
 * mask, so drawing consults just the top of each stack. A mask is built in pending_ by beginMask,
 * markMask and pushMask, in that order.
 */
#include "engine/video/Canvas.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

static_assert(std::endian::native == std::endian::little, "texels are read as little-endian RGBA words");

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Two channels at once (bits 0-7 and 16-23 of each word): round((s a + d (255 - a)) / 255),
// exactly, by Blinn's division (x + 128 + ((x + 128) >> 8)) >> 8.
inline uint32_t blendPair(uint32_t s, uint32_t d, uint32_t a) {
    // Each 16-bit lane stays below 65536 (at most 65153 + 254), so nothing carries into its
    // neighbour. With s = 200, d = 100, a = 128 the lane holds 38300 + 128 = 38428; adding 38428
    // >> 8 = 150 gives 38578, and the last shift gives 150.
    uint32_t x = s * a + d * (255u - a) + 0x00800080u;
    x += (x >> 8) & 0x00FF00FFu;
    return (x >> 8) & 0x00FF00FFu;
}

// Source over, straight alpha, for any texels (clear and opaque included);
// a loop of plain word arithmetic the compiler vectorises (GCC does so at its
// full optimisation only, asked for here).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3")))
#endif
void blendSpan(uint8_t* __restrict dst, const uint8_t* __restrict src, int n) {
    for (int k = 0; k < n; ++k) {
        const uint32_t s = load32(src + k * 4), d = load32(dst + k * 4), a = s >> 24;
        const uint32_t out = blendPair(s & 0x00FF00FFu, d & 0x00FF00FFu, a) |
                             (blendPair((s >> 8) & 0xFFu, (d >> 8) & 0xFFu, a) << 8) | 0xFF000000u;
        std::memcpy(dst + k * 4, &out, 4);
    }
}

}  // namespace

Canvas::Canvas(int width, int height) : image_(width > 0 ? width : 1, height > 0 ? height : 1) {
    clear(Color4B(0, 0, 0, 255));
}

// Clips are popped one by one so that their mask buffers return to spareMasks_. The colour's alpha
// is ignored because the surface stays opaque; the first row is filled, then copied to the others.
void Canvas::clear(const Color4B& colour) {
    while (!clips_.empty()) popClip();
    pending_.clear();
    const uint8_t one[4] = {colour.r, colour.g, colour.b, 255};
    const size_t rowBytes = static_cast<size_t>(image_.width) * 4;
    uint8_t* out = image_.rgba.data();
    for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(out + i, one, 4);
    for (int y = 1; y < image_.height; ++y) std::memcpy(out + y * rowBytes, out, rowBytes);
}

void Canvas::compositeRow(uint8_t* dst, const uint8_t* src, int n) {
    // Pictures are mostly runs of opaque and of clear texels: by blocks of
    // eight, copy the opaque ones, skip the clear ones, blend the others.
    constexpr int kBlock = 8;
    int k = 0;
    for (; k + kBlock <= n; k += kBlock) {
        // all keeps 0xFF at the top only if the eight alphas are 255; any stays 0 only if they are
        // 0. The copied texels then carry alpha 255, so the surface stays opaque.
        uint32_t all = 0xFF000000u, any = 0;
        for (int i = 0; i < kBlock; ++i) {
            const uint32_t alpha = load32(src + (k + i) * 4) & 0xFF000000u;
            all &= alpha;
            any |= alpha;
        }
        if (any == 0) continue;
        if (all == 0xFF000000u) std::memcpy(dst + k * 4, src + k * 4, kBlock * 4);
        else blendSpan(dst + k * 4, src + k * 4, kBlock);
    }
    if (k < n) blendSpan(dst + k * 4, src + k * 4, n - k);
}

void Canvas::blit(const Vec2* points, int count, const Image& src, float ax, float bx, float ay, float by, int tx0,
                  int tx1, int ty0, int ty1, Rgba tint) {
    tx0 = std::max(tx0, 0), ty0 = std::max(ty0, 0);
    tx1 = std::min(tx1, src.width), ty1 = std::min(ty1, src.height);
    if (tx0 >= tx1 || ty0 >= ty1 || tint.a == 0) return;
    const bool plain = (tint.r & tint.g & tint.b & tint.a) == 255;
    const uint8_t* mask = currentMask();
    const int h = height(), w = width();
    if (row_.size() < static_cast<size_t>(w) * 4) row_.resize(static_cast<size_t>(w) * 4);
    uint8_t* scratch = row_.data();
    const int64_t step = static_cast<int64_t>(static_cast<double>(ax) * 65536.0);
    forEachSpan(points, count, [&](int row, int c0, int c1) {
        const float fy = ay * (h - row - 0.5f) + by;
        if (!(fy >= ty0 && fy < ty1)) return;
        const uint8_t* texRow = src.pixel(0, static_cast<int>(fy));
        // The columns whose texel x lies in [tx0, tx1): tx0 <= ax (c + 0.5) + bx < tx1.
        if (ax > 0.f) {
            // For ax = 2, bx = 0 and texels [0, 8) the end is ceil(4 - 0.5) = 4: column 3 shows
            // texel 7, and column 4 would show 9.
            c0 = std::max(c0, static_cast<int>(std::ceil((tx0 - bx) / ax - 0.5f)));
            c1 = std::min(c1, static_cast<int>(std::ceil((tx1 - bx) / ax - 0.5f)));
        } else if (ax < 0.f) {
            // A negative ax mirrors the picture and swaps the roles of the bounds. For ax = -1, bx
            // = 8 and texels [0, 8) the columns are 0 to 7, showing texels 7 down to 0.
            c0 = std::max(c0, static_cast<int>(std::floor((tx1 - bx) / ax - 0.5f)) + 1);
            c1 = std::min(c1, static_cast<int>(std::floor((tx0 - bx) / ax - 0.5f)) + 1);
        } else if (!(bx >= tx0 && bx < tx1)) {
            return;
        }
        if (c0 >= c1) return;
        const int n = c1 - c0;
        // Texel x in 16.16 fixed point, clamped against rounding at the ends.
        int64_t fx = static_cast<int64_t>((ax * (c0 + 0.5f) + bx) * 65536.0);
        const int first = static_cast<int>(fx >> 16);
        const uint8_t* texels;
        if (step == 65536 && first >= tx0 && first + n <= tx1) {
            texels = texRow + static_cast<size_t>(first) * 4;  // unscaled: the texels are the row itself
        } else {
            for (int k = 0; k < n; ++k, fx += step) {
                int ix = static_cast<int>(fx >> 16);
                ix = ix < tx0 ? tx0 : (ix >= tx1 ? tx1 - 1 : ix);
                std::memcpy(scratch + k * 4, texRow + static_cast<size_t>(ix) * 4, 4);
            }
            texels = scratch;
        }
        if (!plain) {
            for (int k = 0; k < n * 4; k += 4) {
                scratch[k] = static_cast<uint8_t>((texels[k] * tint.r + 127) / 255);
                scratch[k + 1] = static_cast<uint8_t>((texels[k + 1] * tint.g + 127) / 255);
                scratch[k + 2] = static_cast<uint8_t>((texels[k + 2] * tint.b + 127) / 255);
                scratch[k + 3] = static_cast<uint8_t>((texels[k + 3] * tint.a + 127) / 255);
            }
            texels = scratch;
        }
        if (mask) {
            const uint8_t* m = mask + static_cast<size_t>(row) * w + c0;
            // texels may still point into the source picture, so they are copied before their
            // alpha is changed. A texel outside the mask gets alpha 0, which leaves the pixel
            // below as it was.
            if (texels != scratch) std::memcpy(scratch, texels, static_cast<size_t>(n) * 4);
            for (int k = 0; k < n; ++k) scratch[k * 4 + 3] = m[k] ? scratch[k * 4 + 3] : 0;
            texels = scratch;
        }
        compositeRow(image_.pixel(c0, row), texels, n);
    });
}

void Canvas::pushClipBox(float x0, float y0, float x1, float y1) {
    const int h = height();
    Clip c = box();
    c.c0 = std::max(c.c0, static_cast<int>(std::ceil(x0 - 0.5f)));
    c.c1 = std::min(c.c1, static_cast<int>(std::ceil(x1 - 0.5f)));
    // Rows count down while y counts up, so y1 gives the first row: with h = 100, y from 10 to 20
    // becomes rows 80 to 89.
    c.r0 = std::max(c.r0, static_cast<int>(std::floor(h - y1 - 0.5f)) + 1);
    c.r1 = std::min(c.r1, static_cast<int>(std::floor(h - y0 - 0.5f)) + 1);
    if (c.c1 < c.c0) c.c1 = c.c0;  // empty: nothing may be drawn
    if (c.r1 < c.r0) c.r1 = c.r0;
    // The copy of an enclosing mask clip carries mask = true; left so, popping this box would drop
    // a mask it does not own.
    c.mask = false;
    clips_.push_back(c);
}

void Canvas::beginMask() {
    if (pending_.empty() && !spareMasks_.empty()) {
        pending_ = std::move(spareMasks_.back());
        spareMasks_.pop_back();
    }
    pending_.assign(static_cast<size_t>(width()) * height(), 0);
}

void Canvas::markMask(const Vec2* points, int count) {
    if (pending_.empty()) beginMask();
    const int w = width();
    forEachSpan(points, count, [&](int row, int c0, int c1) {
        std::fill(pending_.begin() + static_cast<long>(row) * w + c0,
                  pending_.begin() + static_cast<long>(row) * w + c1, uint8_t{1});
    });
}

// Inversion comes before the combination with the enclosing mask, so an inverted mask cannot
// reopen pixels that the outer one closes. With nothing marked the mask blocks everything or,
// inverted, adds no limit of its own.
void Canvas::pushMask(bool inverted) {
    if (pending_.empty()) beginMask();
    std::vector<uint8_t> mask = std::move(pending_);
    pending_.clear();
    // Separate passes, so each is a plain loop the compiler vectorises.
    uint8_t* m = mask.data();
    const size_t n = mask.size();
    if (inverted)
        for (size_t i = 0; i < n; ++i) m[i] ^= 1;
    if (const uint8_t* outer = currentMask())
        for (size_t i = 0; i < n; ++i) m[i] &= outer[i];
    masks_.push_back(std::move(mask));
    Clip c = box();
    c.mask = true;
    clips_.push_back(c);
}

void Canvas::popClip() {
    if (clips_.empty()) return;
    if (clips_.back().mask && !masks_.empty()) {
        spareMasks_.push_back(std::move(masks_.back()));
        masks_.pop_back();
    }
    clips_.pop_back();
}

}  // namespace engine
