/*
 * Visits the running scene into a new list culled to the director's window size; without a running
 * scene the list stays empty.
 */
#include "engine/video/VideoSystem.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace engine {

RenderList visitRunningScene() {
    RenderList list;
    const Size screen = Director::getInstance()->getWinSize();
    list.setCullRect(Rect(0.f, 0.f, screen.width, screen.height));
    if (Scene* running = Director::getInstance()->getRunningScene()) running->visit(list);
    return list;
}

}  // namespace engine
