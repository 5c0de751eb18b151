// The coin and diamond counter bar. SEAM: the bar's owner replaces this
// file. A full-screen layer that a screen may put its background into; it
// shows no counters and no plus buttons yet.
#pragma once
#include "engine/draw/Layer.h"

class CCoinLayout : public engine::Layer {
public:
    static CCoinLayout* create(bool withCounters);

private:
    bool m_withCounters = false;
};
