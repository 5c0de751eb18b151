// The engine's small variant: bool, int, float or text, with the
// conversions the CSV tables rely on.
//
//   read as | from bool      | from int       | from float          | from text
//   int     | 1 or 0         | itself         | truncated to zero   | leading integer, 0 if none
//   float   | 1.0 or 0.0     | converted      | itself              | leading number, 0 if none
//   text    | "true"/"false" | decimal digits | fixed, 7 decimals   | itself
//   bool    | itself         | not zero       | not zero            | false for "0" and "false"
#pragma once
#include <string>
#include <unordered_map>
#include <map>
#include <vector>
#include <variant>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, STRING, VECTOR, MAP };

    Value();
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Type getType() const;
    bool isNull() const { return getType() == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Empty containers when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& o) const;

    static const Value Null;

private:
    std::variant<std::monostate, bool, int, float, std::string, ValueVector, ValueMap> v_;
};

}  // namespace engine
