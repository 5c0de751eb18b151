/*
 * Paints a node's content rectangle in the node's own colour and opacity. The init variants all
 * end in initWithColor with a width and height, which stores the colour, alpha and size in the
 * base node. draw then queues either a flat fill or a gradient command, as fill_ says, and that is
 * set by the constructor.
 */
#include "engine/draw/LayerColor.h"

#include "engine/core/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    return initAutoreleasedBy(new LayerColor(), [&](LayerColor& layer) { return layer.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return initAutoreleasedBy(new LayerColor(),
                              [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init is named explicitly, since a plain init() would dispatch to the override that
    // leads back here. It also makes the node full-screen, so the requested size has to be set
    // after it.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const {
    const Color3B& c = getColor();
    return Color4B(c.r, c.g, c.b, getOpacity());
}

void LayerColor::draw(RenderList& list, const AffineTransform& transform) {
    if (fill_ == Fill::Gradient) {
        list.add(DrawKind::GRADIENT, this, transform, getOpacity());
        return;
    }
    const Color3B& c = getColor();
    list.addFill(this, transform, Color4B(c.r, c.g, c.b, getOpacity()));
}

DrawExtent LayerColor::getDrawExtent() const {
    const Size s = getContentSize();
    // Written as negated comparisons so that a NaN size also counts as nothing to draw.
    if (!(s.width > 0.f) || !(s.height > 0.f)) return DrawExtent::nothing();
    return DrawExtent::padded(s);
}

}  // namespace engine
