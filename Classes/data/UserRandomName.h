// The random name draw for league rivals and a new player's nickname: the
// lines of "data/randname.txt", drawn without repeats until all were used.
#pragma once
#include <set>
#include <string>
#include <vector>

class UserRandomName {
public:
    // Given when the list holds no usable name.
    static constexpr const char* kFallbackName = "玩家";

    // One name; reads the list on first use.
    static std::string draw();
    // The usable names (lines that are empty or hold a record separator
    // "#", "+" or "*" are left out), read on first use.
    static const std::vector<std::string>& names();
    // Forgets the list and the drawn names (the next draw reads the file again).
    static void reset();

    // The list read and the names drawn, for the game's lifetime (owned by
    // the game context).
    struct State {
        static State* get();
        bool read = false;
        std::vector<std::string> names;
        std::set<size_t> drawn;
    };
};
