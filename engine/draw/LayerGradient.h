// A colour layer whose fill fades from a start colour and opacity to an end
// colour and opacity along a direction (default (0, -1): start at the top).
// The node colour and opacity stay those of the start.
#pragma once
#include "engine/draw/LayerColor.h"

namespace engine {

class LayerGradient : public LayerColor {
public:
    LayerGradient() : LayerColor(Fill::Gradient) {}
    // Transparent black to transparent black over the design size.
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);

    bool init() override;
    using LayerColor::initWithColor;
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);

    void setStartColor(const Color3B& color);
    Color3B getStartColor() const { return getColor(); }
    void setEndColor(const Color3B& color) { end_ = color; }
    const Color3B& getEndColor() const { return end_; }
    void setStartOpacity(uint8_t opacity) { setOpacity(opacity); }
    uint8_t getStartOpacity() const { return getOpacity(); }
    void setEndOpacity(uint8_t opacity) { endOpacity_ = opacity; }
    uint8_t getEndOpacity() const { return endOpacity_; }
    void setVector(const Vec2& direction) { direction_ = direction; }
    const Vec2& getVector() const { return direction_; }

private:
    Color3B end_ = Color3B::BLACK;
    uint8_t endOpacity_ = 0;
    Vec2 direction_{0.f, -1.f};
};

}  // namespace engine
