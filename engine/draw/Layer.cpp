/*
 * Sets up a full-screen node; the typeid test makes only an exact Layer report that it paints
 * nothing, while a subclass gets Node's extent unless it overrides it.
 */
#include "engine/draw/Layer.h"

#include <typeinfo>

#include "engine/core/FullScreen.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    makeFullScreen(*this);
    return true;
}

DrawExtent Layer::getDrawExtent() const {
    return typeid(*this) == typeid(Layer) ? DrawExtent{DrawExtent::Nothing, {}} : Node::getDrawExtent();
}

}  // namespace engine
