// SEAM: the coin and diamond counter bar. This stand-in is an empty
// full-screen layer that shows no counters and no plus buttons; the real bar
// (counters redrawn every 0.5 s, plus buttons opening the shop) replaces it.
#pragma once
#include "engine/draw/Layer.h"

class CCoinLayout : public engine::Layer {
public:
    static CCoinLayout* create(bool withCounters);
    virtual bool init(bool withCounters);

protected:
    using engine::Layer::init;
};
