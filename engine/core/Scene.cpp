/*
 * Builds autoreleased scenes, made full-screen during init.
 */
#include "engine/core/Scene.h"

#include "engine/core/FullScreen.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    // On false, create() deletes the scene and returns nullptr.
    if (!Node::init()) return false;
    makeFullScreen(*this);
    return true;
}

}  // namespace engine
