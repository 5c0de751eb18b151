/*
 * Shows a sprite in part, as a bar or a sweep, according to a percentage from 0 to 100. The
 * setters clamp their input, so getBarRect and getSweepDegrees can compute from the stored values
 * without further checks. draw queues a PROGRESS command only above 0 percent, and getDrawExtent
 * follows the same condition.
 */
#include "engine/draw/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// std::clamp would return a NaN unchanged, so it is caught first.
float clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return initAutoreleasedWith(new ProgressTimer(), &ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    sprite_ = RefPtr<Sprite>(sprite);
    // The size is copied once; if the sprite is resized later, setSprite has to be called again.
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    const bool wasShown = percentage_ > 0.f;
    percentage_ = std::isnan(percentage) ? 0.f : std::clamp(percentage, 0.f, 100.f);
    // The extent depends only on whether anything shows, so going from 0 to 30 reports a change
    // and 30 to 60 does not.
    if (wasShown != (percentage_ > 0.f)) drawExtentChanged();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

Rect ProgressTimer::getBarRect() const {
    const float p = percentage_ / 100.f;
    const Size size = getContentSize();
    // The share of each axis that is filled: a rate of 0 keeps the axis full, and a rate of 1
    // makes it follow the percentage.
    const float fx = (1.f - barChangeRate_.x) + barChangeRate_.x * p;
    const float fy = (1.f - barChangeRate_.y) + barChangeRate_.y * p;
    // Both edges move out from the midpoint. At 25 percent with rate 1 and midpoint 0.5, x0 is
    // 0.375 and x1 is 0.625, so a 200 wide bar starts at 75 and is 50 wide. With midpoint 0 the
    // left edge stays at 0.
    const float x0 = midpoint_.x * (1.f - fx), x1 = midpoint_.x + fx * (1.f - midpoint_.x);
    const float y0 = midpoint_.y * (1.f - fy), y1 = midpoint_.y + fy * (1.f - midpoint_.y);
    return Rect(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
}

// One percent is 3.6 degrees of the full circle, so 25 gives 90, or -90 when reversed.
float ProgressTimer::getSweepDegrees() const { return (reverse_ ? -3.6f : 3.6f) * percentage_; }

void ProgressTimer::draw(RenderList& list, const AffineTransform& transform) {
    if (sprite_ && percentage_ > 0.f) list.add(DrawKind::PROGRESS, this, transform, getOpacity());
}

DrawExtent ProgressTimer::getDrawExtent() const {
    if (!sprite_ || !(percentage_ > 0.f)) return DrawExtent::nothing();
    return DrawExtent::padded(getContentSize());
}

}  // namespace engine
