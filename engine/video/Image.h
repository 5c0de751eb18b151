// A picture in memory: 8-bit RGBA pixels, straight (not premultiplied) alpha,
// top row first. What the drawing backends sample from and draw into.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }

    // Decodes a PNG or JPEG file (a full path); false, `out` empty, when it cannot be read.
    static bool load(const std::string& path, Image& out);
};

}  // namespace engine
