/*
 * Adds an end colour, end opacity and direction to a colour layer, whose own colour and opacity
 * serve as the start. The constructor selects Fill::Gradient, so the inherited draw queues a
 * GRADIENT command that points at this node.
 */
#include "engine/draw/LayerGradient.h"

namespace engine {

LayerGradient* LayerGradient::create() { return createAutoreleased<LayerGradient>(); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.f, -1.f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    return initAutoreleasedBy(new LayerGradient(),
                              [&](LayerGradient& layer) { return layer.initWithColor(start, end, direction); });
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 0), Color4B(0, 0, 0, 0), Vec2(0.f, -1.f)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
    if (!LayerColor::initWithColor(start)) return false;
    // Color3B has no alpha, so the end alpha is kept apart in endOpacity_.
    end_ = Color3B(end.r, end.g, end.b);
    endOpacity_ = end.a;
    direction_ = direction;
    return true;
}

// Changes only the RGB part; the start opacity stays as it was.
void LayerGradient::setStartColor(const Color3B& color) { setColor(color); }

}  // namespace engine
