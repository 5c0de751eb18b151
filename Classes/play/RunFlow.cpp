/*
 * Keeps the flow pointer in the engine's service slot, so get() and install() depend on which slot
 * is current.
 */
#include "play/RunFlow.h"

#include "engine/platform/ServiceSlot.h"

RunFlow* RunFlow::get() {
    const Installed* installed = engine::ServiceSlot<Installed>::current();
    return installed ? installed->flow : nullptr;
}

void RunFlow::install(RunFlow* flow) {
    if (Installed* installed = engine::ServiceSlot<Installed>::current()) installed->flow = flow;
}
