#include "engine/platform/Value.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Numbers.h"

namespace engine {

namespace {

// Leading white space the way the C library sees it (space, \t, \n, \v, \f, \r).
size_t skipSpace(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal integer: white space, optional sign, digits. Out-of-range
// numbers saturate (as a stream read does); no digits gives 0.
int leadingInt(std::string_view s) {
    size_t i = skipSpace(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    bool any = false;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        any = true;
        if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (s[i] - '0');
    }
    if (!any) return 0;
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The leading decimal number: white space, optional sign, digits with an
// optional point, an optional exponent that only counts when digits follow.
// No hex, no "inf" or "nan". Locale-independent.
double leadingNumber(std::string_view s) {
    size_t i = skipSpace(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    double v = 0.0;
    auto res = std::from_chars(s.data() + start, s.data() + i, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range)
        // The C library saturates (infinity) or underflows (zero) where from_chars refuses.
        v = std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
    else if (res.ec != std::errc()) v = 0.0;
    return negative ? -v : v;
}

std::string fixed7(float f) {
    char buf[96];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::fixed, 7);
    if (res.ec != std::errc()) return "0.0000000";
    return std::string(buf, res.ptr);
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(bool v) : v_(v) {}
Value::Value(int v) : v_(v) {}
Value::Value(float v) : v_(v) {}
Value::Value(double v) : v_(static_cast<float>(v)) {}
Value::Value(const char* v) : v_(std::string(v ? v : "")) {}
Value::Value(std::string v) : v_(std::move(v)) {}
Value::Value(ValueVector v) : v_(std::move(v)) {}
Value::Value(ValueMap v) : v_(std::move(v)) {}

Value::Type Value::getType() const {
    switch (v_.index()) {
        case 1: return Type::BOOLEAN;
        case 2: return Type::INTEGER;
        case 3: return Type::FLOAT;
        case 4: return Type::STRING;
        case 5: return Type::VECTOR;
        case 6: return Type::MAP;
        default: return Type::NONE;
    }
}

bool Value::asBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* i = std::get_if<int>(&v_)) return *i != 0;
    if (auto* f = std::get_if<float>(&v_)) return *f != 0.f;
    if (auto* s = std::get_if<std::string>(&v_)) return !(*s == "0" || *s == "false");
    return false;
}

int Value::asInt() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* f = std::get_if<float>(&v_)) return truncateToInt(*f);
    if (auto* s = std::get_if<std::string>(&v_)) return leadingInt(*s);
    return 0;
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int>(&v_)) return static_cast<double>(*i);
    if (auto* f = std::get_if<float>(&v_)) return static_cast<double>(*f);
    if (auto* s = std::get_if<std::string>(&v_)) return leadingNumber(*s);
    return 0.0;
}

std::string Value::asString() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&v_)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v_)) return fixed7(*f);
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return std::string();
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    if (auto* v = std::get_if<ValueVector>(&v_)) return *v;
    return empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    if (auto* m = std::get_if<ValueMap>(&v_)) return *m;
    return empty;
}

// The mutable forms hand out a scratch container for other kinds, emptied on
// every call, so a caller that writes into it cannot corrupt this value.
ValueVector& Value::asValueVector() {
    if (auto* v = std::get_if<ValueVector>(&v_)) return *v;
    static ValueVector scratch;
    scratch.clear();
    return scratch;
}

ValueMap& Value::asValueMap() {
    if (auto* m = std::get_if<ValueMap>(&v_)) return *m;
    static ValueMap scratch;
    scratch.clear();
    return scratch;
}

bool Value::operator==(const Value& o) const { return v_ == o.v_; }

}  // namespace engine
