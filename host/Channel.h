// The distribution channel the host app supplies to the game.
//
// The runner sets it from --channel before the application launches; the
// game reads it (the splash logos, the analytics channel name and the share
// ids depend on it). Game thread only.
#pragma once
#include <string>

class Channel {
public:
    static constexpr int kNone = 0;
    static constexpr int kXiaomi = 1;
    static constexpr int kEgame = 2;

    // 0 for "none", 1 for "xiaomi", 2 for "egame", -1 for any other name.
    static int idForName(const std::string& name);
    // "none", "xiaomi" or "egame"; "none" for any other id.
    static std::string nameForId(int id);

    // The current channel, kNone until set. The host context's: a fresh
    // one starts at kNone; outside every host context get() is kNone and
    // set() keeps nothing.
    static int get();
    static std::string name() { return nameForId(get()); }
    static void set(int id);
    struct Current {
        int id = kNone;
    };
};
