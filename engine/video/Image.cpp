/*
 * Decodes a picture file through SDL_image into a tightly packed RGBA image, converting whatever
 * pixel layout the file had.
 */
#include "engine/video/Image.h"

#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace engine {

bool Image::load(const std::string& path, Image& out) {
    // Emptied first, so each early return leaves `out` empty.
    out = Image();
    static const bool initialised = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)initialised;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because SDL's pitch may exceed width x 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(image);
    return !out.empty();
}

}  // namespace engine
