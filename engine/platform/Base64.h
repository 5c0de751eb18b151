// Base64 (the standard alphabet "A-Z a-z 0-9 + /").
//
// encode writes one line: no line breaks, '=' padding to a multiple of four.
// decode accepts exactly that, and also:
//   - white space (space, tab, CR, LF) anywhere, ignored, so wrapped text reads;
//   - missing padding (the length without '=' may end in 2 or 3 characters).
// It rejects, returning false and leaving `out` empty: any other character,
// '=' anywhere but at the very end, padding that is present but incomplete
// ("QQ="), a lone trailing character, and unused low bits that are not zero. So a text that decodes
// re-encodes to itself once white space is removed and padding restored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string encode(const void* data, size_t size);
    static std::string encode(std::string_view bytes) { return encode(bytes.data(), bytes.size()); }

    // The bytes of `text`, as a string (it may hold any byte, NUL included).
    static bool decode(std::string_view text, std::string& out);
    static bool decode(std::string_view text, std::vector<uint8_t>& out);
    // Convenience: the decoded bytes, or "" when `text` is not valid Base64
    // (an empty text is valid and also gives "").
    static std::string decodeToString(std::string_view text);
};

}  // namespace engine
