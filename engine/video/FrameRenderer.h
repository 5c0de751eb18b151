// Draws a frame's render list (Node.h) into a Canvas: the one drawing code
// behind every backend, in a window or off-screen. Each draw command is drawn
// by the function of its kind.
//
// What it shows: sprites (picture files and sheet frames, trimmed or turned,
// flipped), nine-slice sprites, progress timers (radial and bar), TTF labels
// with their shadow and outline (drawn with the faces and layout they are
// measured with, FontMetrics.h), char-map labels, colour and gradient layers,
// draw nodes, tile layers of maps, textured or coloured quads (blended or
// added), and clips (stencils, normal and inverted, and boxes) over the
// commands between a clip's start and its end. Opacity, colour (a tint),
// scale, rotation and anchor come in through each command's transform and the
// node's own state. A picture without pixels (its file missing or unreadable)
// is a labelled placeholder box of its size; a skeleton is drawn region by
// region as its runtime poses it (regions without a picture are left out). Rendered textures show
// what their painter drew (RenderTexturePainter.h), or nothing; particles are
// squares of their colour, textured by their definition's picture, blended or
// added as the definition says.
//
// Pictures are decoded once per file and texts drawn once per string, font
// and size (a bounded cache), for the renderer's life; a file that cannot be
// read logs one line.
#pragma once
#include <memory>

#include "engine/core/Node.h"
#include "engine/video/Canvas.h"

namespace engine {

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Clears the canvas (black unless told) and draws the list, back to front.
    void render(const RenderList& list, Canvas& canvas, const Color4B& clear = Color4B(0, 0, 0, 255));

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
