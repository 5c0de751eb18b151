// UTF-8, read strictly: no overlong forms, no surrogates, nothing past
// U+10FFFF, no sequence cut short. The one decoder the engine and the host use.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The byte length (1 to 4) of the valid character starting at text[at], or 0
// when the bytes there are not one (also when `at` is past the end).
size_t utf8CharLength(std::string_view text, size_t at);

// Whether the whole text is valid UTF-8.
bool isValidUtf8(std::string_view text);

// Code points of a UTF-8 text; each byte that does not begin a valid
// character becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
