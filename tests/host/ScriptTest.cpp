/*
 * Checks the parser that turns a script's text into a list of commands or into an error that names
 * the line. Good and bad input goes through two tables, each with one test body that compares a
 * row's result with its expected values; the tests after them cover rules that span several lines,
 * the dump catalog and the wording of errors. Nothing is executed here, so a command is judged by
 * its parsed fields alone. The tests share one catalog of dump names, which is extended only in a
 * copy.
 */
#include <gtest/gtest.h>

#include "Script.h"

namespace {

using Kind = Script::Command::Kind;

// The flag says whether the dump takes an argument: `dump store` without one is refused, and so is
// `dump scene extra`.
const Script::DumpCatalog kDumps = {
    {"scene", {false}},
    {"tree", {false}},
    {"store", {true}},
    {"sounds", {false}},
};

// A refusal is only a non-fatal failure here, and the list is returned as it is. Callers therefore
// assert its size before they index it.
std::vector<Script::Command> parseOk(const std::string& text) {
    std::vector<Script::Command> out;
    std::string error;
    EXPECT_TRUE(Script::parse(text, kDumps, out, error)) << text << " -> " << error;
    return out;
}

// One accepted line and the expected fields of its command. Fields the line does not use are 0 or
// empty in the row and are compared too, so a value that strayed into another field would fail.
struct GoodLine {
    const char* text;
    Kind kind;
    // Also carries the steps of a drag and the frames worked out from `seconds`.
    long long frames;
    float x, y;
    const char* name;
    const char* argument;
    double seconds;
    float x2 = 0, y2 = 0;  // drag only
};

class ScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptGoodLine, ParsesToTheCommand) {
    const GoodLine& g = GetParam();
    auto cmds = parseOk(g.text);
    ASSERT_EQ(cmds.size(), 1u) << g.text;
    const auto& c = cmds[0];
    EXPECT_EQ(c.kind, g.kind) << g.text;
    EXPECT_EQ(c.line, 1);
    EXPECT_EQ(c.frames, g.frames) << g.text;
    EXPECT_FLOAT_EQ(c.x, g.x) << g.text;
    EXPECT_FLOAT_EQ(c.y, g.y) << g.text;
    EXPECT_EQ(c.name, g.name) << g.text;
    EXPECT_EQ(c.argument, g.argument) << g.text;
    EXPECT_DOUBLE_EQ(c.seconds, g.seconds) << g.text;
    EXPECT_FLOAT_EQ(c.x2, g.x2) << g.text;
    EXPECT_FLOAT_EQ(c.y2, g.y2) << g.text;
}

// `seconds` has no kind of its own but becomes Frames, rounded up: 0.01 x 60 = 0.6 gives 1 frame,
// while 0.1 x 60 gives exactly 6, with no binary rounding error to push it to 7. A carriage return
// at the end of a line is dropped. A tab serves as a blank between words; after `type` one blank
// is taken off and the rest is kept, trailing blanks included.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptGoodLine,
    ::testing::Values(
        GoodLine{"frames 5", Kind::Frames, 5, 0, 0, "", "", 0},
        GoodLine{"shot shots/run.png", Kind::Shot, 0, 0, 0, "", "shots/run.png", 0},
        GoodLine{"frames 0", Kind::Frames, 0, 0, 0, "", "", 0},
        GoodLine{"frames 10000000", Kind::Frames, 10000000, 0, 0, "", "", 0},
        GoodLine{"  frames\t3   # three frames", Kind::Frames, 3, 0, 0, "", "", 0},
        GoodLine{"frames 2\r", Kind::Frames, 2, 0, 0, "", "", 0},
        // seconds: ceil(S x 60) on the exact decimal.
        GoodLine{"seconds 1", Kind::Frames, 60, 0, 0, "", "", 0},
        GoodLine{"seconds 0.1", Kind::Frames, 6, 0, 0, "", "", 0},
        GoodLine{"seconds 0.7", Kind::Frames, 42, 0, 0, "", "", 0},
        GoodLine{"seconds 0.01", Kind::Frames, 1, 0, 0, "", "", 0},
        GoodLine{"seconds 3.5", Kind::Frames, 210, 0, 0, "", "", 0},
        GoodLine{"seconds 0.000000001", Kind::Frames, 1, 0, 0, "", "", 0},
        GoodLine{"seconds 0", Kind::Frames, 0, 0, 0, "", "", 0},
        GoodLine{"seconds 00010", Kind::Frames, 600, 0, 0, "", "", 0},
        GoodLine{"tap 640 360", Kind::Tap, 0, 640, 360, "", "", 0}, GoodLine{"tap 0 0", Kind::Tap, 0, 0, 0, "", "", 0},
        GoodLine{"tap 1280 720", Kind::Tap, 0, 1280, 720, "", "", 0},
        GoodLine{"tap 10.5 20.25", Kind::Tap, 0, 10.5f, 20.25f, "", "", 0},
        // drag: the frame count is its steps.
        GoodLine{"drag 100 200 300 400 10", Kind::Drag, 10, 100, 200, "", "", 0, 300, 400},
        GoodLine{"drag 0 0 1280 720 1", Kind::Drag, 1, 0, 0, "", "", 0, 1280, 720},
        GoodLine{"drag 10.5 20 10.5 20 3  # stays put", Kind::Drag, 3, 10.5f, 20, "", "", 0, 10.5f, 20},
        GoodLine{"drag 1 2 3 4 10000000", Kind::Drag, 10000000, 1, 2, "", "", 0, 3, 4},
        // type: the raw rest of the line after one blank; '#' is text there.
        GoodLine{"type hello", Kind::Type, 0, 0, 0, "", "hello", 0},
        GoodLine{"type 你好 世界", Kind::Type, 0, 0, 0, "", "你好 世界", 0},
        GoodLine{"type a # not a comment", Kind::Type, 0, 0, 0, "", "a # not a comment", 0},
        GoodLine{"type #", Kind::Type, 0, 0, 0, "", "#", 0},
        GoodLine{"  type\t two  blanks  ", Kind::Type, 0, 0, 0, "", " two  blanks  ", 0},
        GoodLine{"type x\r", Kind::Type, 0, 0, 0, "", "x", 0},
        GoodLine{"type \xF0\x9F\x98\x80!", Kind::Type, 0, 0, 0, "", "\xF0\x9F\x98\x80!", 0},
        GoodLine{"key back", Kind::Key, 0, 0, 0, "back", "", 0}, GoodLine{"key k", Kind::Key, 0, 0, 0, "k", "", 0},
        GoodLine{"key S", Kind::Key, 0, 0, 0, "S", "", 0}, GoodLine{"background", Kind::Background, 0, 0, 0, "", "", 0},
        GoodLine{"clock +600", Kind::ClockAdvance, 0, 0, 0, "", "", 600},
        GoodLine{"clock +0.5", Kind::ClockAdvance, 0, 0, 0, "", "", 0.5},
        GoodLine{"clock =1500000000", Kind::ClockSet, 0, 0, 0, "", "", 1500000000},
        GoodLine{"clock =2147483647", Kind::ClockSet, 0, 0, 0, "", "", 2147483647},
        GoodLine{"dump scene", Kind::Dump, 0, 0, 0, "scene", "", 0},
        GoodLine{"dump tree", Kind::Dump, 0, 0, 0, "tree", "", 0},
        GoodLine{"dump sounds", Kind::Dump, 0, 0, 0, "sounds", "", 0},
        GoodLine{"dump store defaultuser", Kind::Dump, 0, 0, 0, "store", "defaultuser", 0},
        GoodLine{"dump store  two words  # note", Kind::Dump, 0, 0, 0, "store", "two words", 0},
        GoodLine{"quit", Kind::Quit, 0, 0, 0, "", "", 0}));

// The text may hold several lines, for faults that depend on an earlier one.
struct BadScript {
    const char* text;
    int line;             // the line the message must name
    const char* mention;  // a fragment the message must hold
};

class ScriptBadLine : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptBadLine, IsRefusedNamingTheLine) {
    const BadScript& b = GetParam();
    std::vector<Script::Command> out;
    std::string error;
    EXPECT_FALSE(Script::parse(b.text, kDumps, out, error)) << b.text;
    // Even when good lines come before the bad one, no commands are handed out, so a caller cannot
    // run half a script.
    EXPECT_TRUE(out.empty());
    std::string prefix = "line " + std::to_string(b.line) + ": ";
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << "message: " << error;
    EXPECT_NE(error.find(b.mention), std::string::npos) << "message: " << error;
}

// Several limits are tested just past their edge: 166667 s x 60 = 10000020 frames, over the
// 10000000 a line may ask for, and ten decimals where the other table accepts nine. Rows with
// several lines follow state across the script: a second `down` or `background` is refused with
// the line where the first one stands, and `up`, `move` and `foreground` need the state they act
// on. A drag makes its own touch, so it is refused while one is held.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptBadLine,
    ::testing::Values(
        BadScript{"jump", 1, "unknown command 'jump'"}, BadScript{"video", 1, "result code"},
        BadScript{"video 0 1", 1, "result code"}, BadScript{"video x", 1, "'x'"}, BadScript{"video 1.5", 1, "'1.5'"},
        BadScript{"share", 1, "status code"}, BadScript{"share 200 1 2", 1, "status code"},
        BadScript{"share 200 qq", 1, "'qq'"}, BadScript{"exit", 1, "yes or no"}, BadScript{"exit maybe", 1, "'maybe'"},
        BadScript{"shot", 1, "a file name ending in .png"},
        BadScript{"shot run.jpg", 1, "ending in .png, got 'run.jpg'"}, BadScript{"shot .png", 1, "ending in .png"},
        BadScript{"shot a.png b.png", 1, "'a.png b.png'"},
        BadScript{"frames 1\n\n# c\nFrames 2", 4, "unknown command 'Frames'"}, BadScript{"frames", 1, "frame count"},
        BadScript{"frames 1 2", 1, "'1 2'"}, BadScript{"frames -1", 1, "'-1'"}, BadScript{"frames 1.5", 1, "'1.5'"},
        BadScript{"frames 10000001", 1, "10000001"}, BadScript{"frames 99999999999999999999999", 1, "frames"},
        BadScript{"frames 0x10", 1, "0x10"}, BadScript{"seconds", 1, "seconds"}, BadScript{"seconds -1", 1, "'-1'"},
        BadScript{"seconds 1e3", 1, "'1e3'"}, BadScript{"seconds .5", 1, "'.5'"}, BadScript{"seconds 1.", 1, "'1.'"},
        BadScript{"seconds 0.0000000001", 1, "0.0000000001"}, BadScript{"seconds 166667", 1, "166667"},
        BadScript{"seconds nan", 1, "'nan'"}, BadScript{"tap 1", 1, "design point"},
        BadScript{"tap 1 2 3", 1, "design point"}, BadScript{"tap x 2", 1, "two numbers"},
        BadScript{"tap 1281 10", 1, "outside the design area"}, BadScript{"tap 10 720.5", 1, "outside the design area"},
        BadScript{"tap -1 10", 1, "outside the design area"}, BadScript{"tap inf 10", 1, "two numbers"},
        BadScript{"move 1 1", 1, "without a held touch"}, BadScript{"up 1 1", 1, "without a held touch"},
        BadScript{"down 1 1\nup 1 1\nup 1 1", 3, "without a held touch"},
        BadScript{"down 1 1\nframes 1\ndown 2 2", 3, "line 1"}, BadScript{"drag 1 2 3 4", 1, "X1 Y1 X2 Y2 FRAMES"},
        BadScript{"drag 1 2 3 4 5 6", 1, "'1 2 3 4 5 6'"}, BadScript{"drag", 1, "X1 Y1 X2 Y2 FRAMES"},
        BadScript{"drag 1 2 3 4 0", 1, "from 1 to 10000000, got '0'"}, BadScript{"drag 1 2 3 4 -1", 1, "'-1'"},
        BadScript{"drag 1 2 3 4 1.5", 1, "'1.5'"}, BadScript{"drag 1 2 3 4 10000001", 1, "'10000001'"},
        BadScript{"drag 1 2 1281 4 5", 1, "outside the design area"},
        BadScript{"drag -1 2 3 4 5", 1, "outside the design area"},
        BadScript{"drag 1 2 3 720.5 5", 1, "outside the design area"}, BadScript{"drag a 2 3 4 5", 1, "two numbers"},
        BadScript{"drag 1 2 3 y 5", 1, "two numbers"}, BadScript{"down 1 1\ndrag 1 1 2 2 3", 2, "line 1"},
        BadScript{"frames 1\nbackground\ndrag 1 1 2 2 3", 3, "background (since line 2)"},
        // A drag lets go by itself: nothing is held after it.
        BadScript{"drag 1 1 2 2 2\nup 2 2", 2, "without a held touch"}, BadScript{"type", 1, "expects text"},
        BadScript{"type ", 1, "expects text"}, BadScript{"type# no blank", 1, "expects text"},
        BadScript{"type \xFF", 1, "not valid UTF-8"}, BadScript{"type \xE4\xBD", 1, "not valid UTF-8"},  // cut short
        BadScript{"type \xC0\xAF", 1, "not valid UTF-8"},                                                // overlong '/'
        BadScript{"type \xED\xA0\x80", 1, "not valid UTF-8"},                                            // a surrogate
        BadScript{"typewriter x", 1, "unknown command 'typewriter'"},
        BadScript{"frames 1\nquit\ntype ok\ntype \xFF", 4, "not valid UTF-8"}, BadScript{"key", 1, "key name"},
        BadScript{"key f13", 1, "unknown key 'f13'"}, BadScript{"key ctrl", 1, "unknown key 'ctrl'"},
        BadScript{"key a b", 1, "'a b'"}, BadScript{"background now", 1, "nothing"},
        BadScript{"foreground", 1, "without an earlier 'background'"},
        BadScript{"background\nforeground\nforeground", 3, "without an earlier"},
        BadScript{"background\nframes 1\nbackground", 3, "since line 1"}, BadScript{"clock", 1, "+SECONDS or =EPOCH"},
        BadScript{"clock 5", 1, "'5'"}, BadScript{"clock +", 1, "'+'"}, BadScript{"clock +-5", 1, "'+-5'"},
        BadScript{"clock =abc", 1, "'=abc'"}, BadScript{"clock =100000000001", 1, "100000000001"},
        BadScript{"clock =2147483648", 1, "from 0 to 2147483647"}, BadScript{"clock + 5", 1, "'+ 5'"},
        BadScript{"dump", 1, "what to dump"}, BadScript{"dump everything", 1, "unknown dump 'everything'"},
        BadScript{"dump store", 1, "expects an argument"},
        BadScript{"dump store # only a comment", 1, "expects an argument"},
        BadScript{"dump scene extra", 1, "takes no argument"}, BadScript{"quit now", 1, "nothing"},
        // A fault after `quit` is still a fault: the whole script is checked first.
        BadScript{"frames 1\nquit\nfly", 3, "unknown command 'fly'"}));

// The numbers are kept as given, a negative one included. `share` takes a status code and an
// optional platform, and `exit` turns yes or no into a flag.
TEST(Script, HostAnswersCarryTheirCodes) {
    auto cmds = parseOk("video 0\nvideo -3\nshare 200\nshare 500 4\nexit yes\nexit no  # refused\n");
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0].kind, Kind::Video);
    EXPECT_EQ(cmds[0].code, 0);
    EXPECT_EQ(cmds[1].code, -3);
    EXPECT_EQ(cmds[2].kind, Kind::Share);
    EXPECT_EQ(cmds[2].code, 200);
    EXPECT_EQ(cmds[2].platform, 1) << "the default platform";
    EXPECT_EQ(cmds[3].code, 500);
    EXPECT_EQ(cmds[3].platform, 4);
    EXPECT_EQ(cmds[4].kind, Kind::Exit);
    EXPECT_TRUE(cmds[4].yes);
    EXPECT_FALSE(cmds[5].yes);
}

TEST(Script, KeepsLineNumbersAndOrderAcrossCommentsAndBlankLines) {
    auto cmds = parseOk("# header\n\nframes 2\n   \ndown 10 20\nmove 30 40 # drag\nup 30 40\ntap 5 6\nquit\n");
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0].kind, Kind::Frames);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].kind, Kind::Down);
    EXPECT_EQ(cmds[1].line, 5);
    EXPECT_EQ(cmds[2].kind, Kind::Move);
    EXPECT_FLOAT_EQ(cmds[2].x, 30);
    EXPECT_EQ(cmds[3].kind, Kind::Up);
    EXPECT_EQ(cmds[4].kind, Kind::Tap);
    EXPECT_EQ(cmds[5].kind, Kind::Quit);
    EXPECT_EQ(cmds[5].line, 9);
}

// The `#` rule depends on the command: after `type` it is text, elsewhere it starts a comment, and
// a line that begins with it is a comment whatever follows, even `type y`. Only the first blank is
// taken off, so `type  z` keeps one.
TEST(Script, TypeTextKeepsItsHashWhileOtherLinesLoseTheirComments) {
    auto cmds = parseOk("type 第#1 # 名\nframes 2 # type x\n# type y\ntype  z\n");
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, Kind::Type);
    EXPECT_EQ(cmds[0].argument, "第#1 # 名");
    EXPECT_EQ(cmds[1].kind, Kind::Frames);
    EXPECT_EQ(cmds[1].frames, 2);
    EXPECT_EQ(cmds[1].line, 2);
    EXPECT_EQ(cmds[2].kind, Kind::Type);
    EXPECT_EQ(cmds[2].argument, " z");
    EXPECT_EQ(cmds[2].line, 4);
}

// `up` ends a hold, and a tap or drag leaves none behind, so each of these may follow the last.
// The script ends with a `down` that is not let go, which is accepted.
TEST(Script, DragAfterUpAndAroundATapIsFine) {
    auto cmds = parseOk("down 1 1\nup 1 1\ndrag 1 1 5 5 2\ntap 3 3\ndrag 5 5 1 1 1\ndown 2 2\n");
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[2].kind, Kind::Drag);
    EXPECT_EQ(cmds[4].kind, Kind::Drag);
    EXPECT_EQ(cmds[5].kind, Kind::Down);
}

// A script without commands is a success, not an error.
TEST(Script, EmptyTextIsAnEmptyScript) {
    EXPECT_TRUE(parseOk("").empty());
    EXPECT_TRUE(parseOk("\n\n# nothing\n").empty());
}

// Each `foreground` clears the state, so a second `background` is not a repeat. The last line has
// no newline and is still read.
TEST(Script, BackgroundAndForegroundMayAlternate) {
    auto cmds = parseOk("background\nforeground\nbackground\nforeground");
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[2].kind, Kind::Background);
}

// The same text is refused and then accepted with nothing changed but the catalog. The entry goes
// into a copy, so the shared catalog stays as the other tests expect it.
TEST(Script, DumpNamesComeFromTheCatalog) {
    Script::DumpCatalog dumps = kDumps;
    std::vector<Script::Command> out;
    std::string error;
    EXPECT_FALSE(Script::parse("dump profile", dumps, out, error));
    dumps["profile"] = {false};
    EXPECT_TRUE(Script::parse("dump profile", dumps, out, error)) << error;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "profile");
}

TEST(Script, UnknownDumpListsTheKnownOnes) {
    std::vector<Script::Command> out;
    std::string error;
    ASSERT_FALSE(Script::parse("dump x", kDumps, out, error));
    // The list is sorted by name, not in the order kDumps is written: sounds comes before store
    // and tree.
    EXPECT_NE(error.find("scene, sounds, store, tree"), std::string::npos) << error;
}

TEST(Script, UnknownCommandNamesTheValidOnes) {
    std::vector<Script::Command> out;
    std::string error;
    ASSERT_FALSE(Script::parse("frames 1\nfly", kDumps, out, error));
    // Only the start of the list is spelled out here; the loop takes the names from
    // commandNames(), so a new command is covered without a change to this test.
    EXPECT_NE(error.find("line 2: unknown command 'fly' (valid: frames, seconds, tap,"), std::string::npos) << error;
    for (const std::string& name : Script::commandNames())
        EXPECT_NE(error.find(" " + name), std::string::npos) << name << " missing from: " << error;
}

// A bad token is quoted short and safe for a terminal: at most 80
// characters, then "...", with control bytes (a terminal's escapes
// included) and bytes that are not UTF-8 as \xNN; Chinese stays as it is.
TEST(Script, ABadTokenIsQuotedShortWithItsUnsafeBytesEscaped) {
    struct Case {
        std::string line;
        std::string quoted;  // as the error must hold it
    };
    // Ten million characters, so an error that copied the whole token would give itself away by
    // its length.
    const std::string huge(10 * 1000 * 1000, 'z');
    // The first token is cut to 80 characters in all, "fly" and 77 z's. Some literals are split in
    // two because a hex escape takes in every hex digit after it, and the A or 31 would become
    // part of the number. The bytes C2 9B are valid UTF-8 but encode a control character, so they
    // are escaped as well, while 好的 passes unchanged.
    const Case cases[] = {
        {"fly" + huge, "unknown command '" + std::string(80, 'z').insert(0, "fly").substr(0, 80) + "...'"},
        {"frames " + huge, "got '" + std::string(80, 'z') + "...'"},
        {"exit \x1b[2J\x1b]0;owned\x07", "got '\\x1B[2J\\x1B]0;owned\\x07'"},
        {"key \xff\xfe"
         "A",
         "unknown key '\\xFF\\xFEA'"},
        {"key \xc2\x9b"
         "31m",
         "unknown key '\\xC2\\x9B31m'"},
        {"exit 好的", "got '好的'"},
        {"tap " + huge.substr(0, 100) + " 1", "got '" + std::string(80, 'z') + "...'"},
    };
    for (const Case& c : cases) {
        std::vector<Script::Command> out;
        std::string error;
        ASSERT_FALSE(Script::parse(c.line, kDumps, out, error)) << c.line.substr(0, 40);
        EXPECT_NE(error.find(c.quoted), std::string::npos) << error.substr(0, 300);
        EXPECT_LT(error.size(), 400u) << "one short line";
        // The cast matters where char is signed: the bytes of Chinese text would be negative and
        // count as below 0x20.
        for (char ch : error) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << "a raw control byte";
    }
}

TEST(Script, ALeadingByteOrderMarkIsSkipped) {
    // The mark is kept in a literal of its own, since the f of `frames` is a hex digit and would
    // join the escape before it.
    auto cmds = parseOk(
        "\xEF\xBB\xBF"
        "frames 2\ndump scene\n");
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, Kind::Frames);
    EXPECT_EQ(cmds[0].frames, 2);
    // Only at the very start: elsewhere it is a stray character.
    std::vector<Script::Command> out;
    std::string error;
    EXPECT_FALSE(
        Script::parse("frames 1\n\xEF\xBB\xBF"
                      "frames 2\n",
                      kDumps, out, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// A single letter or digit is a key name by itself; two letters together, an empty string or a
// lone dash are not.
TEST(Script, KeyNames) {
    for (const char* name : {"back", "enter", "space", "up", "K", "s", "j", "i", "o", "u", "0", "9"})
        EXPECT_TRUE(Script::isKeyName(name)) << name;
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(Script::isKeyName(std::string(1, c)));
    for (const char* name : {"", "ab", "f1", "esc ", "-"}) EXPECT_FALSE(Script::isKeyName(name)) << name;
}

}  // namespace
