// Base64: known vectors, round trips of every length and byte, and refusal of bad text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Base64.h"

using engine::Base64;

namespace {

TEST(PlatformBase64, KnownVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"28#1#", "MjgjMSM="},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base64::encode(std::string(plain)), coded);
        std::string back;
        ASSERT_TRUE(Base64::decode(coded, back)) << coded;
        EXPECT_EQ(back, plain);
    }
}

TEST(PlatformBase64, EncodeWritesOneLine) {
    const std::string big(1000, 'x');
    const std::string coded = Base64::encode(big);
    EXPECT_EQ(coded.find('\n'), std::string::npos);
    EXPECT_EQ(coded.size(), (big.size() + 2) / 3 * 4);
}

TEST(PlatformBase64, RoundTripsEveryLengthAndByte) {
    std::string bytes;
    for (int len = 0; len < 300; ++len) {
        const std::string coded = Base64::encode(bytes);
        std::string back;
        ASSERT_TRUE(Base64::decode(coded, back)) << len;
        ASSERT_EQ(back, bytes) << len;
        bytes.push_back(static_cast<char>((len * 37 + 11) & 0xFF));  // every byte value, NUL included
    }
    std::vector<uint8_t> asBytes;
    ASSERT_TRUE(Base64::decode(Base64::encode(bytes), asBytes));
    EXPECT_EQ(std::string(asBytes.begin(), asBytes.end()), bytes);
}

TEST(PlatformBase64, AcceptsWrappedAndUnpaddedText) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v\nYmFy", "foobar"},
        {"Zm9v\r\nYmE=\r\n", "fooba"},
        {"  Zg = = ", "f"},
        {"Zg", "f"},
        {"Zm8", "fo"},
        {"Zm9vYg", "foob"},
        {"\n", ""},
    };
    for (const auto& [coded, plain] : cases) {
        std::string back;
        ASSERT_TRUE(Base64::decode(coded, back)) << coded;
        EXPECT_EQ(back, plain) << coded;
    }
}

TEST(PlatformBase64, RejectsGarbageAndLeavesOutputEmpty) {
    const char* bad[] = {
        "Zm9v!",   // not in the alphabet
        "Zm9v-_",  // the URL alphabet is not this one
        "Z",       // a lone character holds no byte
        "Zm9vY",   // the same after a full group
        "Zg=",     // incomplete padding
        "Zg===",   // too much padding
        "Zm9v====",
        "Zg==Zg==",  // data after padding
        "=Zg",
        "Zh==",  // unused bits set: not what encode writes
        "Zm9=",     "Zm9v\x80", "\xff\xfe",
    };
    for (const char* text : bad) {
        std::string out = "previous";
        EXPECT_FALSE(Base64::decode(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
        EXPECT_EQ(Base64::decodeToString(text), "");
    }
    // Embedded NUL is garbage too.
    std::string out;
    EXPECT_FALSE(Base64::decode(std::string("Zm\0v", 4), out));
}

}  // namespace
