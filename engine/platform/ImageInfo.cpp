#include "engine/platform/ImageInfo.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool readPng(const uint8_t* d, size_t n, ImageInfo::Header& out) {
    // signature, then the first chunk, which must be IHDR of 13 bytes
    if (n < 8 + 8 + 8) return false;
    if (be32(d + 8) != 13 || d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return false;
    const uint32_t w = be32(d + 16), h = be32(d + 20);
    // PNG limits dimensions to 2^31 - 1; zero is invalid.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    out = {ImageInfo::Format::Png, static_cast<int>(w), static_cast<int>(h)};
    return true;
}

bool isStartOfFrame(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

bool readJpeg(const uint8_t* d, size_t n, ImageInfo::Header& out) {
    size_t i = 2;  // after SOI
    while (i < n) {
        if (d[i] != 0xFF) return false;     // markers must follow segments directly
        while (i < n && d[i] == 0xFF) ++i;  // fill bytes
        if (i >= n) return false;
        const uint8_t marker = d[i++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;                  // image data before any frame header
        if (i + 2 > n) return false;
        const uint16_t length = be16(d + i);
        if (length < 2 || i + length > n) {
            // A frame header may still be whole even when the file is cut later.
            if (!(isStartOfFrame(marker) && length >= 8 && i + 7 <= n)) return false;
        }
        if (isStartOfFrame(marker)) {
            if (length < 8) return false;
            const uint16_t h = be16(d + i + 3), w = be16(d + i + 5);
            if (w == 0 || h == 0) return false;  // height given later (DNL) is not supported
            out = {ImageInfo::Format::Jpeg, w, h};
            return true;
        }
        i += length;
    }
    return false;
}

}  // namespace

bool ImageInfo::readHeader(const uint8_t* data, size_t size, Header& out) {
    out = Header{};
    if (!data) return false;
    if (size >= 8 && std::equal(kPngSignature, kPngSignature + 8, data)) return readPng(data, size, out);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return readJpeg(data, size, out);
    return false;
}

bool ImageInfo::readFile(const std::string& filename, Header& out) {
    out = Header{};
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (path.empty()) return false;
    const std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    return readHeader(bytes.data(), bytes.size(), out);
}

}  // namespace engine
