/*
 * Installs a painter that renders a list onto a temporary canvas and hands back its pixels with
 * the rows reversed.
 */
#include "engine/video/RenderTexturePainter.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/RenderTexture.h"

namespace engine {

RenderTexturePainter::RenderTexturePainter() {
    RenderTexture::setPainter([this](const RenderList& list, int width, int height, const Color4F& clear) {
        Canvas canvas(width, height);
        // Clamps before rounding: 0.5 gives 128, and 1.7 gives 255 instead of wrapping.
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        renderer_.render(list, canvas, Color4B(byte(clear.r), byte(clear.g), byte(clear.b), 255));
        // Bottom row first, as rendered textures come out (their sprites flip them upright).
        auto image = std::make_shared<Image>(width, height);
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y) std::copy_n(canvas.image().pixel(0, height - 1 - y), row, image->pixel(0, y));
        return std::shared_ptr<const Image>(std::move(image));
    });
}

// The installed lambda holds `this`, so it must be removed before renderer_ is destroyed.
RenderTexturePainter::~RenderTexturePainter() { RenderTexture::setPainter(nullptr); }

}  // namespace engine
