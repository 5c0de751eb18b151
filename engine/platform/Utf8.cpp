/*
 * Checks and decodes UTF-8 by stepping through a text one character at a time. All the validation
 * sits in utf8CharLength; the other two functions advance by the length it returns. On a zero,
 * isValidUtf8 stops with false, while decodeUtf8 substitutes one character and carries on.
 */
#include "engine/platform/Utf8.h"

namespace engine {

size_t utf8CharLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    size_t len = 0;
    // The second byte's range narrows for the leads where overlong forms,
    // surrogates or code points past U+10FFFF would begin.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (at + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char c = byte(at + k);
        if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return 0;
    }
    return len;
}

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t len = utf8CharLength(text, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t len = utf8CharLength(text, i);
        if (len == 0) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so E2 82 followed by "A" gives two U+FFFD and then a
            // decoded "A".
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t cp = len == 1 ? lead : len == 2 ? (lead & 0x1F) : len == 3 ? (lead & 0x0F) : (lead & 0x07);
        // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then 0x20AC.
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace engine
