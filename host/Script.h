// The headless play script: one command a line, '#' starts a comment; a
// UTF-8 byte-order mark at the very start is skipped.
//
//   frames N          N frames of exactly 1/60 s (0 <= N <= 10,000,000)
//   seconds S         ceil(S x 60) frames; S is a plain decimal (up to 9 decimals)
//   tap X Y           touch began + ended at design point (X, Y), delivered with the next frame
//   down X Y          a held touch begins
//   move X Y          the held touch moves
//   up X Y            the held touch ends
//   drag X1 Y1 X2 Y2 F  a touch that begins at (X1, Y1), moves in F equal steps
//                     and ends at (X2, Y2); the command itself runs F frames
//                     (1 <= F <= 10,000,000): frame k delivers move k, the
//                     first also the touch's beginning (before its move), the
//                     last also its end (after its move)
//   type TEXT         TEXT typed at once into the text field that has the
//                     keyboard (a tap that focuses a field needs a frame first)
//   key NAME          a key pressed and released: back, menu, enter, space,
//                     up, down, left, right, a..z or 0..9 (any case);
//                     backspace erases a character of the focused text field
//                     (In a window, `type` and `key backspace` are queued as
//                     the window's own keyboard events: they act at the next frame.)
//   background        the application's background hook
//   foreground        the application's foreground hook
//   clock +S          the wall clock moves on by S seconds
//   clock =EPOCH      the wall clock is set to EPOCH (at most 2147483647; a move past it stops there)
//   video CODE        the host answers a rewarded video with CODE (0 watched)
//   share CODE [P]    the share client's result status CODE for platform P (1)
//   exit yes|no       the player's answer in the host's exit confirmation
//   dump NAME [ARG]   one JSON line from the named dumper
//   shot FILE.png     the current frame drawn as a 1280 x 720 PNG (window or headless)
//   quit              stop running the script
//
// Design points must lie in 0..1280 x 0..720 (edges included). The whole
// script is checked before anything runs, including the order of the touch
// and application commands: `move`/`up` need a held touch, `down` and `drag`
// need none; `drag` is refused in the background (no frames would carry its
// moves); `foreground` needs an earlier `background` and `background` may
// not repeat. Commands after `quit` are checked but never run.
//
// `type` takes the rest of its line verbatim, after the one blank that
// follows the word: inner and trailing blanks and '#' are part of the text
// (a `type` line has no comment), so "type a # b" types "a # b". The text
// must not be empty and must be valid UTF-8.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

class Script {
public:
    struct Command {
        enum class Kind {
            Frames,
            Tap,
            Down,
            Move,
            Up,
            Drag,
            Type,
            Key,
            Background,
            Foreground,
            ClockAdvance,
            ClockSet,
            Video,
            Share,
            Exit,
            Dump,
            Shot,
            Quit,
        };
        Kind kind = Kind::Frames;
        int line = 0;              // 1-based line in the script text
        long long frames = 0;      // Frames (also what `seconds` comes to); Drag: its steps
        float x = 0.f, y = 0.f;    // Tap, Down, Move, Up; Drag: where it begins
        float x2 = 0.f, y2 = 0.f;  // Drag: where it ends
        std::string name;          // Key: the key name; Dump: the dumper's name
        std::string argument;      // Dump: the argument ("" when it takes none); Type: the text; Shot: the file
        double seconds = 0.0;      // ClockAdvance: seconds; ClockSet: the epoch
        int code = 0;              // Video: the result code; Share: the status
        int platform = 1;          // Share: the platform code
        bool yes = false;          // Exit: the answer
    };

    // What a dumper expects after its name.
    struct DumpForm {
        bool takesArgument = false;
    };
    using DumpCatalog = std::map<std::string, DumpForm>;

    static constexpr long long kMaxFrames = 10'000'000;
    static constexpr float kDesignWidth = 1280.f;
    static constexpr float kDesignHeight = 720.f;

    // Parses the whole text against the known dumpers. On failure returns
    // false and sets `error` to "line N: <what is wrong>"; `out` is then empty.
    static bool parse(const std::string& text, const DumpCatalog& dumps, std::vector<Command>& out, std::string& error);

    // Line by line, for a script that arrives as it is written (a pipe): the
    // checks that span lines (a held touch, the background) carry over.
    class Parser {
    public:
        explicit Parser(const DumpCatalog& dumps) : dumps_(dumps) {}
        // One line without its newline: true with `out` set to its command
        // (or empty for a blank or comment line); false with `error` as parse gives it.
        bool parseLine(std::string line, std::optional<Command>& out, std::string& error);

    private:
        const DumpCatalog& dumps_;
        int lineNo_ = 0;
        int heldSince_ = 0;
        int backgroundSince_ = 0;
    };

    // Every command word, in the order the help lists them.
    static const std::vector<std::string>& commandNames();

    // True for the key names `key` accepts.
    static bool isKeyName(const std::string& name);
};
