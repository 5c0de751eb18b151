#include "engine/draw/Layer.h"

#include "engine/core/FullScreen.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    makeFullScreen(*this);
    return true;
}

}  // namespace engine
