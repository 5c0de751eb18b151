// A scene: the root of a displayed node tree. The director keeps a stack of
// scenes (Director.h). A scene fills the design size, is positioned by its
// lower-left corner and scales about its centre.
#pragma once
#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene() = default;
    static Scene* create();
    bool init() override;
};

}  // namespace engine
