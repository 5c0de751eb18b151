// The windowed backend: an SDL window showing each frame drawn by the same
// code as the off-screen backend, scaled to the window with bars
// (show-all), plus the window's events.
//
// create() needs a display; without one it gives nullptr and `error` says why.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoSystem.h"
#include "engine/video/WindowInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class View;

class WindowVideoSystem : public VideoSystem {
public:
    // A resizable window of `windowSize` pixels showing a design-size picture.
    static std::unique_ptr<WindowVideoSystem> create(const std::string& title, const Size& windowSize,
                                                     const Size& designSize, std::string& error);
    ~WindowVideoSystem() override;
    // Whether a window can be opened here (a display is set and answers);
    // false with `error` otherwise. SDL's display-less drivers count only
    // when asked for by name (SDL_VIDEODRIVER).
    static bool displayAvailable(std::string& error);

    const char* name() const override { return "window"; }
    void drawFrame(const RenderList& list) override;
    const Image* lastFrame() const override { return offscreen_.lastFrame(); }

    // The window's size in pixels (what the view's frame size must be).
    Size windowSize() const;
    // Takes every pending event, in order, translated through `view`.
    std::vector<WindowEvent> pollEvents(const View& view);

private:
    WindowVideoSystem(int width, int height) : offscreen_(width, height) {}

    OffscreenVideoSystem offscreen_;
    WindowInput input_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace engine
