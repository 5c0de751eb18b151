/*
 * Turns a picture frame, a centre rectangle and a target size into nine rectangles, and emits one
 * draw command for the whole node. The init functions all end in setSpriteFrame(), which resets
 * the remembered names, so callers that know a better name write it afterwards. Insets are stored
 * as given and clamped when read through getEffectiveCapInsets(), which the inset setters and
 * getSliceRects() both build on. Once a content size has been set from outside, changing the
 * picture no longer changes it.
 */
#include "engine/draw/Scale9Sprite.h"

#include <algorithm>

#include "engine/draw/Texture2D.h"

namespace engine {

namespace {

// The node kind in missing-frame log lines.
constexpr const char* kKind = "nine-slice";

// Lengths of the three parts of one axis for a picture length, a centre
// interval [c0, c0 + cl] and a target length.
void splitAxis(float picture, float c0, float cl, float target, float out[3]) {
    float first = std::clamp(c0, 0.f, picture);
    // Bounding the far cap by what the near one leaves keeps the two caps within the picture even
    // for insets that reach outside it.
    float last = std::clamp(picture - (c0 + cl), 0.f, picture - first);
    const float caps = first + last;
    if (target >= caps) {
        out[0] = first;
        out[1] = target - caps;
        out[2] = last;
    } else {
        // Both caps shrink by one factor. With a 30 long picture cut at 10 and 20, a target of 100
        // gives 10, 80, 10 and a target of 10 gives 5, 0, 5. The test on caps avoids dividing by
        // zero when the target is negative and there are no caps.
        const float k = caps > 0.f ? std::max(target, 0.f) / caps : 0.f;
        out[0] = first * k;
        out[1] = 0.f;
        out[2] = last * k;
    }
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return createWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = loadFile(file);
    if (!texture) return false;
    const Size size = texture->getContentSize();
    if (!initWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, size.width, size.height)), capInsets))
        return false;
    // Written after initWithSpriteFrame(), which sets file_ to the texture's own name.
    file_ = file;
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = findFrame(name, kKind);
    if (!frame) {
        // The node still gets its normal set-up and counts as created. No size has been set, so a
        // frame given later brings its own.
        init();
        capInsets_ = capInsets;
        frameName_ = name;
        missing_ = true;
        return true;
    }
    if (!initWithSpriteFrame(frame, capInsets)) return false;
    file_.clear();
    frameName_ = name;
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !init()) return false;
    capInsets_ = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = RefPtr<SpriteFrame>(frame);
    file_ = frame->getTexture() ? frame->getTexture()->getName() : std::string();
    frameName_.clear();
    missing_ = false;
    // Calls the base version on purpose: this class's setContentSize() would set sizeSet_ and
    // freeze the size at the first picture's.
    if (!sizeSet_) Node::setContentSize(frame->getOriginalSize());
    // Needed even when the size stays the same, since the extent goes from nothing to the padded
    // content size once a frame is there.
    drawExtentChanged();
}

void Scale9Sprite::setContentSize(const Size& size) {
    // Any call counts, even one with the current size or with zero.
    sizeSet_ = true;
    Node::setContentSize(Size(std::max(size.width, 0.f), std::max(size.height, 0.f)));
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

Rect Scale9Sprite::getEffectiveCapInsets() const {
    const Size o = getOriginalSize();
    if (capInsets_ == Rect()) return Rect(o.width / 3.f, o.height / 3.f, o.width / 3.f, o.height / 3.f);
    const float x = std::clamp(capInsets_.origin.x, 0.f, o.width);
    const float y = std::clamp(capInsets_.origin.y, 0.f, o.height);
    // The limit depends on the clamped x: in a 30 wide picture, x 25 with width 10 leaves a width
    // of 5.
    const float w = std::clamp(capInsets_.size.width, 0.f, o.width - x);
    const float h = std::clamp(capInsets_.size.height, 0.f, o.height - y);
    return Rect(x, y, w, h);
}

// Moves one edge and keeps the opposite one. In a 30 wide picture with the default cut, 4 turns
// the centre 10..20 into 4..20, and the default cut becomes an explicit rectangle. The picture
// should be in place first, because the edges are measured against its size.
void Scale9Sprite::setInsetLeft(float v) {
    const Rect c = getEffectiveCapInsets();
    const float right = c.getMaxX();
    capInsets_ = Rect(v, c.origin.y, right - v, c.size.height);
}

void Scale9Sprite::setInsetRight(float v) {
    const Rect c = getEffectiveCapInsets();
    // The value counts from the picture's right edge: with width 30 and the centre starting at 10,
    // a value of 6 gives 30 - 6 - 10 = 14.
    capInsets_ = Rect(c.origin.x, c.origin.y, getOriginalSize().width - v - c.origin.x, c.size.height);
}

void Scale9Sprite::setInsetBottom(float v) {
    const Rect c = getEffectiveCapInsets();
    const float top = c.getMaxY();
    capInsets_ = Rect(c.origin.x, v, c.size.width, top - v);
}

void Scale9Sprite::setInsetTop(float v) {
    const Rect c = getEffectiveCapInsets();
    capInsets_ = Rect(c.origin.x, c.origin.y, c.size.width, getOriginalSize().height - v - c.origin.y);
}

// Running sums of the part lengths place each piece against its neighbour, so there are no gaps. A
// 30 x 30 picture with the default cut at 100 x 50 has columns 10, 80, 10 and rows 10, 30, 10,
// which puts the centre, index 4, at (10, 10, 80, 30).
std::array<Rect, 9> Scale9Sprite::getSliceRects() const {
    const Size o = getOriginalSize();
    const Rect c = getEffectiveCapInsets();
    const Size target = getContentSize();
    float xs[3], ys[3];
    splitAxis(o.width, c.origin.x, c.size.width, target.width, xs);
    splitAxis(o.height, c.origin.y, c.size.height, target.height, ys);
    std::array<Rect, 9> out;
    float y = 0.f;
    for (int row = 0; row < 3; ++row) {
        float x = 0.f;
        for (int col = 0; col < 3; ++col) {
            out[row * 3 + col] = Rect(x, y, xs[col], ys[row]);
            x += xs[col];
        }
        y += ys[row];
    }
    return out;
}

void Scale9Sprite::draw(RenderList& list, const AffineTransform& transform) {
    if (frame_) list.add(DrawKind::NINE_SLICE, this, transform, getOpacity());
}

DrawExtent Scale9Sprite::getDrawExtent() const {
    if (!frame_) return DrawExtent::nothing();
    return DrawExtent::padded(getContentSize());
}

}  // namespace engine
