#include "engine/draw/SpriteFrame.h"

#include <cmath>

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->texture_ = RefPtr<Texture2D>(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // Sheets written by some tools carry negative original sizes; the size is what counts.
    f->originalSize_ = Size(std::fabs(originalSize.width), std::fabs(originalSize.height));
    return autoreleased(f);
}

}  // namespace engine
