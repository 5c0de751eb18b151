// Where a node lies on the screen, for the layout checks of the menu tests:
// whether what a player must read or press is covered by something else.
#pragma once
#include "engine/core/Node.h"
#include "engine/core/Types.h"

namespace uitest {

// The node's box in screen points (no node of the menus is rotated).
inline engine::Rect screenBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Two boxes share some area (touching edges do not count).
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

}  // namespace uitest
