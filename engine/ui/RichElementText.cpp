/*
 * Builds a text run that has no setters and returns it autoreleased, so a caller that wants to
 * keep it must hold a reference.
 */
#include "engine/ui/RichElementText.h"

namespace engine::ui {

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize) {
    auto* element = new RichElementText();
    element->tag_ = tag;
    element->color_ = color;
    element->opacity_ = opacity;
    element->text_ = text;
    element->fontName_ = fontName;
    element->fontSize_ = fontSize;
    return autoreleased(element);
}

}  // namespace engine::ui
