// The drawing backends behind one interface: each shows a frame's render
// list, given in design units, and may keep the frame's pixels.
//
// - NullVideoSystem: draws nothing (the headless runner's frames).
// - OffscreenVideoSystem: draws into a design-size picture in memory
//   (screenshots, benchmarks; no display needed).
// - WindowVideoSystem (WindowVideoSystem.h): the same drawing, shown in an
//   SDL window, scaled to fit with bars (show-all).
#pragma once
#include <memory>

#include "engine/core/Node.h"
#include "engine/video/Canvas.h"
#include "engine/video/FrameRenderer.h"
#include "engine/video/Image.h"

namespace engine {

// The running scene visited now, for drawing between frames. (The director's
// own list of the last frame may name nodes released at that frame's end.)
RenderList visitRunningScene();

class VideoSystem {
public:
    virtual ~VideoSystem() = default;
    virtual const char* name() const = 0;
    virtual void drawFrame(const RenderList& list) = 0;
    // The last frame drawn (design size, top row first); nullptr when this backend keeps no pixels.
    virtual const Image* lastFrame() const = 0;
};

class NullVideoSystem : public VideoSystem {
public:
    const char* name() const override { return "null"; }
    void drawFrame(const RenderList&) override {}
    const Image* lastFrame() const override { return nullptr; }
};

class OffscreenVideoSystem : public VideoSystem {
public:
    OffscreenVideoSystem(int width, int height) : canvas_(width, height) {}
    const char* name() const override { return "offscreen"; }
    void drawFrame(const RenderList& list) override { renderer_.render(list, canvas_); }
    const Image* lastFrame() const override { return &canvas_.image(); }

private:
    FrameRenderer renderer_;
    Canvas canvas_;
};

}  // namespace engine
