// A nine-slice sprite: a picture cut by its cap insets into corners that
// keep their size, edges that stretch one way and a centre that stretches
// both ways, drawn at a preferred size.
//
// The cap insets are the centre rectangle in the picture's own pixels
// (x, y, width, height, from the picture's lower-left corner). A zero
// rectangle means the default cut: the picture in thirds each way. Insets
// that reach outside the picture are clamped into it.
//
// The content size is the preferred size (the picture's size until one is
// set; setContentSize and setPreferredSize are the same). When the preferred
// size is smaller than the two caps of an axis, both caps shrink in
// proportion and the centre gets nothing.
//
// Missing assets follow Sprite: create(file) of a picture that cannot be
// loaded gives nullptr; a missing frame name gives an empty 0 x 0 sprite
// that remembers the name, with one log line.
#pragma once
#include <array>
#include <string>

#include "engine/draw/PictureNode.h"
#include "engine/draw/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public PictureNode {
public:
    Scale9Sprite() = default;
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    // nullptr for a null frame.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    bool init() override;
    bool initWithFile(const std::string& file, const Rect& capInsets);
    bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // Changes the picture; the preferred size stays unless none was set.
    void setSpriteFrame(SpriteFrame* frame);

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    // As set (a zero rectangle when the default cut is used).
    const Rect& getCapInsets() const { return capInsets_; }
    // The centre rectangle actually used, in picture pixels.
    Rect getEffectiveCapInsets() const;
    void setInsetLeft(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);
    void setInsetTop(float v);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // The picture's own size (the frame's original size).
    Size getOriginalSize() const;

    // Where the nine parts land in the node's space, row by row from the
    // bottom: bottom-left, bottom, bottom-right, left, centre, right,
    // top-left, top, top-right.
    std::array<Rect, 9> getSliceRects() const;

    void draw(RenderList& list, const AffineTransform& transform) override;

private:
    Rect capInsets_;
    bool sizeSet_ = false;
};

}  // namespace engine
