/*
 * Keeps a text node's content size in step with its text, font and dimensions, and works out the
 * box its picture paints. Changes to those inputs go through one relayout, which stores the
 * measured size apart from the content size. Alignment and effects alter neither size and only
 * report a changed extent. Drawing just queues the label, while the extent aligns the measured
 * picture in the content box and widens it for shadow and outline.
 */
#include "engine/draw/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/FontMetrics.h"

namespace engine {

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return initAutoreleasedWith(new Label(), &Label::initWithTTF, text, fontFile, fontSize, dimensions, hAlignment,
                                vAlignment);
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Runs first for the node's own setup and the centred anchor; relayout comes last because it
    // reads the fields set in between.
    if (!init()) return false;
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

// Call after changing any field it reads. A dimension of zero or less keeps the measured value:
// text of 80 x 20 with dimensions 100 x 0 gives a content size of 100 x 20.
void Label::relayout() {
    measured_ = FontMetrics::getInstance()->measure(fontFile_, fontSize_, text_);
    Size size = measured_;
    if (dimensions_.width > 0.f) size.width = dimensions_.width;
    if (dimensions_.height > 0.f) size.height = dimensions_.height;
    setContentSize(size);
}

void Label::setString(const std::string& text) {
    // Unchanged text returns early and saves a measurement.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    relayout();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

float Label::getLineHeight() const { return FontMetrics::getInstance()->lineHeight(fontFile_, fontSize_); }

void Label::setHorizontalAlignment(TextHAlignment a) {
    hAlignment_ = a;
    drawExtentChanged();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    vAlignment_ = a;
    drawExtentChanged();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
    drawExtentChanged();
}

void Label::disableShadow() {
    shadow_ = false;
    drawExtentChanged();
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    // A negative size counts as no outline, though the colour is still stored.
    outline_ = size > 0 ? size : 0;
    drawExtentChanged();
}

void Label::disableOutline() {
    outline_ = 0;
    drawExtentChanged();
}

void Label::disableEffect() {
    shadow_ = false;
    outline_ = 0;
    drawExtentChanged();
}

void Label::draw(RenderList& list, const AffineTransform& transform) {
    if (!text_.empty()) list.add(DrawKind::TEXT, this, transform, getOpacity());
}

DrawExtent Label::getDrawExtent() const {
    if (text_.empty()) return {DrawExtent::Nothing, {}};
    // Placed in the box as the backend places the picture.
    const Size box = getContentSize();
    const float w = measured_.width, h = measured_.height;
    // Starts as left and top; y grows upwards, so top means box.height - h. A 60 x 20 picture
    // centred in a 100 x 40 box lands at (20, 10). A picture larger than the box gets a negative
    // position and sticks out.
    float x = 0.f, y = box.height - h;
    if (hAlignment_ == TextHAlignment::CENTER) x = (box.width - w) / 2.f;
    if (hAlignment_ == TextHAlignment::RIGHT) x = box.width - w;
    if (vAlignment_ == TextVAlignment::CENTER) y = (box.height - h) / 2.f;
    if (vAlignment_ == TextVAlignment::BOTTOM) y = 0.f;
    float minX = x, minY = y, maxX = x + w, maxY = y + h;
    // Joins the shifted copy to the text's own box: offset (2, -2) adds 2 on the right and 2
    // below.
    if (shadow_) {
        minX = std::min(minX, x + shadowOffset_.width);
        maxX = std::max(maxX, x + w + shadowOffset_.width);
        minY = std::min(minY, y + shadowOffset_.height);
        maxY = std::max(maxY, y + h + shadowOffset_.height);
    }
    // The outline is the picture drawn again `outline_` units away each way.
    const float o = static_cast<float>(outline_);
    // The outline is measured from the text, not from the shadow, and a margin of 1 is added on
    // each side. Without a shadow, x = 20 and outline 3 give 20 - 3 - 1 = 16.
    minX = std::min(minX, x - o) - 1.f;
    minY = std::min(minY, y - o) - 1.f;
    maxX = std::max(maxX, x + w + o) + 1.f;
    maxY = std::max(maxY, y + h + o) + 1.f;
    // A NaN or infinite size or offset would make a meaningless rectangle, so no box is built from
    // it.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return DrawExtent{};
    return {DrawExtent::Box, Rect(minX, minY, maxX - minX, maxY - minY)};
}

}  // namespace engine
