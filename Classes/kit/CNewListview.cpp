/*
 * Creates the list by handing a new instance to engine::initAutoreleased.
 */
#include "kit/CNewListview.h"

CNewListview* CNewListview::create() { return engine::initAutoreleased(new CNewListview()); }
