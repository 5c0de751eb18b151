/*
 * Records filled shapes as primitives and keeps a box around what they can paint. Each draw call
 * builds a primitive, widens the box through growByPoints and grow if the shape would show, then
 * stores it. The stored points serve containsPoint, which ClippingNode uses for stencils, and draw
 * submits the node as one list entry. The box only widens until clear resets it along with the
 * shapes.
 */
#include "engine/draw/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Point in polygon (even-odd), boundary counted as inside.
bool insidePolygon(const std::vector<Vec2>& poly, const Vec2& p) {
    const size_t n = poly.size();
    if (n < 3) return false;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested without
    // repeating the first point.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[j];
        // On the edge a-b?
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // The cross product is the edge's length times the distance from its line, so the
        // tolerance grows with the edge: 10 units along x allow 0.0011, or 0.00011 units off the
        // line. The range checks then limit the match to the edge itself.
        if (std::fabs(cross) <= 1e-4f * (std::fabs(b.x - a.x) + std::fabs(b.y - a.y) + 1.f) &&
            p.x >= std::fmin(a.x, b.x) - 1e-4f && p.x <= std::fmax(a.x, b.x) + 1e-4f &&
            p.y >= std::fmin(a.y, b.y) - 1e-4f && p.y <= std::fmax(a.y, b.y) + 1e-4f)
            return true;
        // One end must be strictly above p and the other not, so a corner shared by two edges
        // isn't counted twice and a horizontal edge never reaches the division.
        if ((a.y > p.y) != (b.y > p.y)) {
            // Where the edge meets p's height; only crossings to the right of p toggle. For (5, 5)
            // in a square from 0 to 10, x = 10 toggles and x = 0 doesn't, so it is inside.
            const float x = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

// Whether the backend can paint with the colour: only an alpha known to be
// zero or below paints nothing (a NaN one counts as painting, and a NaN
// radius then makes the claim "anywhere").
bool shows(const Color4F& c) { return !(c.a <= 0.f); }

}  // namespace

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 3) return;
    Primitive p;
    p.kind = Primitive::Kind::POLYGON;
    // Takes a point buffer kept by clear, so a shape redrawn often can reuse its memory. The
    // assign below replaces the old contents.
    if (!sparePoints_.empty()) {
        p.points = std::move(sparePoints_.back());
        sparePoints_.pop_back();
    }
    p.points.assign(points, points + count);
    p.fill = fill;
    // A negative or NaN width fails the comparison and becomes 0, meaning no border.
    p.borderWidth = borderWidth > 0.f ? borderWidth : 0.f;
    p.border = borderColor;
    // A polygon paints its fill only with three corners, its border on every edge.
    const bool border = p.borderWidth > 0.f && shows(p.border);
    // Must run before the points are moved away below. A shape that wouldn't show is still stored,
    // so a transparent polygon works as a stencil.
    if (shows(p.fill) || border) growByPoints(p.points, border ? p.borderWidth : 0.f);
    primitives_.push_back(std::move(p));
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    drawPolygon(points.data(), static_cast<int>(points.size()), fill, borderWidth, borderColor);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& fill) {
    // Corners go round the outline: (0, 0) to (4, 2) gives (0, 0), (4, 0), (4, 2), (0, 2). Either
    // corner may be the lower one.
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, fill, 0.f, Color4F(0, 0, 0, 0));
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (segments < 3) segments = 3;
    if (segments > 4096) segments = 4096;
    Primitive p;
    p.kind = Primitive::Kind::SOLID_CIRCLE;
    p.centre = centre;
    p.radius = radius;
    p.angle = angle;
    p.segments = segments;
    p.scaleX = scaleX;
    p.scaleY = scaleY;
    p.fill = color;
    // Each angle (in radians) is computed from i in double, so rounding doesn't build up around
    // the circle.
    const double step = 2.0 * std::numbers::pi / segments;
    for (unsigned i = 0; i < segments; ++i) {
        const double a = angle + step * i;
        p.points.emplace_back(static_cast<float>(radius * std::cos(a) * scaleX + centre.x),
                              static_cast<float>(radius * std::sin(a) * scaleY + centre.y));
    }
    // The stored outline is a polygon, not a true circle: with 4 segments, radius 10 and angle 0,
    // the point (6, 6) from the centre is outside.
    if (shows(p.fill)) growByPoints(p.points, 0.f);
    primitives_.push_back(std::move(p));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Primitive p;
    p.kind = Primitive::Kind::SEGMENT;
    p.points = {from, to};
    // A segment keeps its radius and colour in the border fields; it has no fill.
    p.borderWidth = radius;
    p.border = color;
    // Written as a negation so that a NaN radius passes and reaches grow, which then claims
    // anywhere.
    if (!(radius <= 0.f) && shows(color)) growByPoints(p.points, radius);
    primitives_.push_back(std::move(p));
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    Primitive p;
    p.kind = Primitive::Kind::DOT;
    // The centre is stored twice: as a point for growByPoints and as `centre` for containsPoint.
    p.points = {centre};
    p.centre = centre;
    p.radius = radius;
    p.fill = color;
    if (!(radius <= 0.f) && shows(color)) growByPoints(p.points, radius);
    primitives_.push_back(std::move(p));
}

void DrawNode::clear() {
    // Rescues the point buffers before the primitives holding them are destroyed.
    for (Primitive& p : primitives_)
        if (p.points.capacity() > 0) sparePoints_.push_back(std::move(p.points));
    primitives_.clear();
    // grow can't shrink the box or leave Anywhere, so this reset is the way back to a tight
    // extent.
    painted_ = {DrawExtent::Nothing, {}};
    drawExtentChanged();
}

void DrawNode::growByPoints(const std::vector<Vec2>& points, float by) {
    // Covers a square around each point: a segment from (0, 0) to (10, 0) with radius 2 spans
    // -2..12 by -2..2 before grow adds its slack.
    for (const Vec2& q : points) grow(q.x - by, q.y - by, q.x + by, q.y + by);
}

void DrawNode::grow(float minX, float minY, float maxX, float maxY) {
    if (painted_.kind == DrawExtent::Anywhere) return;
    // A shape the backend cannot place (NaN, infinite) is claimed as anywhere.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) {
        painted_ = DrawExtent{};
        drawExtentChanged();
        return;
    }
    // A pixel of slack each way for the rasteriser's edges.
    minX -= 1.f;
    minY -= 1.f;
    maxX += 1.f;
    maxY += 1.f;
    if (painted_.kind == DrawExtent::Box) {
        const Rect& b = painted_.box;
        // Already covered, so the extent stays as it is and no change is reported.
        if (minX >= b.getMinX() && minY >= b.getMinY() && maxX <= b.getMaxX() && maxY <= b.getMaxY()) return;
    }
    painted_.unite({DrawExtent::Box, Rect(minX, minY, maxX - minX, maxY - minY)});
    drawExtentChanged();
}

DrawExtent DrawNode::getDrawExtent() const { return painted_; }

bool DrawNode::containsPoint(const Vec2& local) const {
    // The first shape that holds the point decides. Colours and polygon borders play no part, just
    // the outline.
    for (const Primitive& p : primitives_) {
        switch (p.kind) {
            case Primitive::Kind::POLYGON:
            case Primitive::Kind::SOLID_CIRCLE:
                if (insidePolygon(p.points, local)) return true;
                break;
            case Primitive::Kind::DOT: {
                const float dx = local.x - p.centre.x, dy = local.y - p.centre.y;
                // Squared distances avoid a root, and the rim counts: radius 3 holds the offset
                // (2, 2), as 8 <= 9.
                if (dx * dx + dy * dy <= p.radius * p.radius) return true;
                break;
            }
            case Primitive::Kind::SEGMENT: break;
        }
    }
    return false;
}

void DrawNode::draw(RenderList& list, const AffineTransform& transform) {
    if (!primitives_.empty()) list.add(DrawKind::SHAPES, this, transform, getOpacity());
}

}  // namespace engine
