// A plain layer: a full-screen container node.
//
// Like a scene, a layer's position is its lower-left corner (it ignores its
// anchor for positioning), its content size is the design size, and its
// anchor is its centre, so scale and rotation pivot about the centre: a
// full-screen popup growing from scale 0.5 grows about the screen centre, and
// hit tests of its children follow that.
#pragma once
#include "engine/core/Node.h"

namespace engine {

class Layer : public Node {
public:
    Layer() = default;
    static Layer* create();
    bool init() override;
    // A plain layer paints nothing; a subclass may (it says so itself).
    DrawExtent getDrawExtent() const override;
};

}  // namespace engine
