// Picture sizes read from the files themselves: the IHDR chunk of a PNG and
// the first frame header (SOF0..SOF15 except DHT/JPG/DAC) of a JPEG. Nothing
// is decoded. Truncated or malformed headers give false, never a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class ImageInfo {
public:
    enum class Format { Unknown, Png, Jpeg };

    struct Header {
        Format format = Format::Unknown;
        int width = 0;
        int height = 0;
    };

    // From bytes in memory (the whole file or at least its header).
    static bool readHeader(const uint8_t* data, size_t size, Header& out);
    // From a file found through the file utilities (relative names use the
    // search paths). False when missing or not a readable PNG/JPEG header.
    static bool readFile(const std::string& filename, Header& out);
};

}  // namespace engine
