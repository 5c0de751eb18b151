// The toast: a short text on a frame that grows in, stays 3 s and removes
// itself. It takes no touches. The caller adds it, as a rule to the running
// scene at (640, 360).
#pragma once
#include <string>

#include "engine/core/Types.h"
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"

class CTxtTipWidget : public engine::PaintsNothing<engine::Layer> {
public:
    // Null when initialisation fails.
    static CTxtTipWidget* createWithStr(const std::string& text, const engine::Vec2& position);
    ~CTxtTipWidget() override = default;

    virtual bool initWithStr(const std::string& text, const engine::Vec2& position);

protected:
    using engine::Layer::init;
    CTxtTipWidget() = default;
};
