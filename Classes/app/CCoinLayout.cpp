#include "app/CCoinLayout.h"

CCoinLayout* CCoinLayout::create(bool withCounters) {
    auto* bar = new CCoinLayout();
    if (bar->init()) {
        bar->m_withCounters = withCounters;
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}
