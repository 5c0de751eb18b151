/*
 * Sets a node's geometry once from the window size at the call; a later size change needs another
 * call.
 */
#include "engine/core/FullScreen.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace engine {

void makeFullScreen(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint(Vec2(0.5f, 0.5f));
    node.setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace engine
