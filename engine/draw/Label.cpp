#include "engine/draw/Label.h"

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

void Label::relayout() {
    Size size = FontMetrics::getInstance()->measure(fontFile_, fontSize_, text_);
    if (dimensions_.width > 0.f) size.width = dimensions_.width;
    if (dimensions_.height > 0.f) size.height = dimensions_.height;
    setContentSize(size);
}

void Label::setString(const std::string& text) {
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

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    outline_ = size > 0 ? size : 0;
}

void Label::draw(RenderList& list, const AffineTransform& transform) {
    if (!text_.empty()) list.add(DrawKind::TEXT, this, transform, getOpacity());
}

}  // namespace engine
