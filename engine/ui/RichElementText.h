// One run of text of a rich text: its tag, colour, opacity, text, font and
// size. Elements are values: a rich text reads them when it lays itself out.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine::ui {

class RichElementText : public Ref {
public:
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);

    int getTag() const { return tag_; }
    const Color3B& getColor() const { return color_; }
    uint8_t getOpacity() const { return opacity_; }
    const std::string& getText() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }

private:
    RichElementText() = default;
    int tag_ = 0;
    Color3B color_;
    uint8_t opacity_ = 255;
    std::string text_;
    std::string fontName_;
    float fontSize_ = 0.f;
};

}  // namespace engine::ui
