/*
 * Creates a node that becomes full screen as soon as its base init succeeds.
 */
#include "engine/Scene.h"

#include "engine/FullScreen.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    makeFullScreen(*this);
    return true;
}

}  // namespace engine
