/*
 * Draws each frame in memory first, then uploads the pixels to a streaming texture of the design
 * size and lets SDL scale it into the window. create() builds the window, renderer and texture in
 * that order, each needing the one before, and the destructor undoes them in reverse. Polled
 * events go through one WindowInput, which carries a held touch from one poll to the next.
 */
#include "engine/video/WindowVideoSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL2/SDL.h>

namespace engine {

bool WindowVideoSystem::displayAvailable(std::string& error) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A variable set to an empty string counts as unset.
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "no display (DISPLAY is not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // The name is copied before the subsystem is shut down, while the driver is still current.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!set("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        error = "no display (only SDL's '" + driver + "' driver answers)";
        return false;
    }
    return true;
}

std::unique_ptr<WindowVideoSystem> WindowVideoSystem::create(const std::string& title, const Size& windowSize,
                                                             const Size& designSize, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    const int dw = std::max(1, static_cast<int>(designSize.width)),
              dh = std::max(1, static_cast<int>(designSize.height));
    // From here a failed return destroys `v`, whose destructor frees what was made and balances
    // SDL_InitSubSystem; `error` is filled before that.
    std::unique_ptr<WindowVideoSystem> v(new WindowVideoSystem(dw, dh));
    v->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, static_cast<int>(windowSize.width)),
                                  std::max(1, static_cast<int>(windowSize.height)), SDL_WINDOW_RESIZABLE);
    if (!v->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    v->renderer_ = SDL_CreateRenderer(v->window_, -1, 0);
    // Falls back to software drawing when no default renderer can be made.
    if (!v->renderer_) v->renderer_ = SDL_CreateRenderer(v->window_, -1, SDL_RENDERER_SOFTWARE);
    if (v->renderer_) {
        // SDL reads this hint when a texture is created, so it must be set first.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        v->texture_ = SDL_CreateTexture(v->renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, dw, dh);
    }
    if (!v->texture_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    return v;
}

WindowVideoSystem::~WindowVideoSystem() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL counts subsystem users, so this leaves video running for others that still hold it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL also frees SDL's own state (its D-Bus connection).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

Size WindowVideoSystem::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void WindowVideoSystem::drawFrame(const RenderList& list) {
    offscreen_.drawFrame(list);
    const Image& img = *offscreen_.lastFrame();
    // Image rows have no padding, so the pitch is width x 4.
    SDL_UpdateTexture(texture_, nullptr, img.rgba.data(), img.width * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Show-all: the largest design-shaped rectangle, centred; the rest stays black.
    const float scale = std::min(static_cast<float>(ow) / img.width, static_cast<float>(oh) / img.height);
    // A 960x640 picture in a 1200x640 output: scale is min(1.25, 1) = 1, dst is 960x640 and x is
    // 120, a bar on each side.
    SDL_Rect dst;
    dst.w = static_cast<int>(std::lround(img.width * scale));
    dst.h = static_cast<int>(std::lround(img.height * scale));
    dst.x = (ow - dst.w) / 2;
    dst.y = (oh - dst.h) / 2;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

std::vector<WindowEvent> WindowVideoSystem::pollEvents(const View& view) {
    std::vector<WindowEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent w = input_.translate(e, view);
        if (w.kind != WindowEvent::Kind::None) out.push_back(w);
    }
    return out;
}

}  // namespace engine
