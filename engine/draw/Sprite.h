// A picture node: a texture (a picture file or a rendered texture) or a
// frame of a sprite sheet.
//
// Content size: the frame's original (untrimmed) size for a sheet frame, the
// rectangle's size for a texture (the whole picture unless a rectangle is
// given). The anchor defaults to the centre.
//
// Missing assets:
// - create(file) of a file that is missing or not a readable PNG/JPEG gives
//   nullptr (one log line per file name): a picture that cannot be loaded
//   gives no node.
// - createWithSpriteFrameName of a frame no loaded sheet has gives an empty
//   sprite of size 0 x 0 that remembers the name (dumps show it with
//   "missing": true), with one log line per frame name, so code that places
//   such a sprite keeps working. setSpriteFrame(name) of a missing frame
//   logs and leaves the sprite unchanged.
//
// Drawing: a sprite with a frame emits one sprite command.
#pragma once
#include <string>

#include "engine/draw/PictureNode.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/Texture2D.h"

namespace engine {

class Sprite : public PictureNode {
public:
    Sprite() = default;
    // An empty sprite (no texture, 0 x 0).
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // nullptr for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // nullptr for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    // Always succeeds (see "Missing assets" above).
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Shows another frame; the content size becomes the frame's.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // Shows a whole picture file (its content size); false, unchanged, when it cannot be loaded.
    bool setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect(); }
    bool isTextureRectRotated() const { return frame_ && frame_->isRotated(); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // A sprite paints its frame's rectangle (0, 0, original size; a unit more
    // for a placeholder's outline) and nothing without a frame; a subclass
    // answers for itself.
    DrawExtent getDrawExtent() const override;

    void draw(RenderList& list, const AffineTransform& transform) override;

private:
    void show(SpriteFrame* frame);

    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
