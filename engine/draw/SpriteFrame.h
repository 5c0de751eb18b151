// One picture of a sprite sheet: the sheet's texture, the rectangle the
// picture occupies in it, whether it is stored turned by 90 degrees, the
// offset of the trimmed rectangle from the centre of the original, and the
// original (untrimmed) size, which is the size a sprite of the frame takes.
#pragma once
#include <cstddef>
#include "engine/core/Ref.h"
#include "engine/draw/Texture2D.h"
#include "engine/core/Types.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Autoreleased; a frame of a whole texture when `rect` is its full size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
