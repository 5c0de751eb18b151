/*
 * Turns the argument list into a HostOptions value, or into a help request or a one-line error.
 * parse() walks the arguments once from left to right, filling a local copy that reaches the
 * caller only on Run or Help. Folders that were not named get their defaults after the walk, from
 * the environment or from the build. The usage text is a hand-written twin of the parser, so an
 * option added to one has to be added to the other.
 */
#include "HostOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "Channel.h"

#ifndef GAME_DEFAULT_RESOURCES
// A build can define this as its own tree; otherwise the relative name is used.
#define GAME_DEFAULT_RESOURCES "Resources"
#endif

namespace {

// Reads a whole string as seconds since 1970. It writes `out` only on success, so a refused value
// leaves the caller's setting as it was.
bool parseEpoch(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    double v = 0;
    // The fixed format takes no exponent, and from_chars skips no leading space and ignores the
    // locale. For "1e9" it reads 1 and stops at the 'e', so ptr is not last and the text is
    // refused; "12.5" is read to its end and accepted.
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != last) return false;
    // from_chars also reads "inf" and "nan" as numbers, and NaN would pass both comparisons, hence
    // the isfinite test. The upper limit itself is allowed: 2147483647 passes and 2147483648 does
    // not.
    if (!std::isfinite(v) || v < 0 || v > HostOptions::kLatestEpoch) return false;
    out = v;
    return true;
}

}  // namespace

// Either argument may be null, as getenv returns for an unset variable. A relative XDG_DATA_HOME
// is passed over for HOME: with "data" and "/home/me" the result is
// "/home/me/.local/share/runner".
std::string HostOptions::defaultDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/runner";
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/runner";
    return "runner-data";
}

std::string HostOptions::defaultResourcesDir() { return GAME_DEFAULT_RESOURCES; }

// The defaults and names in this text are literals: the clock's 1433116800 repeats kDefaultEpoch
// and the channel names repeat those parse() accepts, so a change there has to be made here by
// hand.
std::string HostOptions::usage() {
    return "usage: runner [--headless] [options]\n"
           "\n"
           "Opens the game in a window (mouse = touch, Escape = back), or with\n"
           "--headless runs it without one; either way a script of commands may\n"
           "drive it. A window with no script plays until it is closed.\n"
           "\n"
           "options:\n"
           "  --headless          run without a window\n"
           "  --script FILE       the commands to run; '-' reads standard input line by\n"
           "                      line, each line run as it arrives and each dump written\n"
           "                      at once (a bad line there stops the run with status 2;\n"
           "                      a file is checked whole before anything runs).\n"
           "                      Without a script: 'seconds 10', 'dump scene', 'quit'.\n"
           "  --data-dir DIR      the store and writable folder\n"
           "                      (default $XDG_DATA_HOME/runner or ~/.local/share/runner)\n"
           "  --resources DIR     the resource tree (default: this build's tree);\n"
           "                      the game looks up its assets under DIR/ui\n"
           "  --channel NAME      distribution channel: none (default), xiaomi or egame\n"
           "  --clock EPOCH       start of the virtual wall clock, in seconds since 1970\n"
           "                      (default 1433116800, 2015-06-01 00:00:00 UTC)\n"
           "  --start-run         when loading ends, replace the scene with a new run\n"
           "                      (PlayScene), whatever the guide step (development, tests)\n"
           "  --no-video-method   the host lacks its rewarded-video method (the game\n"
           "                      logs the missing method; no video result comes)\n"
           "  --demo              play the host's small built-in demo application\n"
           "                      instead of the game (for testing the host)\n"
           "  -h, --help          this text\n"
           "Each option also takes the form --name=VALUE.\n"
           "\n"
           "script: one command a line; '#' starts a comment (except on a 'type' line).\n"
           "  frames N            advance N frames of exactly 1/60 s\n"
           "  seconds S           advance S x 60 frames, rounded up\n"
           "  tap X Y             a touch that begins and ends at design point (X, Y);\n"
           "                      it arrives with the next frame\n"
           "  down X Y            a held touch begins (for drags and holds)\n"
           "  move X Y            the held touch moves\n"
           "  up X Y              the held touch ends\n"
           "  drag X1 Y1 X2 Y2 F  a touch from (X1, Y1) to (X2, Y2) in F equal moves,\n"
           "                      one with each of the F frames the command runs\n"
           "  type TEXT           type TEXT (the rest of the line, '#' included) into\n"
           "                      the text field that has the keyboard\n"
           "  key NAME            a key pressed and released: back, menu, enter, space,\n"
           "                      up, down, left, right, a..z or 0..9; backspace erases\n"
           "                      the character before the cursor of the focused text field\n"
           "  background          the application goes to the background\n"
           "  foreground          the application comes back\n"
           "  clock +S            move the wall clock on by S seconds\n"
           "  clock =EPOCH        set the wall clock\n"
           "  video CODE          the host answers a rewarded video with CODE, from its\n"
           "                      own thread (0 watched to the end, any other not)\n"
           "  share CODE [P]      the share client's result: status CODE (100 started,\n"
           "                      200 shared, other failed) for platform P (default 1)\n"
           "  exit yes|no         the player's answer in the host's exit confirmation\n"
           "                      (the host first asks to leave when none is showing)\n"
           "  dump NAME [ARG]     one JSON line on standard output (the dumps are listed below)\n"
           "  shot FILE.png       the current frame as a 1280 x 720 PNG (window or headless)\n"
           "  quit                stop here\n"
           "Design points lie in 0..1280 x 0..720: design units (the game's 1280 x 720\n"
           "screen, whatever the window's size), x to the right, y UP, origin at the\n"
           "bottom-left corner. A screenshot's rows run DOWN: pixel row r of a shot is\n"
           "design y = 720 - r. In a window, 'type' and 'key backspace' go through the\n"
           "window's keyboard events and act at the next frame; the host's dialogs\n"
           "(video, share, exit confirmation) show in the window and the script's\n"
           "'video', 'share' and 'exit' answer them as their buttons do; while one\n"
           "shows, the script's touches and keys go to it, as the window's do\n"
           "(a tap on its left button: watched, shared, leave; 'key back': its right one).\n"
           "A bad option or script line is\n"
           "reported with its line number and the runner exits with status 2\n"
           "before anything runs or is written.\n";
}

// The first bad argument ends the parse with Error and leaves `out` untouched. A help option ends
// it too, so what follows one is not checked, while a mistake before it is still reported.
HostOptions::Outcome HostOptions::parse(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    HostOptions opts;
    bool dataDirGiven = false;
    bool resourcesGiven = false;

    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, because the name is cut at its '=' below while args stays as given.
        std::string name = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (name == "-h") {
            out = opts;
            return Outcome::Help;
        }
        // rfind with position 0 tests the prefix alone. A bare word or a lone "-" fails here,
        // unless takeValue() has already consumed it as the value of the option before.
        if (name.rfind("--", 0) != 0) {
            error = "unexpected argument '" + name + "' (options start with --; see --help)";
            return Outcome::Error;
        }
        // Splits at the first '=', so a value may contain more of them: "--data-dir=/a=b" gives
        // the name "--data-dir" and the value "/a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInlineValue = true;
        }

        // For options without a value. It looks at hasInlineValue and not at the text, so
        // "--demo=" is refused just as "--demo=1" is.
        auto flag = [&]() {
            if (hasInlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            return true;
        };
        // Leaves the option's value in `value`, from after the '=' or from the next argument. An
        // inline value may be empty, which is why the callers that need text test for that
        // themselves.
        auto takeValue = [&]() {
            if (hasInlineValue) return true;
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option. It is
            // taken whatever it looks like, which lets "--script -" through.
            value = args[++i];
            return true;
        };

        if (name == "--help") {
            if (!flag()) return Outcome::Error;
            out = opts;
            return Outcome::Help;
        } else if (name == "--headless") {
            if (!flag()) return Outcome::Error;
            opts.headless = true;
        } else if (name == "--start-run") {
            if (!flag()) return Outcome::Error;
            opts.startRun = true;
        } else if (name == "--no-video-method") {
            if (!flag()) return Outcome::Error;
            opts.videoMethod = false;
        } else if (name == "--demo") {
            if (!flag()) return Outcome::Error;
            opts.demo = true;
        } else if (name == "--script") {
            if (!takeValue()) return Outcome::Error;
            // An empty path must not get in, because "" in scriptPath means that no script was
            // given.
            if (value.empty()) {
                error = "option --script needs a file name (or - for standard input)";
                return Outcome::Error;
            }
            opts.scriptPath = value;
        } else if (name == "--data-dir") {
            if (!takeValue()) return Outcome::Error;
            if (value.empty()) {
                error = "option --data-dir needs a folder";
                return Outcome::Error;
            }
            opts.dataDir = value;
            dataDirGiven = true;
        } else if (name == "--resources") {
            if (!takeValue()) return Outcome::Error;
            if (value.empty()) {
                error = "option --resources needs a folder";
                return Outcome::Error;
            }
            opts.resourcesDir = value;
            resourcesGiven = true;
        } else if (name == "--channel") {
            if (!takeValue()) return Outcome::Error;
            // A negative id marks a name the channel table does not know. The name is what gets
            // stored, not the id.
            if (Channel::idForName(value) < 0) {
                error = "unknown channel '" + value + "' (expected none, xiaomi or egame)";
                return Outcome::Error;
            }
            opts.channel = value;
        } else if (name == "--clock") {
            if (!takeValue()) return Outcome::Error;
            // parseEpoch() writes straight into opts, which is harmless on failure since it leaves
            // the field alone and opts is then dropped.
            if (!parseEpoch(value, opts.clockEpoch)) {
                error =
                    "bad --clock '" + value +
                    "' (expected seconds since 1970: a number from 0 to 2147483647, the latest time the profile holds)";
                return Outcome::Error;
            }
        } else {
            error = "unknown option '" + name + "' (see --help)";
            return Outcome::Error;
        }
    }

    // Done after the loop so that a folder given anywhere on the line wins, and the environment is
    // consulted only when --data-dir is absent.
    if (!dataDirGiven) opts.dataDir = defaultDataDir(getenv("XDG_DATA_HOME"), getenv("HOME"));
    if (!resourcesGiven) opts.resourcesDir = defaultResourcesDir();
    out = opts;
    return Outcome::Run;
}
