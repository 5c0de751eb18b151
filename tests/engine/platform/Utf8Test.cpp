// The one UTF-8 reader: what counts as a character, and what replaces the rest.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Utf8.h"

namespace {

// Feeds one table of byte strings to both the validity check and the decoder, so the two must
// agree on what a character is. In the invalid rows each byte that belongs to no whole character
// becomes its own U+FFFD, and the good characters around it are kept. A separate test measures
// single characters at given offsets.
struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::u32string codePoints;
};

class PlatformUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(PlatformUtf8, ValidityAndCodePointsAgree) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(engine::isValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(engine::decodeUtf8(c.bytes), c.codePoints);
}

// After a bad byte the decoder moves on by one: C3 28 gives U+FFFD and then a plain parenthesis.
// The "edges" row holds the values on either side of the surrogate gap, D7FF and E000.
// "loneContinuation" is written as two literals because b is a hex digit and would join the \x80
// escape.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatformUtf8,
    ::testing::Values(
        Utf8Case{"empty", "", true, U""}, Utf8Case{"ascii", "ab(", true, U"ab("},
        Utf8Case{"everyLength", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", true, {U'a', 0xE9, 0x65E5, 0x1F600}},
        Utf8Case{"edges", "\xC2\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF", true, {0x80, 0xD7FF, 0xE000, 0x10FFFF}},
        Utf8Case{"badContinuation", "a\xC3\x28", false, {U'a', 0xFFFD, U'('}},
        Utf8Case{"cutShort", "\xE6\x97", false, {0xFFFD, 0xFFFD}},
        Utf8Case{"overlong", "\xC0\xAF", false, {0xFFFD, 0xFFFD}},
        Utf8Case{"overlongThree", "\xE0\x80\xAF", false, {0xFFFD, 0xFFFD, 0xFFFD}},
        Utf8Case{"surrogate", "\xED\xA0\x80", false, {0xFFFD, 0xFFFD, 0xFFFD}},
        Utf8Case{"pastTheLast", "\xF4\x90\x80\x80", false, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        Utf8Case{"neverALead", "\xFF\xFE", false, {0xFFFD, 0xFFFD}},
        Utf8Case{"loneContinuation",
                 "\x80"
                 "b",
                 false,
                 {0xFFFD, U'b'}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PlatformUtf8Length, CountsTheBytesOfOneCharacterOrZero) {
    // Offsets: a at 0, a three-byte character at 1 to 3, the stray FF at 4, and the end at 5.
    const std::string text = "a\xE6\x97\xA5\xFF";
    EXPECT_EQ(engine::utf8CharLength(text, 0), 1u);
    EXPECT_EQ(engine::utf8CharLength(text, 1), 3u);
    EXPECT_EQ(engine::utf8CharLength(text, 2), 0u);  // inside a character
    EXPECT_EQ(engine::utf8CharLength(text, 4), 0u);
    EXPECT_EQ(engine::utf8CharLength(text, 5), 0u);  // past the end
}

}  // namespace
