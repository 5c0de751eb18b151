// A progress display over a sprite: a radial sweep or a bar.
//
// The percentage is clamped to 0..100 (NaN reads as 0), so inputs above 100
// show a full display.
//
// Radial: the shown part is a sector about the midpoint (in the sprite's
// unit square, default the centre) starting at 12 o'clock and sweeping
// clockwise by percentage x 3.6 degrees (counter-clockwise when reversed).
//
// Bar: along each axis the shown fraction is (1 - rate) + rate x p, with p
// the percentage / 100 and rate the bar change rate (default (1, 1)); the
// shown interval grows from the midpoint outwards in proportion to the room
// on each side: [m (1 - f), m + f (1 - m)]. So midpoint (0, 0) with rate
// (1, 0) fills from the left and keeps the full height.
//
// The sprite is held, not a child; the content size is the sprite's. The
// anchor defaults to the centre.
#pragma once
#include "engine/core/Node.h"
#include "engine/draw/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    ProgressTimer() = default;
    // nullptr for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Each axis clamped to 0..1.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // Bar: the shown rectangle in the node's space.
    Rect getBarRect() const;
    // Radial: the swept angle in degrees, clockwise positive (negative when reversed).
    float getSweepDegrees() const;

    void draw(RenderList& list, const AffineTransform& transform) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
};

}  // namespace engine
