/*
 * Keeps the size of a box, tests it against circles and draws its debug outline. Both size setters
 * redraw the outline, which exists only if DebugBox was on at init.
 */
#include "play/CollisionBox.h"

#include "engine/draw/DrawNode.h"

using namespace engine;

bool CollisionBox::DebugBox = false;

CollisionBox::~CollisionBox() = default;

bool CollisionBox::init() {
    if (!Node::init()) return false;
    // init runs again on pooled objects, so an outline already there is kept and not added twice.
    if (DebugBox && !outline_) {
        outline_ = DrawNode::create();
        addChild(outline_, 255);
        redrawOutline();
    }
    return true;
}

void CollisionBox::setWidth(float width) {
    width_ = width;
    redrawOutline();
}

void CollisionBox::setHeight(float height) {
    height_ = height;
    redrawOutline();
}

bool CollisionBox::isCollision(float cx, float cy, float radius, float rx, float ry, float rw, float rh) {
    const float right = rx + rw;
    const float top = ry + rh;
    const float r2 = radius * radius;
    // Rejects circles whose bounding square misses the rectangle. What remains can miss only near
    // a corner.
    if (cx + radius < rx || cy + radius < ry || cx - radius > right || cy - radius > top) return false;
    // Compares squares to avoid a root: radius 5 at (-3, -4) against corner (0, 0) gives 9 + 16 =
    // 25, a hit.
    auto cornerHit = [&](float px, float py) { return (cx - px) * (cx - px) + (cy - py) * (cy - py) <= r2; };
    auto sideTest = [&](float edgeX) {
        if (cy < ry) return cornerHit(edgeX, ry);
        if (cy > top) return cornerHit(edgeX, top);
        // Level with the side, the square test above has already shown that the circle reaches it.
        return true;
    };
    if (cx < rx) return sideTest(rx);
    if (cx > right) return sideTest(right);
    return true;
}

float CollisionBox::getCenterY() const { return getPositionY() + getHeight() / 2.f; }

Vec2 CollisionBox::getCenter() const { return Vec2(getPositionX(), getCenterY()); }

void CollisionBox::redrawOutline() {
    if (!outline_) return;
    outline_->clear();
    const float w = getWidth();
    const float h = getHeight();
    // Local coordinates: the node's origin is the middle of the bottom edge, so x runs from -w/2
    // to w/2 and y from 0 to h.
    const std::vector<Vec2> corners{{-w / 2.f, 0.f}, {w / 2.f, 0.f}, {w / 2.f, h}, {-w / 2.f, h}};
    outline_->drawPolygon(corners, Color4F(0.f, 1.f, 0.f, 0.f), 0.5f, Color4F(0.f, 1.f, 0.f, 0.8f));
}
