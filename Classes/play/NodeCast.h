// A node seen as one of the run's classes, for the per-frame look-ups of a
// parent (the world, the play scene): an exact type match first, which is
// the usual case and skips the class-hierarchy walk of a dynamic_cast; any
// other node goes through dynamic_cast, so the answer is the same.
#pragma once
#include <typeinfo>

#include "engine/core/Node.h"

template <class T>
T* nodeAs(engine::Node* node) {
    if (node && typeid(*node) == typeid(T)) return static_cast<T*>(node);
    return dynamic_cast<T*>(node);
}
