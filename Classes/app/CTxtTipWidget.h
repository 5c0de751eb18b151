// SEAM: the toast. This stand-in shows only the text at the position and
// removes itself after the toast's 0.2 s growth and 3 s stay; the framed,
// growing toast replaces it. The caller adds it to the running scene.
#pragma once
#include <string>

#include "engine/core/Node.h"

class CTxtTipWidget : public engine::Node {
public:
    static CTxtTipWidget* createWithStr(const std::string& text, const engine::Vec2& position);
    virtual bool initWithStr(const std::string& text, const engine::Vec2& position);

    const std::string& getText() const { return m_text; }

private:
    std::string m_text;
};
