// The value type's conversions, as the CSV tables read their cells.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/platform/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Pins down how a value of one kind reads as another: text cells as numbers and flags through a
// table, then numbers, flags and containers through direct checks. No conversion here reports an
// error. Text without a number reads as 0, a number too large for int is clamped, and asking for
// the wrong container gives an empty one.
struct TextCase {
    const char* text;
    int asInt;
    float asFloat;
    bool asBool;
};

class PlatformValueFromText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlatformValueFromText, Converts) {
    const TextCase& c = GetParam();
    const Value v{std::string(c.text)};
    EXPECT_EQ(v.getType(), Value::Type::STRING);
    EXPECT_EQ(v.asInt(), c.asInt) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(v.asFloat(), c.asFloat) << '"' << c.text << '"';
    EXPECT_EQ(v.asBool(), c.asBool) << '"' << c.text << '"';
    // The text comes back unchanged, whatever the number readers made of it.
    EXPECT_EQ(v.asString(), c.text);
}

// Number reading skips leading blanks, takes one sign and stops at the first character that does
// not fit. So "1e3" is 1 as an int, which stops at the e, but 1000 as a float, and "0x10" is 0.
// Text is false only for exactly "0" and "false"; the empty string, "00" and "False" all count as
// true.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatformValueFromText,
    ::testing::Values(TextCase{"12.7", 12, 12.7f, true}, TextCase{"-3", -3, -3.f, true}, TextCase{"abc", 0, 0.f, true},
                      TextCase{"", 0, 0.f, true}, TextCase{" 5", 5, 5.f, true}, TextCase{"\t\n+8x", 8, 8.f, true},
                      TextCase{"7a", 7, 7.f, true}, TextCase{"0", 0, 0.f, false}, TextCase{"false", 0, 0.f, false},
                      TextCase{"False", 0, 0.f, true}, TextCase{"true", 0, 0.f, true}, TextCase{"00", 0, 0.f, true},
                      TextCase{"2", 2, 2.f, true}, TextCase{"-", 0, 0.f, true}, TextCase{"- 4", 0, 0.f, true},
                      TextCase{".5", 0, 0.5f, true}, TextCase{"1e3", 1, 1000.f, true}, TextCase{"1e", 1, 1.f, true},
                      TextCase{"2.5e-1z", 2, 0.25f, true}, TextCase{"0x10", 0, 0.f, true},
                      TextCase{"inf", 0, 0.f, true}, TextCase{"nan", 0, 0.f, true},
                      TextCase{"99999999999", INT_MAX, 99999999999.f, true},
                      TextCase{"-99999999999", INT_MIN, -99999999999.f, true}));

TEST(PlatformValue, IntFromOtherKinds) {
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_EQ(Value(false).asInt(), 0);
    EXPECT_EQ(Value(2.5f).asInt(), 2);
    EXPECT_EQ(Value(-2.9f).asInt(), -2);  // toward zero, not down
    // Clamped, since casting a float beyond the range of int is undefined in C++.
    EXPECT_EQ(Value(1e20f).asInt(), INT_MAX);
    EXPECT_EQ(Value(-1e20f).asInt(), INT_MIN);
    // NaN has no nearest int, so it reads as 0.
    EXPECT_EQ(Value(std::nanf("")).asInt(), 0);
    EXPECT_EQ(Value().asInt(), 0);
}

TEST(PlatformValue, FloatFromOtherKinds) {
    EXPECT_FLOAT_EQ(Value(true).asFloat(), 1.f);
    EXPECT_FLOAT_EQ(Value(false).asFloat(), 0.f);
    EXPECT_FLOAT_EQ(Value(7).asFloat(), 7.f);
    EXPECT_FLOAT_EQ(Value(-123456).asFloat(), -123456.f);
    EXPECT_DOUBLE_EQ(Value(2.5).asDouble(), 2.5);
}

TEST(PlatformValue, TextFromOtherKinds) {
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value(false).asString(), "false");
    EXPECT_EQ(Value(-17).asString(), "-17");
    // Floats are written with exactly seven decimals, trailing zeros included.
    EXPECT_EQ(Value(2.5f).asString(), "2.5000000");
    EXPECT_EQ(Value(-0.125f).asString(), "-0.1250000");
    EXPECT_EQ(Value(3.0f).asString(), "3.0000000");
    EXPECT_EQ(Value(0.1f).asString(), "0.1000000");
    EXPECT_EQ(Value().asString(), "");
}

TEST(PlatformValue, BoolFromNumbers) {
    EXPECT_TRUE(Value(2).asBool());
    EXPECT_TRUE(Value(-1).asBool());
    EXPECT_FALSE(Value(0).asBool());
    // Tested as a float: cut to an int first, 0.5 would become 0 and read as false.
    EXPECT_TRUE(Value(0.5f).asBool());
    EXPECT_FALSE(Value(0.f).asBool());
    EXPECT_FALSE(Value().asBool());
}

TEST(PlatformValue, ContainersAndEquality) {
    ValueMap row;
    row.emplace("ID", Value(3));
    row.emplace("name", Value("x"));
    const Value map(row);
    EXPECT_EQ(map.getType(), Value::Type::MAP);
    EXPECT_EQ(map.asValueMap().at("ID").asInt(), 3);
    EXPECT_TRUE(map.asValueVector().empty());

    Value list(ValueVector{Value(1), Value("two")});
    EXPECT_EQ(list.asValueVector().size(), 2u);
    EXPECT_TRUE(list.asValueMap().empty());

    // Writing into the scratch map of a non-map must not change the value.
    Value number(5);
    // The non-const asValueMap() hands a non-map a map to write into, and the entry must not turn
    // the number into a map.
    number.asValueMap().emplace("k", Value(1));
    EXPECT_EQ(number.getType(), Value::Type::INTEGER);
    // Another non-map must find its map empty, so the entry written above must not show up here.
    EXPECT_TRUE(Value(6).asValueMap().empty());

    EXPECT_EQ(Value(1), Value(1));
    EXPECT_FALSE(Value(1) == Value(1.f));  // kinds differ
    EXPECT_FALSE(Value("1") == Value(1));
    EXPECT_TRUE(Value::Null.isNull());
    // The cast picks the const char* constructor; a null pointer becomes empty text.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).asString(), "");
}

}  // namespace
