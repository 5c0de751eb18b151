// The common base of every run object that can touch another (runner, rival,
// coins, obstacles, monsters, props, ice shots): one axis-aligned box whose
// bottom centre is the node's position, a "dead" mark the world sweeps, and
// the overlap tests of the collision pass.
#pragma once
#include "engine/core/Node.h"
#include "engine/draw/DrawNode.h"

class CollisionBox : public engine::Node {
public:
    // Developer switch: boxes created while it is on draw their outline.
    // The game never turns it on.
    static bool DebugBox;

    CollisionBox() = default;
    ~CollisionBox() override;

    bool init() override;

    // A box paints nothing itself (its pictures are children), so a coin off
    // the screen is left out of the frame; a subclass that draws says where.
    engine::DrawExtent getDrawExtent() const override { return {engine::DrawExtent::Nothing, {}}; }

    // Plain (not virtual) and inline: the collision pass reads them for every
    // live object every frame.
    float getWidth() const { return width_; }
    void setWidth(float width);
    float getHeight() const { return height_; }
    void setHeight(float height);

    // False at once when this box is dead (the other's mark is the caller's
    // business). Closed edges: touching boxes overlap.
    bool isCollision(const CollisionBox* other) const { return !die_ && other && overlaps(getBox(), other->getBox()); }
    // The same overlap test against a rectangle, without the die test.
    bool isCollision(const engine::Rect& rect) const { return overlaps(getBox(), rect); }

    bool getDie() const { return die_; }
    void setDie(bool die) { die_ = die; }

    // Per-frame motion driven by the world step; nothing in the base.
    virtual void move(float) {}

    // Whether a circle touches the rectangle with lower-left (rx, ry) and
    // size rw x rh; a squared distance equal to r² counts as a hit.
    static bool isCollision(float cx, float cy, float radius, float rx, float ry, float rw, float rh);

    float getCenterY() const;
    engine::Vec2 getCenter() const;
    // The box in the parent's coordinates: computed from the position and the
    // size each time it is asked, so it is never stale.
    engine::Rect getBox() const { return engine::Rect(getPositionX() - width_ / 2.f, getPositionY(), width_, height_); }
    // Closed edges: touching rectangles overlap.
    static bool overlaps(const engine::Rect& a, const engine::Rect& b) {
        return a.getMinX() <= b.getMaxX() && b.getMinX() <= a.getMaxX() && a.getMinY() <= b.getMaxY() &&
               b.getMinY() <= a.getMaxY();
    }

    engine::DrawNode* getDebugOutline() const { return outline_; }

private:
    void redrawOutline();

    bool die_ = false;
    float width_ = 0.f;
    float height_ = 0.f;
    engine::RefPtr<engine::DrawNode> outline_;  // only while debugging
};
