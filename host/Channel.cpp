/*
 * Translates channel names and ids, and keeps the current id in a service slot.
 */
#include "Channel.h"

#include "engine/platform/ServiceSlot.h"

// The match is exact and case-sensitive: "Xiaomi" gives -1. Since set stores any id unchecked,
// test for -1 before passing the result on.
int Channel::idForName(const std::string& name) {
    if (name == "none") return kNone;
    if (name == "xiaomi") return kXiaomi;
    if (name == "egame") return kEgame;
    return -1;
}

std::string Channel::nameForId(int id) {
    switch (id) {
        case kXiaomi: return "xiaomi";
        case kEgame: return "egame";
        default: return "none";
    }
}

int Channel::get() {
    const Current* current = engine::ServiceSlot<Current>::current();
    return current ? current->id : kNone;
}

void Channel::set(int id) {
    if (Current* current = engine::ServiceSlot<Current>::current()) current->id = id;
}
