/*
 * Builds picture nodes from an image file, a texture or a sheet frame, and holds the current
 * picture as one SpriteFrame. The create functions pair a new object with an init, then
 * autorelease it, or delete it where a failure is checked. Inits and setters pass the picture to
 * show, which swaps the frame and updates the content size. They then record its source in file_
 * or frameName_, which dumpState reports.
 */
#include "engine/Sprite.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// One line per missing frame name for the whole process.
void reportMissingFrame(const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) log("sprite frame %s is not in any loaded sheet", name.c_str());
}

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    if (s->initWithFile(file)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Sprite();
    if (s->initWithFile(file, rect)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // The null test has to come first, because the next line reads the texture's size to build the
    // full rectangle.
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture, rect, rotated)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* s = new Sprite();
    // The result needs no check: this init returns true even for an unknown name, so callers get a
    // sprite without a picture instead of nullptr.
    s->initWithSpriteFrameName(name);
    s->autorelease();
    return s;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    // The texture fetched above only supplies the size; the overload looks the file up again, runs
    // init and shows the picture.
    return initWithFile(file, Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    // The texture is tested before init runs, so an image that cannot be loaded fails without
    // initialising the node.
    if (!texture || !init()) return false;
    show(SpriteFrame::create(texture, rect));
    file_ = file;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    show(SpriteFrame::create(texture, rect, rotated, Vec2(), rect.size));
    file_ = texture->getName();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    show(frame);
    // A frame without a texture is still accepted; file_ then stays as it was.
    if (frame->getTexture()) file_ = frame->getTexture()->getName();
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    init();
    frameName_ = name;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        reportMissingFrame(name);
        // A missing frame counts as success. The requested name is already stored, so dumpState
        // can report it together with this flag.
        missing_ = true;
        return true;
    }
    show(frame);
    return true;
}

void Sprite::show(SpriteFrame* frame) {
    frame_ = RefPtr<SpriteFrame>(frame);
    // A null frame is allowed and gives an empty content size.
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null is ignored, so the current picture and its recorded source survive a failed lookup by
    // the caller.
    if (!frame) return;
    show(frame);
    // Both names are cleared before the texture is consulted, so a frame without one does not keep
    // the previous picture's source.
    file_.clear();
    frameName_.clear();
    missing_ = false;
    if (frame->getTexture()) file_ = frame->getTexture()->getName();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        reportMissingFrame(frameName);
        // Unlike the init by name, a failed lookup here changes nothing: the old picture, names
        // and missing_ flag remain.
        return;
    }
    setSpriteFrame(frame);
    // This must follow the pointer overload, which clears frameName_ and stores the texture's name
    // in file_. Set earlier, the new frame name would be lost.
    file_.clear();
    frameName_ = frameName;
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    setTexture(texture);
    // The pointer overload has just stored the texture's own name; the path the caller asked for
    // replaces it.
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
    // Only the shown region and the content size change. file_ and frameName_ are left alone, so
    // dumpState goes on naming the same source.
    show(SpriteFrame::create(texture, rect, false, Vec2(), rect.size));
}

void Sprite::draw(RenderList& list, const AffineTransform& transform) {
    // A sprite whose frame was missing has no frame_ and adds nothing to the list.
    if (frame_) list.add(this, transform, getOpacity());
}

void Sprite::dumpState(nlohmann::json& out) const {
    Node::dumpState(out);
    // The frame name takes precedence over the file, and the missing flag is written only beside a
    // frame name.
    if (!frameName_.empty()) {
        out["frame"] = frameName_;
        if (missing_) out["missing"] = true;
    } else if (!file_.empty()) {
        out["file"] = file_;
    }
    if (flippedX_) out["flippedX"] = true;
    if (flippedY_) out["flippedY"] = true;
}

}  // namespace engine
