/*
 * Creates the two kinds of touch listener, both returned through autoreleased; registering one
 * with the dispatcher then retains it.
 */
#include "engine/core/EventListenerTouch.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    return autoreleased(listener);
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    return autoreleased(listener);
}

}  // namespace engine
