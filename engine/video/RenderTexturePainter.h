// Paints render textures (RenderTexture.h) with the frame renderer, so a
// screenshot the game takes of itself (the picture under a pause screen)
// has real pixels. Installed while the object lives.
#pragma once
#include <memory>

#include "engine/video/FrameRenderer.h"

namespace engine {

class RenderTexturePainter {
public:
    RenderTexturePainter();
    ~RenderTexturePainter();
    RenderTexturePainter(const RenderTexturePainter&) = delete;
    RenderTexturePainter& operator=(const RenderTexturePainter&) = delete;

private:
    FrameRenderer renderer_;
};

}  // namespace engine
