// A layer filled with one colour (RGB in the node colour, alpha in the node
// opacity). Like every node its opacity and colour are its own: children of
// a translucent layer are not dimmed. Positioned by its lower-left corner,
// it scales about its centre (Layer.h). create() fills the design size.
//
// LayerGradient (LayerGradient.h) fades from a start to an end colour.
#pragma once
#include "engine/draw/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    LayerColor() = default;
    // Transparent black over the design size.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    Color4B getColor4B() const;
    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    // Both kinds fill exactly the content rectangle.
    void draw(RenderList& list, const AffineTransform& transform) final;
    DrawExtent getDrawExtent() const final;

protected:
    enum class Fill : uint8_t { Flat, Gradient };
    explicit LayerColor(Fill fill) : fill_(fill) {}

private:
    Fill fill_ = Fill::Flat;
};

}  // namespace engine

#include "engine/draw/LayerGradient.h"
