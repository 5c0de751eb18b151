/*
 * Builds PNG and JPEG files in memory as byte strings and hands them to the file utilities for
 * saving. Both PNG encoders feed one row-by-row routine that streams pixels through zlib into a
 * single IDAT chunk. The JPEG encoder handles one flat grey picture, so it writes its headers and
 * then Huffman codes directly, with no transform step. An empty string means failure throughout,
 * and the write methods test for it before they touch the disk.
 */
#include "engine/platform/ImageWriter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// This bound keeps later casts lossless: a side fits the 16-bit JPEG fields, and a PNG row is at
// most 1 + 16384 * 4 = 65537 bytes.
constexpr int kMaxSide = 16384;

bool validSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// Most significant byte first, as PNG requires whatever the host's byte order: 258 is appended as
// 00 00 01 02.
void put32(std::string& out, uint32_t v) {
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void put16(std::string& out, uint16_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// The length field counts only the data, while the CRC covers the kind and the data. An empty IEND
// therefore takes 12 bytes: length 0, four letters and a CRC. `kind` must have at least four
// characters.
void pngChunk(std::string& out, const char* kind, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::string body(kind, 4);
    body += data;
    out += body;
    put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                           static_cast<uInt>(body.size()))));
}

// --- JPEG -------------------------------------------------------------------

// The standard luminance tables (ITU T.81, annex K.3).
constexpr uint8_t kDcBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The counts add up to 162 (0x7D is 125), the size of kAcValues. Counts and values must change
// together, because huffmanCodes walks them in step.
constexpr uint8_t kAcBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D};
constexpr uint8_t kAcValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

struct Code {
    uint16_t bits = 0;
    int length = 0;
};

// Canonical Huffman codes of a table, by symbol.
std::vector<Code> huffmanCodes(const uint8_t (&bits)[16], const uint8_t* values, size_t count) {
    // Indexed by symbol. A symbol missing from the table keeps length 0, for which BitWriter::put
    // writes nothing.
    std::vector<Code> codes(256);
    uint16_t code = 0;
    size_t k = 0;
    for (int length = 1; length <= 16; ++length) {
        // Codes of one length are consecutive, and the shift below opens the next length. With
        // kDcBits, symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110.
        for (int i = 0; i < bits[length - 1] && k < count; ++i, ++k) codes[values[k]] = {code++, length};
        code = static_cast<uint16_t>(code << 1);
    }
    return codes;
}

// Packs codes into bytes, high bit first, and appends each full byte to the caller's string. It
// holds a reference, so that string must outlive it.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    // Takes the low `length` bits of `value`, highest first: put(5, 3) appends 1, 0, 1.
    void put(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) {
            acc_ = static_cast<uint8_t>((acc_ << 1) | ((value >> i) & 1));
            if (++count_ == 8) flushByte();
        }
    }
    // Without this call up to seven pending bits would be lost. On a byte boundary it adds
    // nothing.
    void finish() {
        while (count_ != 0) put(1, 1);  // pad with ones
    }

private:
    void flushByte() {
        out_ += static_cast<char>(acc_);
        // A decoder would read a bare 0xFF in the coded data as the start of a marker; the zero
        // after it says it is data.
        if (acc_ == 0xFF) out_ += '\0';  // byte stuffing
        acc_ = 0;
        count_ = 0;
    }
    std::string& out_;
    uint8_t acc_ = 0;
    int count_ = 0;
};

void segment(std::string& out, uint8_t marker, const std::string& payload) {
    out += '\xFF';
    out += static_cast<char>(marker);
    // The stored length includes its own two bytes but not the marker, so a 14-byte payload is
    // stored as 16. The payload must stay within 65533 bytes.
    put16(out, static_cast<uint16_t>(payload.size() + 2));
    out += payload;
}

// The PNG of rows of RGBA pixels, `rowAt(y)` giving row y (top first).
template <class RowAt>
std::string encodePngRows(int width, int height, RowAt&& rowAt) {
    if (!validSize(width, height)) return std::string();
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    pngChunk(out, "IHDR", ihdr);

    // Each row: filter type 0, then the pixels.
    std::string row(1 + static_cast<size_t>(width) * 4, '\0');
    // Zeroed fields make zlib use its default allocators.
    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) return std::string();
    std::string idat;
    std::vector<unsigned char> buf(1 << 16);
    // One pass more than there are rows: the last has no input and only finishes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last) std::memcpy(row.data() + 1, rowAt(y), static_cast<size_t>(width) * 4);
        zs.next_in = last ? nullptr : reinterpret_cast<Bytef*>(row.data());
        zs.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int rc;
        do {
            zs.next_out = buf.data();
            zs.avail_out = static_cast<uInt>(buf.size());
            rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            // Other codes are not treated as errors here: Z_BUF_ERROR, for instance, just means
            // nothing was left to do after a call that exactly filled the buffer.
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&zs);
                return std::string();
            }
            // Only the produced part is kept: 65000 bytes left free of 65536 means 536 are
            // appended. A full buffer may hide more output, hence the repeat; the last pass goes
            // on until the stream ends.
            idat.append(reinterpret_cast<char*>(buf.data()), buf.size() - zs.avail_out);
        } while (zs.avail_out == 0 || (last && rc != Z_STREAM_END));
    }
    deflateEnd(&zs);
    pngChunk(out, "IDAT", idat);
    pngChunk(out, "IEND", std::string());
    return out;
}

}  // namespace

std::string ImageWriter::encodePng(int width, int height, const Color4B& fill) {
    // Checked before the row is allocated, since a negative width would become a huge size_t.
    if (!validSize(width, height)) return std::string();
    std::vector<uint8_t> line(static_cast<size_t>(width) * 4);
    for (size_t i = 0; i < line.size(); i += 4) line[i] = fill.r, line[i + 1] = fill.g, line[i + 2] = fill.b, line[i + 3] = fill.a;
    // One prepared row serves for every y.
    return encodePngRows(width, height, [&](int) { return line.data(); });
}

// `rgba` must hold width * height * 4 bytes, top row first, with no padding between rows.
std::string ImageWriter::encodePng(int width, int height, const uint8_t* rgba) {
    if (!rgba) return std::string();
    return encodePngRows(width, height, [&](int y) {
        return rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    });
}

std::string ImageWriter::encodeJpeg(int width, int height, uint8_t grey) {
    if (!validSize(width, height)) return std::string();
    std::string out("\xFF\xD8", 2);
    // The explicit length keeps the embedded zero bytes, which would otherwise end the string
    // early.
    segment(out, 0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    segment(out, 0xDB, std::string(1, '\0') + std::string(64, '\x01'));  // every quantiser 1
    std::string sof(1, '\x08');
    // The frame header stores height before width.
    put16(sof, static_cast<uint16_t>(height));
    put16(sof, static_cast<uint16_t>(width));
    sof += std::string("\x01\x01\x11\x00", 4);  // one component, id 1, 1x1 sampling, table 0
    segment(out, 0xC0, sof);
    // The leading byte names the table: 0x00 is DC table 0, and 0x10 below is AC table 0.
    segment(out, 0xC4, std::string(1, '\x00') + std::string(reinterpret_cast<const char*>(kDcBits), 16) +
                           std::string(reinterpret_cast<const char*>(kDcValues), sizeof kDcValues));
    segment(out, 0xC4, std::string(1, '\x10') + std::string(reinterpret_cast<const char*>(kAcBits), 16) +
                           std::string(reinterpret_cast<const char*>(kAcValues), sizeof kAcValues));
    segment(out, 0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));

    static const std::vector<Code> dc = huffmanCodes(kDcBits, kDcValues, sizeof kDcValues);
    static const std::vector<Code> ac = huffmanCodes(kAcBits, kAcValues, sizeof kAcValues);
    // A flat block has only its DC coefficient: 8 x (grey - 128) with quantiser 1.
    const int value = 8 * (static_cast<int>(grey) - 128);
    // The category is the bit count of the magnitude. Grey 0 gives -1024 and category 11, the
    // highest symbol in the DC table.
    int magnitude = std::abs(value), category = 0;
    while (magnitude > 0) {
        ++category;
        magnitude >>= 1;
    }
    // Partial blocks at the edges count as whole ones: 17 x 9 pixels need 3 * 2 = 6 blocks.
    const long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
    BitWriter bits(out);
    for (long b = 0; b < blocks; ++b) {
        // DC is coded as the difference from the previous block, starting from 0, so only the
        // first block carries the value.
        if (b == 0 && category > 0) {
            bits.put(dc[category].bits, dc[category].length);
            // Negative values are offset to start with a 0 bit: grey 100 gives -224, category 8
            // and -224 + 256 - 1 = 31, written 00011111.
            const uint32_t raw = value >= 0 ? static_cast<uint32_t>(value)
                                            : static_cast<uint32_t>(value + (1 << category) - 1);
            bits.put(raw, category);
        } else {
            bits.put(dc[0].bits, dc[0].length);  // the same DC as the previous block
        }
        bits.put(ac[0x00].bits, ac[0x00].length);  // end of block
    }
    bits.finish();
    // Appended directly, after the padding, because the bit writer would stuff a zero after this
    // 0xFF.
    out += "\xFF\xD9";
    return out;
}

bool ImageWriter::writePng(const std::string& path, int width, int height, const Color4B& fill) {
    const std::string data = encodePng(width, height, fill);
    // A failed encode stops here, so a file already at `path` is not touched.
    return !data.empty() && FileUtils::getInstance()->writeStringToFile(data, path);
}

bool ImageWriter::writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    const std::string data = encodePng(width, height, rgba);
    return !data.empty() && FileUtils::getInstance()->writeStringToFile(data, path);
}

bool ImageWriter::writeJpeg(const std::string& path, int width, int height, uint8_t grey) {
    const std::string data = encodeJpeg(width, height, grey);
    return !data.empty() && FileUtils::getInstance()->writeStringToFile(data, path);
}

}  // namespace engine
