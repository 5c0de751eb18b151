// SEAM: the start screen's head button bar. This stand-in is an empty node
// whose tick does nothing; the real bar (gift pack, gift code and limited
// offer buttons) replaces it.
#pragma once
#include "engine/core/Node.h"

class CHeadTabLayout : public engine::Node {
public:
    static CHeadTabLayout* create();
    // The per-frame tick, called by the start screen.
    void updateView(float dt);
};
