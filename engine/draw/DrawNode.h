// A node of drawn shapes, kept as a list of primitives in the node's own
// space, in the order drawn, until clear(). Headless: the list is what a
// test (or a clipping node using this as its stencil) reads.
#pragma once
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    struct Primitive {
        enum class Kind { POLYGON, SOLID_CIRCLE, SEGMENT, DOT };
        Kind kind = Kind::POLYGON;
        // POLYGON: the corners; SEGMENT: the two ends; SOLID_CIRCLE: the
        // outline points (`segments` of them); DOT: the centre.
        std::vector<Vec2> points;
        Color4F fill;                      // POLYGON, SOLID_CIRCLE, DOT
        float borderWidth = 0.f;           // POLYGON; SEGMENT: the radius
        Color4F border;                    // POLYGON (used when borderWidth > 0); SEGMENT: its colour
        Vec2 centre;                       // SOLID_CIRCLE, DOT
        float radius = 0.f;                // SOLID_CIRCLE, DOT
        float angle = 0.f;                 // SOLID_CIRCLE (radians)
        unsigned segments = 0;             // SOLID_CIRCLE
        float scaleX = 1.f, scaleY = 1.f;  // SOLID_CIRCLE
    };

    DrawNode() = default;
    static DrawNode* create();

    // A filled polygon (convex, as drawn by the fill) with an optional border.
    // Fewer than 3 points draws nothing.
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth, const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPolygon(const std::vector<Vec2>& points, const Color4F& fill) {
        drawPolygon(points, fill, 0.f, Color4F(0, 0, 0, 0));
    }
    // The rectangle with corners `origin` and `destination`.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& fill);
    // A disc approximated by `segments` points (at least 3), starting at
    // `angle` radians, stretched by scaleX / scaleY.
    void drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments, float scaleX, float scaleY,
                         const Color4F& color);
    void drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments, const Color4F& color) {
        drawSolidCircle(centre, radius, angle, segments, 1.f, 1.f, color);
    }
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void clear();

    const std::vector<Primitive>& getPrimitives() const { return primitives_; }
    // Whether a point of the node's space lies in a filled shape (polygon or
    // circle outline inclusive, dot). Shapes with zero fill alpha count too:
    // a stencil uses the shape, not its colour.
    bool containsPoint(const Vec2& local) const;

    void draw(RenderList& list, const AffineTransform& transform) final;
    // The hull of every primitive as the backend fills it (borders, segment
    // ends and dots at their radius); nothing when empty.
    DrawExtent getDrawExtent() const final;

private:
    // Grows the painted hull by the box from (minX, minY) to (maxX, maxY).
    void grow(float minX, float minY, float maxX, float maxY);
    void growByPoints(const std::vector<Vec2>& points, float by);

    std::vector<Primitive> primitives_;
    DrawExtent painted_{DrawExtent::Nothing, {}};
    // Point lists of cleared primitives, reused by the next ones: a shape
    // redrawn every frame allocates nothing.
    std::vector<std::vector<Vec2>> sparePoints_;
};

}  // namespace engine
