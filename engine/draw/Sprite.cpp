/*
 * Shows a picture by holding one SpriteFrame, whether it came from a file, a texture or a sheet;
 * plain textures are wrapped in a frame of their own. The changes of picture go through show(),
 * which swaps the frame and takes over its original size. show() leaves file_, frameName_ and
 * missing_ alone, so its callers update those to match the new picture. Drawing emits one command,
 * and nothing while there is no frame.
 */
#include "engine/draw/Sprite.h"

#include <typeinfo>

namespace engine {

namespace {

// The node kind in missing-frame log lines.
constexpr const char* kKind = "sprite";

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    // Never nullptr: a missing frame gives an empty sprite that keeps the name.
    return createWith<Sprite>([&](Sprite* s) {
        s->initWithSpriteFrameName(name);
        return true;
    });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = loadFile(file);
    if (!texture) return false;
    // Goes through the virtual two-argument version, so a subclass that overrides that one is
    // reached from here too.
    return initWithFile(file, Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = loadFile(file);
    if (!texture || !init()) return false;
    show(SpriteFrame::create(texture, rect));
    file_ = file;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    // The rectangle's size doubles as the original size, with no trim offset, so the sprite
    // measures exactly the rectangle: a 64 x 32 rectangle gives a 64 x 32 node.
    show(SpriteFrame::create(texture, rect, rotated, Vec2(), rect.size));
    file_ = texture->getName();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    show(frame);
    if (frame->getTexture()) file_ = frame->getTexture()->getName();
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    init();
    // Stored before the lookup so that the name is kept whether or not the frame is found.
    frameName_ = name;
    SpriteFrame* frame = findFrame(name, kKind);
    if (!frame) {
        missing_ = true;
        return true;
    }
    show(frame);
    return true;
}

void Sprite::show(SpriteFrame* frame) {
    // The reference keeps the frame alive; frames from SpriteFrame::create are autoreleased and
    // would otherwise go away.
    frame_ = RefPtr<SpriteFrame>(frame);
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

DrawExtent Sprite::getDrawExtent() const {
    // An exact type test, not a cast: a subclass may paint outside the frame's rectangle, so it
    // gets the general answer from Node unless it overrides this.
    if (typeid(*this) != typeid(Sprite)) return Node::getDrawExtent();
    if (!frame_) return DrawExtent::nothing();
    return DrawExtent::padded(frame_->getOriginalSize());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    show(frame);
    file_.clear();
    frameName_.clear();
    missing_ = false;
    if (frame->getTexture()) file_ = frame->getTexture()->getName();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = findFrame(frameName, kKind);
    if (!frame) return;
    setSpriteFrame(frame);
    // The call above filled file_ from the texture and cleared frameName_. A sprite set by frame
    // name is identified by that name instead, so both are rewritten after it.
    file_.clear();
    frameName_ = frameName;
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = loadFile(file);
    if (!texture) return false;
    setTexture(texture);
    // Replaces the texture's name, stored by the overload above, with the file name as the caller
    // gave it.
    file_ = file;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) return;
    const Size size = texture->getContentSize();
    show(SpriteFrame::create(texture, Rect(0, 0, size.width, size.height)));
    file_ = texture->getName();
    frameName_.clear();
    missing_ = false;
}

void Sprite::setTextureRect(const Rect& rect) {
    Texture2D* texture = getTexture();
    // Builds a new frame over the same texture, unrotated and untrimmed, and the content size
    // follows the rectangle.
    show(SpriteFrame::create(texture, rect, false, Vec2(), rect.size));
}

void Sprite::draw(RenderList& list, const AffineTransform& transform) {
    if (frame_) list.add(DrawKind::SPRITE, this, transform, getOpacity());
}

}  // namespace engine
