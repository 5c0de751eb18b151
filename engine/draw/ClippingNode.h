// A node that shows its children only where its stencil is (or, inverted,
// only where it is not).
//
// The stencil is any node placed in the clipping node's space; it is held
// (retained) but is not a child: it is not drawn, takes no touches and is
// not in dumps' children. It enters and exits with the clipping node, so
// its own actions and updates run while the clipping node runs. Where the
// stencil "is": for a DrawNode, inside its filled shapes; for another node,
// on its content rectangle. The alpha threshold is recorded (1 = every
// drawn pixel of the stencil counts).
//
// Drawing: the clipping node begins a stencil clip before its children and
// ends it after them, so a backend clips exactly those; isPointVisible answers what the stencil shows.
// The clip itself paints no pixel: what shows is the children's drawing,
// inside their own extents (the stencil only takes from it, so a stencil
// that moves or changes never widens the claim).
#pragma once
#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"

namespace engine {

class ClippingNode : public PaintsNothing<Node> {
public:
    ClippingNode() = default;
    ~ClippingNode() override;
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    bool init() override;
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Clamped to 0..1.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }

    // Whether a world (design) point is inside the stencil.
    bool isPointInStencil(const Vec2& worldPoint) const;
    // Whether the children show at a world point: inside the stencil, or
    // outside it when inverted. Without a stencil nothing shows (inverted:
    // everything).
    bool isPointVisible(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(RenderList& list, const AffineTransform& parentTransform) override;

private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.f;
};

}  // namespace engine
