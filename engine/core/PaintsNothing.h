// A node class whose own draw() paints nothing (its children do the
// painting): it says so, so that the frame's walk can trust its subtree's
// extent, and its draw() is final, so that no subclass paints behind that
// claim. Use as the base: `class Hud : public engine::PaintsNothing<engine::Layer>`.
#pragma once
#include "engine/core/Node.h"

namespace engine {

template <class Base>
class PaintsNothing : public Base {
public:
    void draw(RenderList&, const AffineTransform&) final {}
    DrawExtent getDrawExtent() const final { return {DrawExtent::Nothing, {}}; }
};

}  // namespace engine
