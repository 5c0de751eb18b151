/*
 * Creates a plain layer; init() ignores the counter flag.
 */
#include "app/CCoinLayout.h"

CCoinLayout* CCoinLayout::create(bool withCounters) { return engine::createAutoreleased<CCoinLayout>(withCounters); }

bool CCoinLayout::init(bool) { return Layer::init(); }
