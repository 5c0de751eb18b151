/*
 * Creates a bare node with an empty per-frame tick.
 */
#include "app/CHeadTabLayout.h"

CHeadTabLayout* CHeadTabLayout::create() { return engine::createAutoreleased<CHeadTabLayout>(); }

void CHeadTabLayout::updateView(float) {}
