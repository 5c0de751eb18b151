// A TTF text label. Its content size is the text as FontMetrics measures it
// with the label's font file and size (FontMetrics.h: widest line x lines;
// an empty text is 0 x 0), recomputed whenever the text, font or size
// changes. With dimensions set, each non-zero dimension replaces the
// measured one (no wrapping is done). The anchor defaults to the centre.
// A missing font logs one line and the text is measured with the fallback
// metric, so the label still has a defined size.
//
// The bitmap-digit label is LabelAtlas (LabelAtlas.h).
#pragma once
#include <string>

#include "engine/draw/FontMetrics.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/core/Node.h"

namespace engine {

enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    Label() = default;
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // The font's line height at the label's size.
    float getLineHeight() const;

    // The text's own colour (RGBA); the node colour (setColor) stays a tint.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // A drop shadow: colour, offset in points, blur radius (recorded only).
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2), int blur = 0);
    void disableShadow();
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }
    // An outline (recorded only).
    void enableOutline(const Color4B& color, int size = 1);
    void disableOutline();
    int getOutlineSize() const { return outline_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    // Shadow and outline off.
    void disableEffect();

    void draw(RenderList& list, const AffineTransform& transform) final;
    // The text's picture where the backend places it in the box (aligned as
    // set), with its shadow and outline copies; nothing for an empty text.
    DrawExtent getDrawExtent() const final;

private:
    void relayout();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.f;
    Size dimensions_;
    Size measured_;  // the text's own size, which its picture has
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Size shadowOffset_{2, -2};
    int shadowBlur_ = 0;
    int outline_ = 0;
    Color4B outlineColor_;
};

}  // namespace engine
