// The headless play script: one command a line, '#' starts a comment.
//
//   frames N          N frames of exactly 1/60 s (0 <= N <= 10,000,000)
//   seconds S         ceil(S x 60) frames; S is a plain decimal (up to 9 decimals)
//   tap X Y           touch began + ended at design point (X, Y), delivered with the next frame
//   down X Y          a held touch begins
//   move X Y          the held touch moves
//   up X Y            the held touch ends
//   key NAME          a key pressed and released: back, menu, enter, space,
//                     up, down, left, right, a..z or 0..9 (any case)
//   background        the application's background hook
//   foreground        the application's foreground hook
//   clock +S          the wall clock moves on by S seconds
//   clock =EPOCH      the wall clock is set to EPOCH
//   dump NAME [ARG]   one JSON line from the named dumper
//   quit              stop running the script
//
// Design points must lie in 0..1280 x 0..720 (edges included). The whole
// script is checked before anything runs, including the order of the touch
// and application commands: `move`/`up` need a held touch, `down` needs none;
// `foreground` needs an earlier `background` and `background` may not repeat.
// Commands after `quit` are checked but never run.
#pragma once
#include <map>
#include <string>
#include <vector>

class Script {
public:
    struct Command {
        enum class Kind {
            Frames, Tap, Down, Move, Up, Key, Background, Foreground,
            ClockAdvance, ClockSet, Dump, Quit,
        };
        Kind kind = Kind::Frames;
        int line = 0;           // 1-based line in the script text
        long long frames = 0;   // Frames (also what `seconds` comes to)
        float x = 0.f, y = 0.f; // Tap, Down, Move, Up
        std::string name;       // Key: the key name; Dump: the dumper's name
        std::string argument;   // Dump: the argument ("" when it takes none)
        double seconds = 0.0;   // ClockAdvance: seconds; ClockSet: the epoch
    };

    // What a dumper expects after its name.
    struct DumpSpec {
        bool takesArgument = false;
    };
    using DumpCatalog = std::map<std::string, DumpSpec>;

    static constexpr long long kMaxFrames = 10'000'000;
    static constexpr float kDesignWidth = 1280.f;
    static constexpr float kDesignHeight = 720.f;

    // Parses the whole text against the known dumpers. On failure returns
    // false and sets `error` to "line N: <what is wrong>"; `out` is then empty.
    static bool parse(const std::string& text, const DumpCatalog& dumps,
                      std::vector<Command>& out, std::string& error);

    // True for the key names `key` accepts.
    static bool isKeyName(const std::string& name);
};
