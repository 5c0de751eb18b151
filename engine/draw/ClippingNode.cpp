/*
 * Clips a node's children to a stencil node that is held outside the child list. Because the
 * stencil isn't a child, enter, exit and cleanup are passed on to it by hand, with isRunning
 * checks that keep enter and exit paired. Drawing brackets the children between two list entries,
 * while the point queries answer the same question geometrically.
 */
#include "engine/draw/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/DrawNode.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return initAutoreleased(new ClippingNode(), stencil); }

ClippingNode::~ClippingNode() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    // Exits the old stencil before the assignment below, which may drop its last reference.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = RefPtr<Node>(stencil);
    if (stencil_ && isRunning() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    // std::clamp would pass a NaN through, so it is caught first and becomes 1.
    alphaThreshold_ = std::isnan(threshold) ? 1.f : std::clamp(threshold, 0.f, 1.f);
}

bool ClippingNode::isPointInStencil(const Vec2& worldPoint) const {
    if (!stencil_ || !stencil_->isVisible()) return false;
    // The stencil lives in this node's space.
    AffineTransform toStencil;
    // The right-hand transform applies first: stencil to this node, then this node to world. The
    // inverse takes the world point back into stencil space.
    const AffineTransform stencilToWorld = getNodeToWorldTransform().concat(stencil_->getNodeToParentTransform());
    // A stencil scaled to zero can't be inverted; it covers no point.
    if (!stencilToWorld.invert(toStencil)) return false;
    const Vec2 local = toStencil.apply(worldPoint);
    if (auto* draw = dynamic_cast<const DrawNode*>(stencil_.get())) return draw->containsPoint(local);
    const Size s = stencil_->getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

// The inequality acts as an exclusive or: a point outside an inverted stencil gives false != true,
// so it shows.
bool ClippingNode::isPointVisible(const Vec2& worldPoint) const { return isPointInStencil(worldPoint) != inverted_; }

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    // The reverse of onEnter: the stencil leaves while this node is still running.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(RenderList& list, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    // The clip first, so the backend sets up the stencil before the children.
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    list.add(DrawKind::CLIP_STENCIL, this, transform, getOpacity());
    Node::visit(list, parentTransform);
    // Closes the clip with the same node and transform that opened it; without this entry the clip
    // would extend to whatever is drawn next.
    list.add(DrawKind::CLIP_END, this, transform, getOpacity());
}

}  // namespace engine
