// Plain geometry and colour types shared by the whole engine.
#pragma once
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.f, y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares the floats exactly, without tolerance: positions reached by different arithmetic
    // may differ, and a NaN coordinate makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2& o) const = default;
};

struct Size {
    float width = 0.f, height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const = default;
};

// An axis-aligned rectangle kept as its minimum corner and size. Nothing rejects a negative size,
// which puts the max edge below the min one.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // Closed edges: a point on the border is inside.
    constexpr bool containsPoint(const Vec2& p) const {
        // A rectangle of zero size holds just its origin; one with a negative width or height
        // holds no point.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // The smallest rectangle holding this one and `o`.
    constexpr Rect unionWith(const Rect& o) const {
        // An empty rectangle isn't skipped, its origin still counts: a default Rect united with
        // (10, 10, 5, 5) gives (0, 0, 15, 15).
        const float minX = o.getMinX() < getMinX() ? o.getMinX() : getMinX();
        const float minY = o.getMinY() < getMinY() ? o.getMinY() : getMinY();
        const float maxX = getMaxX() < o.getMaxX() ? o.getMaxX() : getMaxX();
        const float maxY = getMaxY() < o.getMaxY() ? o.getMaxY() : getMaxY();
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    constexpr bool operator==(const Rect& o) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const = default;
    static const Color3B WHITE, BLACK;
};
// Defined outside the struct because Color3B is still incomplete inside its own body; inline lets
// several sources include the header without duplicate definitions.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4B& o) const = default;
};

// Float channels with 1 as full strength, opaque white by default. Nothing clamps them, so code
// that reads an alpha must cope with values outside 0..1 and NaN.
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4F& o) const = default;
};

}  // namespace engine
