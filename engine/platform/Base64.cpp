/*
 * Turns bytes into Base64 text and back. Both directions work on groups of 24 bits, three bytes to
 * four 6-bit characters, and share one alphabet, from which the reverse table is built at compile
 * time. Both decode overloads run the same template, which may stop with part of the output
 * written, so they clear it on failure.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Negative, so these marks cannot collide with the sextet values 0 to 63.
constexpr int kInvalid = -1;
constexpr int kSpace = -2;
constexpr int kPad = -3;

// Every byte value gets an entry, so a lookup by unsigned char needs no range check.
constexpr std::array<int, 256> makeTable() {
    std::array<int, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    t[' '] = t['\t'] = t['\r'] = t['\n'] = kSpace;
    t['='] = kPad;
    return t;
}

constexpr std::array<int, 256> kTable = makeTable();

// Decodes into any byte container with push_back; false on invalid input.
template <class Out>
bool decodeInto(std::string_view text, Out& out) {
    out.clear();
    // An upper bound: the added 3 covers a last, partial quantum.
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int have = 0;  // sextets in the current quantum
    int pads = 0;  // '=' seen
    for (unsigned char c : text) {
        const int v = kTable[c];
        if (v == kSpace) continue;
        if (v == kInvalid) return false;
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (pads > 0) return false;  // data after padding
        // The first character ends up in the highest bits. "TWFu" is 19, 22, 5, 46, which makes
        // acc 0x4D616E, the bytes "Man".
        acc = (acc << 6) | static_cast<uint32_t>(v);
        if (++have == 4) {
            out.push_back(static_cast<typename Out::value_type>((acc >> 16) & 0xFF));
            out.push_back(static_cast<typename Out::value_type>((acc >> 8) & 0xFF));
            out.push_back(static_cast<typename Out::value_type>(acc & 0xFF));
            acc = 0;
            have = 0;
        }
    }
    switch (have) {
        case 0:
            if (pads != 0) return false;  // padding after a full quantum
            break;
        case 2:
            // Two sextets are 12 bits: one byte and 4 spare bits. "QQ==" gives acc 0x410, so the
            // byte is 0x41; "QR==" gives 0x411, whose spare bits are not zero, and is refused.
            if ((pads != 0 && pads != 2) || (acc & 0xF) != 0) return false;
            out.push_back(static_cast<typename Out::value_type>((acc >> 4) & 0xFF));
            break;
        case 3:
            // Three sextets are 18 bits: two bytes and 2 spare bits.
            if ((pads != 0 && pads != 1) || (acc & 0x3) != 0) return false;
            out.push_back(static_cast<typename Out::value_type>((acc >> 10) & 0xFF));
            out.push_back(static_cast<typename Out::value_type>((acc >> 2) & 0xFF));
            break;
        default:  // a lone sextet holds no whole byte
            return false;
    }
    return true;
}

}  // namespace

std::string Base64::encode(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::string out;
    if (!p || size == 0) return out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t n = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // The leftover bytes are placed at the top of the 24 bits, so the missing ones read as zero. A
    // lone 0x41 gives the sextets 16 and 16, hence "QQ==".
    if (size - i == 1) {
        const uint32_t n = uint32_t(p[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        const uint32_t n = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

bool Base64::decode(std::string_view text, std::string& out) {
    if (decodeInto(text, out)) return true;
    out.clear();
    return false;
}

bool Base64::decode(std::string_view text, std::vector<uint8_t>& out) {
    if (decodeInto(text, out)) return true;
    out.clear();
    return false;
}

std::string Base64::decodeToString(std::string_view text) {
    std::string out;
    decode(text, out);
    return out;
}

}  // namespace engine
