/*
 * Sizes a node to the director's window, with a centre anchor that positioning is told to ignore.
 */
#include "engine/FullScreen.h"

#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {

void makeFullScreen(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint(Vec2(0.5f, 0.5f));
    node.setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace engine
