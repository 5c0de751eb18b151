#include "engine/video/Canvas.h"

#include <algorithm>
#include <cstring>

namespace engine {

Canvas::Canvas(int width, int height) : image_(width > 0 ? width : 1, height > 0 ? height : 1) {
    clear(Color4B(0, 0, 0, 255));
}

void Canvas::clear(const Color4B& colour) {
    masks_.clear();
    pending_.clear();
    const uint8_t one[4] = {colour.r, colour.g, colour.b, 255};
    uint32_t word;
    std::memcpy(&word, one, 4);
    const size_t n = static_cast<size_t>(image_.width) * image_.height;
    std::vector<uint32_t> row(static_cast<size_t>(image_.width), word);
    for (size_t y = 0; y < static_cast<size_t>(image_.height); ++y)
        std::memcpy(image_.rgba.data() + y * row.size() * 4, row.data(), row.size() * 4);
    (void)n;
}

void Canvas::blit(const Vec2* points, int count, const Image& src, float ax, float bx, float ay, float by, int tx0,
                  int tx1, int ty0, int ty1, Rgba tint) {
    tx0 = std::max(tx0, 0), ty0 = std::max(ty0, 0);
    tx1 = std::min(tx1, src.width), ty1 = std::min(ty1, src.height);
    if (tx0 >= tx1 || ty0 >= ty1 || tint.a == 0) return;
    const bool plain = (tint.r & tint.g & tint.b & tint.a) == 255;
    const std::vector<uint8_t>* mask = masks_.empty() ? nullptr : &masks_.back();
    const int h = height(), w = width();
    forEachSpan(points, count, [&](int row, int c0, int c1) {
        const float fy = ay * (h - row - 0.5f) + by;
        if (!(fy >= ty0 && fy < ty1)) return;
        const uint8_t* texRow = src.pixel(0, static_cast<int>(fy));
        // The columns whose texel x lies in [tx0, tx1): tx0 <= ax (c + 0.5) + bx < tx1.
        if (ax > 0.f) {
            c0 = std::max(c0, static_cast<int>(std::ceil((tx0 - bx) / ax - 0.5f)));
            c1 = std::min(c1, static_cast<int>(std::ceil((tx1 - bx) / ax - 0.5f)));
        } else if (ax < 0.f) {
            c0 = std::max(c0, static_cast<int>(std::floor((tx1 - bx) / ax - 0.5f)) + 1);
            c1 = std::min(c1, static_cast<int>(std::floor((tx0 - bx) / ax - 0.5f)) + 1);
        } else if (!(bx >= tx0 && bx < tx1)) {
            return;
        }
        if (c0 >= c1) return;
        uint8_t* px = image_.pixel(c0, row);
        const uint8_t* m = mask ? mask->data() + static_cast<size_t>(row) * w + c0 : nullptr;
        // Texel x in 16.16 fixed point, clamped against rounding at the ends.
        int64_t fx = static_cast<int64_t>((ax * (c0 + 0.5f) + bx) * 65536.0);
        const int64_t step = static_cast<int64_t>(static_cast<double>(ax) * 65536.0);
        for (int c = c0; c < c1; ++c, px += 4, fx += step) {
            if (m && !*m++) continue;
            int ix = static_cast<int>(fx >> 16);
            ix = ix < tx0 ? tx0 : (ix >= tx1 ? tx1 - 1 : ix);
            const uint8_t* t = texRow + static_cast<size_t>(ix) * 4;
            if (plain) {
                // Untinted: most texels are fully opaque or fully clear.
                if (t[3] == 255) {
                    std::memcpy(px, t, 4);
                    continue;
                }
                if (t[3] == 0) continue;
                px[0] = blendChannel(px[0], t[0], t[3]);
                px[1] = blendChannel(px[1], t[1], t[3]);
                px[2] = blendChannel(px[2], t[2], t[3]);
                continue;
            }
            const uint8_t a = static_cast<uint8_t>((t[3] * tint.a + 127) / 255);
            if (a == 0) continue;
            const uint8_t r = static_cast<uint8_t>((t[0] * tint.r + 127) / 255);
            const uint8_t g = static_cast<uint8_t>((t[1] * tint.g + 127) / 255);
            const uint8_t b = static_cast<uint8_t>((t[2] * tint.b + 127) / 255);
            if (a == 255) {
                px[0] = r, px[1] = g, px[2] = b;
            } else {
                px[0] = blendChannel(px[0], r, a);
                px[1] = blendChannel(px[1], g, a);
                px[2] = blendChannel(px[2], b, a);
            }
        }
    });
}

void Canvas::beginMask() { pending_.assign(static_cast<size_t>(width()) * height(), 0); }

void Canvas::markMask(const Vec2* points, int count) {
    if (pending_.empty()) beginMask();
    const int w = width();
    forEachSpan(points, count, [&](int row, int c0, int c1) {
        std::fill(pending_.begin() + static_cast<long>(row) * w + c0, pending_.begin() + static_cast<long>(row) * w + c1,
                  uint8_t{1});
    });
}

void Canvas::pushMask(bool inverted) {
    if (pending_.empty()) beginMask();
    std::vector<uint8_t> mask = std::move(pending_);
    pending_.clear();
    // Separate passes, so each is a plain loop the compiler vectorises.
    uint8_t* m = mask.data();
    const size_t n = mask.size();
    if (inverted)
        for (size_t i = 0; i < n; ++i) m[i] ^= 1;
    if (!masks_.empty()) {
        const uint8_t* outer = masks_.back().data();
        for (size_t i = 0; i < n; ++i) m[i] &= outer[i];
    }
    masks_.push_back(std::move(mask));
}

void Canvas::popMask() {
    if (!masks_.empty()) masks_.pop_back();
}

}  // namespace engine
