#include "engine/video/VideoSystem.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace engine {

RenderList visitRunningScene() {
    RenderList list;
    if (Scene* running = Director::getInstance()->getRunningScene()) running->visit(list);
    return list;
}

}  // namespace engine
