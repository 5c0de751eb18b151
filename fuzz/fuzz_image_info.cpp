// libFuzzer target: the PNG and JPEG header reader. Any bytes give a header
// or false, never a crash or a read past the end; a header it gives has a
// known format and a positive size, and a refusal leaves the header empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/platform/ImageInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that the address sanitizer sees any read past the end.
    const std::vector<uint8_t> bytes(data, data + size);
    engine::ImageInfo::Header header;
    header.width = 7;
    if (engine::ImageInfo::readHeader(bytes.data(), bytes.size(), header)) {
        if (header.format == engine::ImageInfo::Format::Unknown || header.width <= 0 || header.height <= 0)
            std::abort();
    } else if (header.format != engine::ImageInfo::Format::Unknown || header.width != 0 || header.height != 0) {
        std::abort();
    }
    return 0;
}
