#include "engine/video/Canvas.h"

#include <algorithm>

namespace engine {

Canvas::Canvas(int width, int height) : image_(width > 0 ? width : 1, height > 0 ? height : 1) {
    clear(Color4B(0, 0, 0, 255));
}

void Canvas::clear(const Color4B& colour) {
    masks_.clear();
    pending_.clear();
    uint8_t* px = image_.rgba.data();
    const size_t n = static_cast<size_t>(image_.width) * image_.height;
    for (size_t i = 0; i < n; ++i, px += 4) px[0] = colour.r, px[1] = colour.g, px[2] = colour.b, px[3] = 255;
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
    const std::vector<uint8_t>* outer = masks_.empty() ? nullptr : &masks_.back();
    for (size_t i = 0; i < mask.size(); ++i) {
        uint8_t m = inverted ? !mask[i] : mask[i];
        if (outer) m &= (*outer)[i];
        mask[i] = m;
    }
    masks_.push_back(std::move(mask));
}

void Canvas::popMask() {
    if (!masks_.empty()) masks_.pop_back();
}

}  // namespace engine
