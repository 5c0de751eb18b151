/*
 * Turns play-script text into checked commands and runs none of them. Script::parse cuts the text
 * at newlines and feeds each line to one Parser, which removes the comment, splits the rest into
 * tokens and looks the first token up in a table of verb parsers. The verb parser checks its
 * arguments through a shared LineParse and fills a Command. The line number, the held touch and
 * the background state live in the Parser between calls, so lines have to arrive in order and
 * through the same object. The first bad line ends the parse.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <optional>
#include <string_view>

#include "HostOptions.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/platform/Utf8.h"

namespace {

using Command = Script::Command;
using Kind = Script::Command::Kind;

// Longest single clock move: a little over 31 years.
constexpr double kMaxClockStep = 1e9;
// Caps the scale in framesForSeconds at 10^9. Together with the seven-digit limit on the whole
// part this keeps the product there inside a long long.
constexpr int kMaxDecimals = 9;

// The offset lets a command go back to the raw line and take the rest of it with its inner blanks
// intact, which the split text alone could not give.
struct Token {
    std::string text;
    size_t begin = 0;  // offset in the line
};

// Only space and tab separate tokens; any other byte stays inside one. "tap  5 6" gives tokens at
// offsets 0, 5 and 7, and a line of blanks gives none.
std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Trailing blanks lead here; without the check they would add an empty last token and
        // upset the argument counts.
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        tokens.push_back({line.substr(start, i - start), start});
    }
    return tokens;
}

// A plain decimal: digits with an optional fraction ("12", "0.25"); with
// `allowSign` a leading '-' too. No exponents, no hex, no "inf".
bool isPlainDecimal(const std::string& s, bool allowSign, int* decimals = nullptr) {
    // Both sides of the point need a digit, so ".5" and "5." are refused. `decimals` may be
    // written even when the answer is false ("1.5x" sets 1), so use it only after a true result.
    size_t i = 0;
    if (allowSign && i < s.size() && s[i] == '-') ++i;
    size_t intStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == intStart) return false;
    int frac = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        size_t fracStart = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == fracStart) return false;
        frac = static_cast<int>(i - fracStart);
    }
    if (decimals) *decimals = frac;
    return i == s.size();
}

// Reads the whole string or nothing. Callers test isPlainDecimal first, which settles the form;
// what can still fail here is a digit string too large for a double.
std::optional<double> toDouble(const std::string& s) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// ceil(S x 60) for a plain decimal S, computed exactly on the digits so that
// "0.1" is 6 frames, not 7 from 6.000000000000001.
std::optional<long long> framesForSeconds(const std::string& s) {
    int decimals = 0;
    if (!isPlainDecimal(s, false, &decimals) || decimals > kMaxDecimals) return std::nullopt;
    size_t dot = s.find('.');
    // Without a point `dot` is npos, and substr then takes the whole string as the integer part.
    std::string intPart = s.substr(0, dot);
    std::string fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
    // Leading zeros are harmless; too many integer digits cannot be a sane length.
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    // Seven digits already reach far past the frame limit (166666 seconds), so this refuses
    // nothing the caller would accept; it keeps std::stoll and the product below from overflowing.
    if (intPart.size() > 7) return std::nullopt;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    long long whole = std::stoll(intPart);
    // The fraction's digits are read as an integer over `scale`, which has one zero for each of
    // them: "2.05" gives whole 2, frac 5, scale 100, so 205 * 60 = 12300 and exactly 123 frames.
    long long frac = fracPart.empty() ? 0 : std::stoll(fracPart);
    long long numerator = (whole * scale + frac) * 60;  // < 1e7 * 1e9 * 60 < 2^63
    // Adding scale - 1 makes the integer division round up: "0.01" has numerator 60 and scale 100,
    // and (60 + 99) / 100 is 1 frame.
    return (numerator + scale - 1) / scale;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A bad token as an error quotes it: in quotes, at most kQuotedChars
// characters (then "..."), control bytes and bytes that are not UTF-8 as
// \xNN, so that a message stays one short line that is safe on a terminal.
constexpr size_t kQuotedChars = 80;

// Walks by character, not by byte, so a multi-byte character is neither cut nor counted twice. An
// escaped one also counts once: U+0085 comes out as \xC2\x85 and uses up one of the 80.
std::string shown(std::string_view s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    size_t chars = 0, i = 0;
    for (; i < s.size() && chars < kQuotedChars; ++chars) {
        const size_t len = engine::utf8CharLength(s, i);
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // C0 controls, DEL and the C1 controls (U+0080..U+009F, 0xC2 0x80..0x9F).
        const bool control =
            len == 1 ? (c < 0x20 || c == 0x7F) : len == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
        if (len == 0 || control) {
            // A length of 0 marks a byte that starts no valid character. Treating it as 1 prints
            // that single byte and moves past it; otherwise the loop would stay on the same spot.
            for (size_t k = 0; k < std::max<size_t>(len, 1); ++k) {
                const unsigned char b = static_cast<unsigned char>(s[i + k]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
            i += std::max<size_t>(len, 1);
            continue;
        }
        out.append(s.substr(i, len));
        i += len;
    }
    // Bytes are left over only when the character limit ended the loop, so a text of exactly 80
    // characters gets no dots.
    if (i < s.size()) out += "...";
    return out;
}

std::string quoted(std::string_view s) { return "'" + shown(s) + "'"; }

}  // namespace

namespace {

// One line being parsed: its tokens and the checks every command shares.
struct LineParse {
    // The line after its comment is gone, the text that the token offsets index. The references
    // here point at the Parser's fields and at locals of parseLine, so a LineParse is good for one
    // line only.
    const std::string& line;
    const std::vector<Token>& tokens;
    int lineNo;
    const Script::DumpCatalog& dumps;
    // Writing through this and the next reference changes the Parser itself, which is how one line
    // affects what later lines may do.
    int& heldSince;        // line of the `down` whose touch is held, 0 when none
    int& backgroundSince;  // line of the `background` in force, 0 when in the foreground
    std::string& error;

    // Needs at least one token; parseLine returns on an empty list before it builds a LineParse.
    const std::string& verb() const { return tokens[0].text; }

    // Returns false so that a check can set the message and leave in one statement.
    bool fail(const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    }
    // Counts the tokens after the verb and wants exactly `n`. The message quotes the raw line from
    // the first argument on, so surplus arguments show up as they were written.
    bool needArgs(size_t n, const char* form) {
        if (tokens.size() - 1 == n) return true;
        return fail("'" + verb() + "' expects " + form + ", got " +
                    (tokens.size() == 1 ? std::string("nothing") : quoted(line.substr(tokens[1].begin))));
    }
    // The design point in tokens[first] and tokens[first + 1].
    bool point(size_t first, float& outX, float& outY) {
        // Indexes the tokens unchecked: call needArgs first. The sign is let through the form
        // check so that "-5" is reported as outside the design area and not as something other
        // than a number.
        const std::string& xs = tokens[first].text;
        const std::string& ys = tokens[first + 1].text;
        if (!isPlainDecimal(xs, true) || !isPlainDecimal(ys, true))
            return fail("'" + verb() + "' expects two numbers X Y, got " + quoted(xs + " " + ys));
        auto x = toDouble(xs), y = toDouble(ys);
        if (!x || !y || *x < 0 || *x > Script::kDesignWidth || *y < 0 || *y > Script::kDesignHeight)
            return fail("point (" + shown(xs) + ", " + shown(ys) + ") is outside the design area 0..1280 x 0..720");
        outX = static_cast<float>(*x);
        outY = static_cast<float>(*y);
        return true;
    }
    // A whole number from `min` to kMaxFrames; `what` names it in the message.
    bool frameCount(const std::string& n, long long min, const char* what, long long& outCount) {
        // from_chars would take a leading '-', so the digit test is what refuses "-0". A number
        // too big for long long fails through `ec`.
        bool digits = !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
        long long v = 0;
        auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
        if (!digits || ec != std::errc() || ptr != n.data() + n.size() || v < min || v > Script::kMaxFrames)
            return fail("'" + verb() + "' expects " + what + " from " + std::to_string(min) + " to 10000000, got " +
                        quoted(n));
        outCount = v;
        return true;
    }
    // Takes a leading '-' but no '+'. On "12x" `out` already holds 12 when this fails, which does
    // no harm because parseLine drops the command of a failed line.
    bool integer(size_t i, int& out) {
        const std::string& n = tokens[i].text;
        auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), out);
        if (ec != std::errc() || ptr != n.data() + n.size())
            return fail("'" + verb() + "' expects a whole number, got " + quoted(n));
        return true;
    }
};

bool parseFrames(LineParse& p, Command& c) {
    if (!p.needArgs(1, "a frame count")) return false;
    c.kind = Kind::Frames;
    return p.frameCount(p.tokens[1].text, 0, "a whole number", c.frames);
}

// The limit is applied to the rounded frame count: "166666.666" comes to exactly 10000000 frames
// and passes, while "166667" comes to 10000020 and is refused.
bool parseSeconds(LineParse& p, Command& c) {
    if (!p.needArgs(1, "a number of seconds")) return false;
    auto frames = framesForSeconds(p.tokens[1].text);
    if (!frames || *frames > Script::kMaxFrames)
        return p.fail("'seconds' expects a plain number from 0 to 166666 (up to 9 decimals), got " +
                      quoted(p.tokens[1].text));
    c.kind = Kind::Frames;
    c.frames = *frames;
    return true;
}

// Serves four verbs that share the same two arguments. The held touch changes only once the point
// has passed its checks; `tap` neither looks at it nor changes it.
bool parseTouch(LineParse& p, Command& c) {
    if (!p.needArgs(2, "a design point X Y")) return false;
    if (!p.point(1, c.x, c.y)) return false;
    const std::string& verb = p.verb();
    if (verb == "tap") {
        c.kind = Kind::Tap;
    } else if (verb == "down") {
        if (p.heldSince)
            return p.fail("'down' while the touch from line " + std::to_string(p.heldSince) +
                          " is still held (use 'up' first)");
        c.kind = Kind::Down;
        // Stores the line number and not just a flag, so that a later conflict can name the line
        // that began the touch. Lines count from 1, which leaves 0 free to mean none.
        p.heldSince = p.lineNo;
    } else {
        if (!p.heldSince) return p.fail("'" + verb + "' without a held touch (use 'down' first)");
        c.kind = verb == "move" ? Kind::Move : Kind::Up;
        // Only `up` ends the touch; after a `move` it is still held, so any number of moves may
        // follow one `down`.
        if (c.kind == Kind::Up) p.heldSince = 0;
    }
    return true;
}

// Leaves heldSince alone, since the touch begins and ends within this one command; a `down` may
// follow directly.
bool parseDrag(LineParse& p, Command& c) {
    if (!p.needArgs(5, "X1 Y1 X2 Y2 FRAMES")) return false;
    if (!p.point(1, c.x, c.y) || !p.point(3, c.x2, c.y2)) return false;
    if (!p.frameCount(p.tokens[5].text, 1, "FRAMES as a whole number", c.frames)) return false;
    if (p.heldSince)
        return p.fail("'drag' while the touch from line " + std::to_string(p.heldSince) +
                      " is still held (use 'up' first)");
    if (p.backgroundSince)
        return p.fail("'drag' in the background (since line " + std::to_string(p.backgroundSince) +
                      "): its moves need frames");
    c.kind = Kind::Drag;
    return true;
}

// Its place in the table also puts `type` into commandNames, and so into the list of valid
// commands.
bool parseBareType(LineParse& p, Command&) {
    // Only a bare `type` (or `type#...`) gets here: text lines are taken before the table.
    return p.fail("'type' expects text to type after 'type '");
}

// Stores the name as typed, not a key code. The list in the message is written by hand, so it has
// to follow whatever isKeyName accepts.
bool parseKey(LineParse& p, Command& c) {
    if (!p.needArgs(1, "a key name")) return false;
    if (!Script::isKeyName(p.tokens[1].text))
        return p.fail("unknown key " + quoted(p.tokens[1].text) +
                      " (expected back, menu, enter, space, up, down, left, right, backspace, a..z or 0..9)");
    c.kind = Kind::Key;
    c.name = p.tokens[1].text;
    return true;
}

// A touch held at this point stays held: the two states are tracked separately, and `up` is still
// accepted in the background.
bool parseBackground(LineParse& p, Command& c) {
    if (!p.needArgs(0, "nothing")) return false;
    if (p.backgroundSince)
        return p.fail("'background' while already in the background since line " + std::to_string(p.backgroundSince));
    c.kind = Kind::Background;
    p.backgroundSince = p.lineNo;
    return true;
}

bool parseForeground(LineParse& p, Command& c) {
    if (!p.needArgs(0, "nothing")) return false;
    if (!p.backgroundSince) return p.fail("'foreground' without an earlier 'background'");
    c.kind = Kind::Foreground;
    p.backgroundSince = 0;
    return true;
}

// The first character picks the kind and the rest must be an unsigned decimal, fractions included:
// "+1.5" advances by 1.5. A lone "+" leaves `num` empty, which fails the form check, and so does
// "+-5".
bool parseClock(LineParse& p, Command& c) {
    if (!p.needArgs(1, "+SECONDS or =EPOCH")) return false;
    const std::string& arg = p.tokens[1].text;
    std::string num = arg.size() > 1 ? arg.substr(1) : "";
    std::optional<double> v;
    if (isPlainDecimal(num, false)) v = toDouble(num);
    if (arg[0] == '+') {
        if (!v || *v > kMaxClockStep)
            return p.fail("'clock +S' expects a plain number of seconds up to 1000000000, got " + quoted(arg));
        c.kind = Kind::ClockAdvance;
    } else if (arg[0] == '=') {
        if (!v || *v > HostOptions::kLatestEpoch)
            return p.fail("'clock =EPOCH' expects seconds since 1970 from 0 to 2147483647, got " + quoted(arg));
        c.kind = Kind::ClockSet;
    } else {
        return p.fail("'clock' expects +SECONDS or =EPOCH, got " + quoted(arg));
    }
    // `v` holds a value here, because both branches that get this far have returned on an empty
    // one.
    c.seconds = *v;
    return true;
}

bool parseVideo(LineParse& p, Command& c) {
    if (!p.needArgs(1, "a result code")) return false;
    c.kind = Kind::Video;
    return p.integer(1, c.code);
}

// Without a second code, `platform` keeps the Command's default: "share 200" gives code 200 for
// platform 1.
bool parseShare(LineParse& p, Command& c) {
    if (p.tokens.size() != 2 && p.tokens.size() != 3)
        return p.fail("'share' expects a status code and optionally a platform code");
    if (!p.integer(1, c.code)) return false;
    if (p.tokens.size() == 3 && !p.integer(2, c.platform)) return false;
    c.kind = Kind::Share;
    return true;
}

bool parseExit(LineParse& p, Command& c) {
    if (!p.needArgs(1, "yes or no")) return false;
    if (p.tokens[1].text != "yes" && p.tokens[1].text != "no")
        return p.fail("'exit' expects yes or no, got " + quoted(p.tokens[1].text));
    c.kind = Kind::Exit;
    c.yes = p.tokens[1].text == "yes";
    return true;
}

// Cannot use needArgs, because whether an argument belongs here depends on the dumper that was
// named.
bool parseDump(LineParse& p, Command& c) {
    if (p.tokens.size() < 2) return p.fail("'dump' expects what to dump");
    auto it = p.dumps.find(p.tokens[1].text);
    if (it == p.dumps.end()) {
        std::string known;
        for (const auto& [name, form] : p.dumps) known += (known.empty() ? "" : ", ") + name;
        return p.fail("unknown dump " + quoted(p.tokens[1].text) + " (known: " + known + ")");
    }
    c.kind = Kind::Dump;
    c.name = it->first;
    if (it->second.takesArgument) {
        if (p.tokens.size() < 3) return p.fail("'dump " + c.name + "' expects an argument");
        // The argument is the rest of the line, so it may hold blanks.
        std::string rest = p.line.substr(p.tokens[2].begin);
        // Removes mainly the blanks left in front of a stripped comment: "dump NAME a b  # c"
        // yields "a b". Token 2 exists, so there is a character that is not blank to stop at.
        rest.erase(rest.find_last_not_of(" \t") + 1);
        c.argument = rest;
    } else if (p.tokens.size() > 2) {
        return p.fail("'dump " + c.name + "' takes no argument, got " + quoted(p.line.substr(p.tokens[2].begin)));
    }
    return true;
}

// The least length of five refuses a bare ".png". The ending is matched by case, and since the
// name is a single token it cannot contain blanks.
bool parseShot(LineParse& p, Command& c) {
    if (!p.needArgs(1, "a file name ending in .png")) return false;
    const std::string& file = p.tokens[1].text;
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0)
        return p.fail("'shot' expects a file name ending in .png, got " + quoted(file));
    c.kind = Kind::Shot;
    c.argument = file;
    return true;
}

bool parseQuit(LineParse& p, Command& c) {
    if (!p.needArgs(0, "nothing")) return false;
    c.kind = Kind::Quit;
    return true;
}

// Every command word and its parser, in the order the help lists them.
struct Verb {
    const char* name;
    bool (*parse)(LineParse&, Command&);
};
// A new command needs its entry here and nowhere else to be recognised and listed. Several words
// may share a parser, which then tells them apart by verb().
constexpr Verb kVerbs[] = {
    {"frames", parseFrames},
    {"seconds", parseSeconds},
    {"tap", parseTouch},
    {"down", parseTouch},
    {"move", parseTouch},
    {"up", parseTouch},
    {"drag", parseDrag},
    {"type", parseBareType},
    {"key", parseKey},
    {"background", parseBackground},
    {"foreground", parseForeground},
    {"clock", parseClock},
    {"video", parseVideo},
    {"share", parseShare},
    {"exit", parseExit},
    {"dump", parseDump},
    {"shot", parseShot},
    {"quit", parseQuit},
};

}  // namespace

// Built from the table on the first call and kept for the life of the program, so the reference
// stays valid.
const std::vector<std::string>& Script::commandNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Verb& verb : kVerbs) v.push_back(verb.name);
        return v;
    }();
    return names;
}

bool Script::isKeyName(const std::string& name) { return engine::keyCodeFromName(name) != engine::KeyCode::NONE; }

// The order of the steps matters: byte-order mark, line ending, `type` on the raw text, and only
// then comment and tokens. Each call counts as a line, blank ones too, so the caller must pass
// every line for the numbers to be right.
bool Script::Parser::parseLine(std::string line, std::optional<Command>& out, std::string& error) {
    out.reset();
    ++lineNo_;
    // Editors may start a UTF-8 file with a byte-order mark: it is not part of the first command.
    if (lineNo_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // Has to come before the `type` branch, or a file with CRLF line ends would have the '\r'
    // typed as part of the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const int lineNo = lineNo_;

    // `type` reads its text from the raw line, so that the text may hold
    // '#'; every other line loses its comment first.
    if (size_t start = line.find_first_not_of(" \t"); start != std::string::npos &&
                                                      line.compare(start, 4, "type") == 0 && start + 4 < line.size() &&
                                                      isBlank(line[start + 4])) {
        // Skips the four letters and exactly one blank: with two blanks after the word, the second
        // is the first character typed.
        std::string typed = line.substr(start + 5);
        // This branch runs before there is a LineParse, so it builds the same "line N: " prefix
        // itself.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (typed.empty()) return fail("'type' expects text to type after 'type '");
        if (!engine::isValidUtf8(typed)) return fail("'type' text is not valid UTF-8");
        Command c;
        c.line = lineNo;
        c.kind = Kind::Type;
        c.argument = std::move(typed);
        out = std::move(c);
        return true;
    }

    // Cuts at the first '#' even inside a word: "shot a#b.png" becomes "shot a", which is then
    // refused for its ending.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::vector<Token> tokens = tokenize(line);
    if (tokens.empty()) return true;
    LineParse p{line, tokens, lineNo, dumps_, heldSince_, backgroundSince_, error};
    Command c;
    c.line = lineNo;
    for (const Verb& verb : kVerbs)
        if (p.verb() == verb.name) {
            // `out` is still empty here, so a half-filled command does not reach the caller.
            if (!verb.parse(p, c)) return false;
            out = std::move(c);
            return true;
        }
    std::string valid;
    for (const std::string& name : commandNames()) valid += (valid.empty() ? "" : ", ") + name;
    return p.fail("unknown command " + quoted(p.verb()) + " (valid: " + valid + ")");
}

// Collects into a local list and hands it over only when the last line has passed.
bool Script::parse(const std::string& text, const DumpCatalog& dumps, std::vector<Command>& out, std::string& error) {
    out.clear();
    std::vector<Command> commands;
    Parser parser(dumps);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // For "quit\n" the second round finds pos and end both at 5, the size, and stops. Empty
        // text stops at once with no commands, while an empty line in the middle still goes to the
        // parser and is counted.
        if (end == text.size() && pos == end) break;  // no line after a final newline
        std::optional<Command> c;
        if (!parser.parseLine(text.substr(pos, end - pos), c, error)) return false;
        if (c) commands.push_back(std::move(*c));
        // After a last line without a newline this is one past the size, which ends the loop.
        pos = end + 1;
    }
    out = std::move(commands);
    return true;
}
