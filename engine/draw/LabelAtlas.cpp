/*
 * Turns a string into a row of equal cells cut from one char map picture. Init and setString both
 * end in relayout, which counts the cells and sets the content size from them. draw only queues a
 * CHAR_MAP command pointing at this node, and getCellRect maps one character to its rectangle in
 * the picture.
 */
#include "engine/draw/LabelAtlas.h"

#include <algorithm>

#include "engine/draw/FontMetrics.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/Utf8.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    return initAutoreleasedWith(new LabelAtlas(), &LabelAtlas::initWithString, text, charMapFile, itemWidth, itemHeight,
                                startCharMap);
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startCharMap) {
    if (!Node::init()) return false;
    charMapFile_ = charMapFile;
    // A missing picture logs its one line in the texture cache.
    texture_ = RefPtr<Texture2D>(charMapFile.empty() ? nullptr : TextureCache::getInstance()->addImage(charMapFile));
    // A negative size is stored as 0, so the content size cannot turn negative and getCellRect,
    // which returns early on 0, does not divide by it.
    itemWidth_ = itemWidth > 0 ? itemWidth : 0;
    itemHeight_ = itemHeight > 0 ? itemHeight : 0;
    startChar_ = startCharMap;
    text_ = text;
    relayout();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    // The cell size is fixed at init, so an unchanged text cannot change the layout.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelAtlas::relayout() {
    // One cell a code point, each stray byte one (as the decoder reads it),
    // counted in place: the score label relays out every frame.
    size_t count = 0;
    // The step is at least 1 byte, so the loop ends even if the decoder reports a length of 0. For
    // a two-byte letter followed by '7' the steps are 2 and 1, and count is 2.
    for (size_t at = 0; at < text_.size(); ++count) at += std::max<size_t>(1, utf8CharLength(text_, at));
    cellCount_ = count;
    setContentSize(Size(static_cast<float>(count) * static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)));
}

Rect LabelAtlas::getCellRect(char32_t c) const {
    if (!texture_ || itemWidth_ <= 0 || itemHeight_ <= 0) return Rect();
    // The cast to a signed type comes before the subtraction, so a character below the start gives
    // a negative index instead of wrapping to a huge one. With a start of 48 ('0'), '7' gives 7.
    const long index = static_cast<long>(c) - startChar_;
    // Whole cells only: a picture 100 pixels wide with 16 pixel cells has 6 columns, and the last
    // 4 pixels are not used.
    const int columns = texture_->getPixelsWide() / itemWidth_;
    const int rows = texture_->getPixelsHigh() / itemHeight_;
    // Refusing 0 columns here protects the modulo and division below; 0 rows makes the product 0,
    // which refuses every index.
    if (index < 0 || columns <= 0 || index >= static_cast<long>(columns) * rows) return Rect();
    // Cells are numbered row by row: with 10 columns, index 13 is column 3 of row 1, so 16 x 20
    // cells give a rectangle at (48, 20).
    const long col = index % columns, row = index / columns;
    return Rect(static_cast<float>(col * itemWidth_), static_cast<float>(row * itemHeight_),
                static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
}

void LabelAtlas::draw(RenderList& list, const AffineTransform& transform) {
    if (texture_ && !text_.empty()) list.add(DrawKind::CHAR_MAP, this, transform, getOpacity());
}

DrawExtent LabelAtlas::getDrawExtent() const {
    if (!texture_ || text_.empty()) return DrawExtent::nothing();
    // The cells run from 0 whatever the content size says; a placeholder fills the content box.
    const float cells = static_cast<float>(cellCount_) * static_cast<float>(itemWidth_);
    const float w = std::max(cells, getContentSize().width);
    const float h = std::max(static_cast<float>(itemHeight_), getContentSize().height);
    return DrawExtent::padded(Size(w, h));
}

}  // namespace engine
