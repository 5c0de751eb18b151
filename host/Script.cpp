#include "Script.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/platform/Utf8.h"

namespace {

using Command = Script::Command;
using Kind = Script::Command::Kind;

constexpr double kMaxEpoch = 1e11;
// Longest single clock move: a little over 31 years.
constexpr double kMaxClockStep = 1e9;
constexpr int kMaxDecimals = 9;

struct Token {
    std::string text;
    size_t begin = 0;  // offset in the line
};

std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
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
    std::string intPart = s.substr(0, dot);
    std::string fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
    // Leading zeros are harmless; too many integer digits cannot be a sane length.
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    if (intPart.size() > 7) return std::nullopt;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    long long whole = std::stoll(intPart);
    long long frac = fracPart.empty() ? 0 : std::stoll(fracPart);
    long long numerator = (whole * scale + frac) * 60;  // < 1e7 * 1e9 * 60 < 2^63
    return (numerator + scale - 1) / scale;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const std::vector<std::string>& Script::commandNames() {
    static const std::vector<std::string> names = {"frames", "seconds", "tap", "down", "move", "up", "drag",
                                                   "type", "key", "background", "foreground", "clock",
                                                   "video", "share", "exit", "dump", "quit"};
    return names;
}

bool Script::isKeyName(const std::string& name) {
    return engine::keyCodeFromName(name) != engine::KeyCode::NONE;
}

bool Script::parse(const std::string& text, const DumpCatalog& dumps, std::vector<Command>& out,
                   std::string& error) {
    out.clear();
    std::vector<Command> commands;
    int heldSince = 0;        // line of the `down` whose touch is held, 0 when none
    int backgroundSince = 0;  // line of the `background` in force, 0 when in the foreground

    int lineNo = 0;
    // Editors may start a UTF-8 file with a byte-order mark: it is not part of the first command.
    size_t pos = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (end == text.size() && line.empty()) break;  // no line after a final newline

        if (!line.empty() && line.back() == '\r') line.pop_back();

        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };

        // `type` reads its text from the raw line, so that the text may hold
        // '#'; every other line loses its comment first.
        if (size_t start = line.find_first_not_of(" \t");
            start != std::string::npos && line.compare(start, 4, "type") == 0 &&
            start + 4 < line.size() && isBlank(line[start + 4])) {
            std::string typed = line.substr(start + 5);
            if (typed.empty()) return fail("'type' expects text to type after 'type '");
            if (!engine::isValidUtf8(typed)) return fail("'type' text is not valid UTF-8");
            Command c;
            c.line = lineNo;
            c.kind = Kind::Type;
            c.argument = std::move(typed);
            commands.push_back(std::move(c));
            continue;
        }

        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<Token> tokens = tokenize(line);
        if (tokens.empty()) continue;
        const std::string& verb = tokens[0].text;
        auto needArgs = [&](size_t n, const char* form) {
            if (tokens.size() - 1 == n) return true;
            fail("'" + verb + "' expects " + form + ", got " +
                 (tokens.size() == 1 ? std::string("nothing")
                                     : "'" + line.substr(tokens[1].begin) + "'"));
            return false;
        };
        // The design point in tokens[first] and tokens[first + 1].
        auto point = [&](size_t first, float& outX, float& outY) {
            const std::string& xs = tokens[first].text;
            const std::string& ys = tokens[first + 1].text;
            if (!isPlainDecimal(xs, true) || !isPlainDecimal(ys, true))
                return fail("'" + verb + "' expects two numbers X Y, got '" + xs + " " + ys + "'");
            auto x = toDouble(xs), y = toDouble(ys);
            if (!x || !y || *x < 0 || *x > kDesignWidth || *y < 0 || *y > kDesignHeight)
                return fail("point (" + xs + ", " + ys + ") is outside the design area 0..1280 x 0..720");
            outX = static_cast<float>(*x);
            outY = static_cast<float>(*y);
            return true;
        };
        // A whole number from `min` to kMaxFrames; `what` names it in the message.
        auto frameCount = [&](const std::string& n, long long min, const char* what, long long& outCount) {
            bool digits = !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
            long long v = 0;
            auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
            if (!digits || ec != std::errc() || ptr != n.data() + n.size() || v < min || v > kMaxFrames)
                return fail("'" + verb + "' expects " + what + " from " + std::to_string(min) +
                            " to 10000000, got '" + n + "'");
            outCount = v;
            return true;
        };

        Command c;
        c.line = lineNo;
        if (verb == "frames") {
            if (!needArgs(1, "a frame count")) return false;
            if (!frameCount(tokens[1].text, 0, "a whole number", c.frames)) return false;
            c.kind = Kind::Frames;
        } else if (verb == "seconds") {
            if (!needArgs(1, "a number of seconds")) return false;
            auto frames = framesForSeconds(tokens[1].text);
            if (!frames || *frames > kMaxFrames)
                return fail("'seconds' expects a plain number from 0 to 166666 (up to 9 decimals), got '" +
                            tokens[1].text + "'");
            c.kind = Kind::Frames;
            c.frames = *frames;
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            if (!needArgs(2, "a design point X Y")) return false;
            if (!point(1, c.x, c.y)) return false;
            if (verb == "tap") {
                c.kind = Kind::Tap;
            } else if (verb == "down") {
                if (heldSince)
                    return fail("'down' while the touch from line " + std::to_string(heldSince) +
                                " is still held (use 'up' first)");
                c.kind = Kind::Down;
                heldSince = lineNo;
            } else {
                if (!heldSince) return fail("'" + verb + "' without a held touch (use 'down' first)");
                c.kind = verb == "move" ? Kind::Move : Kind::Up;
                if (c.kind == Kind::Up) heldSince = 0;
            }
        } else if (verb == "drag") {
            if (!needArgs(5, "X1 Y1 X2 Y2 FRAMES")) return false;
            if (!point(1, c.x, c.y) || !point(3, c.x2, c.y2)) return false;
            if (!frameCount(tokens[5].text, 1, "FRAMES as a whole number", c.frames)) return false;
            if (heldSince)
                return fail("'drag' while the touch from line " + std::to_string(heldSince) +
                            " is still held (use 'up' first)");
            if (backgroundSince)
                return fail("'drag' in the background (since line " + std::to_string(backgroundSince) +
                            "): its moves need frames");
            c.kind = Kind::Drag;
        } else if (verb == "type") {
            // Only a bare `type` (or `type#...`) gets here: text lines are taken above.
            return fail("'type' expects text to type after 'type '");
        } else if (verb == "key") {
            if (!needArgs(1, "a key name")) return false;
            if (!isKeyName(tokens[1].text))
                return fail("unknown key '" + tokens[1].text +
                            "' (expected back, menu, enter, space, up, down, left, right, a..z or 0..9)");
            c.kind = Kind::Key;
            c.name = tokens[1].text;
        } else if (verb == "background") {
            if (!needArgs(0, "nothing")) return false;
            if (backgroundSince)
                return fail("'background' while already in the background since line " +
                            std::to_string(backgroundSince));
            c.kind = Kind::Background;
            backgroundSince = lineNo;
        } else if (verb == "foreground") {
            if (!needArgs(0, "nothing")) return false;
            if (!backgroundSince) return fail("'foreground' without an earlier 'background'");
            c.kind = Kind::Foreground;
            backgroundSince = 0;
        } else if (verb == "clock") {
            if (!needArgs(1, "+SECONDS or =EPOCH")) return false;
            const std::string& arg = tokens[1].text;
            std::string num = arg.size() > 1 ? arg.substr(1) : "";
            std::optional<double> v;
            if (isPlainDecimal(num, false)) v = toDouble(num);
            if (arg[0] == '+') {
                if (!v || *v > kMaxClockStep)
                    return fail("'clock +S' expects a plain number of seconds up to 1000000000, got '" +
                                arg + "'");
                c.kind = Kind::ClockAdvance;
            } else if (arg[0] == '=') {
                if (!v || *v > kMaxEpoch)
                    return fail("'clock =EPOCH' expects seconds since 1970 from 0 to 100000000000, got '" +
                                arg + "'");
                c.kind = Kind::ClockSet;
            } else {
                return fail("'clock' expects +SECONDS or =EPOCH, got '" + arg + "'");
            }
            c.seconds = *v;
        } else if (verb == "video" || verb == "share") {
            auto integer = [&](size_t i, int& value) {
                const std::string& n = tokens[i].text;
                auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
                if (ec != std::errc() || ptr != n.data() + n.size())
                    return fail("'" + verb + "' expects a whole number, got '" + n + "'");
                return true;
            };
            if (verb == "video") {
                if (!needArgs(1, "a result code")) return false;
                if (!integer(1, c.code)) return false;
                c.kind = Kind::Video;
            } else {
                if (tokens.size() != 2 && tokens.size() != 3)
                    return fail("'share' expects a status code and optionally a platform code");
                if (!integer(1, c.code)) return false;
                if (tokens.size() == 3 && !integer(2, c.platform)) return false;
                c.kind = Kind::Share;
            }
        } else if (verb == "exit") {
            if (!needArgs(1, "yes or no")) return false;
            if (tokens[1].text != "yes" && tokens[1].text != "no")
                return fail("'exit' expects yes or no, got '" + tokens[1].text + "'");
            c.kind = Kind::Exit;
            c.yes = tokens[1].text == "yes";
        } else if (verb == "dump") {
            if (tokens.size() < 2) return fail("'dump' expects what to dump");
            auto it = dumps.find(tokens[1].text);
            if (it == dumps.end()) {
                std::string known;
                for (const auto& [name, form] : dumps) known += (known.empty() ? "" : ", ") + name;
                return fail("unknown dump '" + tokens[1].text + "' (known: " + known + ")");
            }
            c.kind = Kind::Dump;
            c.name = it->first;
            if (it->second.takesArgument) {
                if (tokens.size() < 3) return fail("'dump " + c.name + "' expects an argument");
                // The argument is the rest of the line, so it may hold blanks.
                std::string rest = line.substr(tokens[2].begin);
                rest.erase(rest.find_last_not_of(" \t") + 1);
                c.argument = rest;
            } else if (tokens.size() > 2) {
                return fail("'dump " + c.name + "' takes no argument, got '" +
                            line.substr(tokens[2].begin) + "'");
            }
        } else if (verb == "shot") {
            if (!needArgs(1, "a file name ending in .png")) return false;
            const std::string& file = tokens[1].text;
            if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0)
                return fail("'shot' expects a file name ending in .png, got '" + file + "'");
            c.kind = Kind::Shot;
            c.argument = file;
        } else if (verb == "quit") {
            if (!needArgs(0, "nothing")) return false;
            c.kind = Kind::Quit;
        } else {
            std::string valid;
            for (const std::string& name : commandNames()) valid += (valid.empty() ? "" : ", ") + name;
            return fail("unknown command '" + verb + "' (valid: " + valid + ")");
        }
        commands.push_back(std::move(c));
    }
    out = std::move(commands);
    return true;
}
