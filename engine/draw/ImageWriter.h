// Writers of real, valid picture files: a PNG of given pixels (screenshots),
// and for the headless engine, which has no pixels, pictures of one solid colour.
// - PNG (libpng): 8-bit RGBA.
// - JPEG (libjpeg-turbo): baseline, 8-bit greyscale (JFIF), quality 90, no alpha.
// Sizes must be 1..16384 on each side; anything else gives false / "".
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Types.h"

namespace engine {

class ImageWriter {
public:
    static std::string encodePng(int width, int height, const Color4B& fill);
    // `rgba`: width x height pixels of 4 bytes (R, G, B, A), top row first.
    static std::string encodePng(int width, int height, const uint8_t* rgba);
    static std::string encodeJpeg(int width, int height, uint8_t grey);
    // Encode, then write through FileUtils::writeStringToFile (whole file or nothing).
    static bool writePng(const std::string& path, int width, int height, const Color4B& fill);
    static bool writePng(const std::string& path, int width, int height, const uint8_t* rgba);
    static bool writeJpeg(const std::string& path, int width, int height, uint8_t grey);
};

}  // namespace engine
