#include "Channel.h"

int Channel::current_ = Channel::kNone;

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

int Channel::get() { return current_; }

void Channel::set(int id) { current_ = id; }
