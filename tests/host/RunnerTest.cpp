// End-to-end runs of the built `runner` against its built-in demo (--demo).
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using runnerprocess::RunResult;
using runnerprocess::textLines;

// Each test gets its own temporary folder, removed afterwards. The data folder inside it is only
// named here, not made, so a test can tell whether the runner made it.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = runnerprocess::makeTempDir("runner_test");
        // A fatal failure in SetUp skips the test body, so no test runs with an empty root and a
        // relative data folder.
        ASSERT_FALSE(root_.empty());
        data_ = root_ / "data";
    }
    void TearDown() override { runnerprocess::removeTree(root_); }

    fs::path writeScript(const std::string& text, const std::string& name = "script.txt") {
        fs::path p = root_ / name;
        runnerprocess::writeText(p, text);
        return p;
    }

    // Runs the runner with `args`; `input` is its standard input.
    RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
        return runnerprocess::runRunner(args, root_, input);
    }

    // Writes the text to script.txt and runs it against the demo, headless, with the test's own
    // data folder. The extra options go at the end of the command line.
    RunResult runScript(const std::string& text, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--demo",       "--script",    writeScript(text).string(),
                                         "--data-dir", data_.string(), "--resources", TEST_RESOURCES};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }

    static json parse(const std::string& line) { return runnerprocess::parseLine(line); }

    // A missing folder counts as empty. The overloads with an error code do not throw; when the
    // folder cannot be read, is_empty gives false and the check fails.
    bool dataDirIsEmptyOrMissing() const {
        std::error_code ec;
        return !fs::exists(data_, ec) || fs::is_empty(data_, ec);
    }

    fs::path root_;
    fs::path data_;
};

// The tap on the start button pushes the detail scene: frame 2 delivers the
// tap and switches the displayed scene at its end.
const char* kDemoScript = R"(# demo walk-through
frames 1
dump scene
tap 640 360      # the start button
dump scene       # not delivered yet: it arrives with the next frame
frames 1
dump scene
dump sounds
frames 30
dump tree
dump store demo.taps
dump store no.such.key
key back
frames 1
dump scene
dump sounds
quit
frames 5
dump scene
)";

// The script holds ten dumps, but the last one follows `quit`, so nine lines are expected; a
// line's index below is its dump's place in the script.
TEST_F(Runner, DemoScriptDumps) {
    RunResult r = runScript(kDemoScript);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = textLines(r.out);
    ASSERT_EQ(lines.size(), 9u) << r.out;  // nothing after `quit`

    EXPECT_EQ(lines[0], R"({"scene":"DemoMenuScene","stack":["DemoMenuScene"]})");
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[2], R"({"scene":"DemoDetailScene","stack":["DemoMenuScene","DemoDetailScene"]})");

    json sounds = parse(lines[3]);
    ASSERT_EQ(sounds["sounds"].size(), 2u) << lines[3];
    EXPECT_EQ(sounds["sounds"][0]["kind"], "music");
    EXPECT_EQ(sounds["sounds"][0]["file"], "sound/demo.mp3");
    EXPECT_EQ(sounds["sounds"][0]["loop"], true);
    EXPECT_EQ(sounds["sounds"][1]["kind"], "effect");
    EXPECT_EQ(sounds["sounds"][1]["file"], "sound/click.wav");

    json tree = parse(lines[4])["tree"];
    EXPECT_EQ(tree["class"], "DemoDetailScene");
    ASSERT_EQ(tree["children"].size(), 2u) << lines[4];
    // The move covers 600 x 29/60 = 290 points by the time of this dump, so the expected x of 390
    // means a start at x 100.
    const json& marker = tree["children"][0];
    EXPECT_EQ(marker["class"], "Node");
    EXPECT_EQ(marker["tag"], 3);
    // A 1 s, 600-point move seen in 30 frames: its clock starts at 0 in its
    // first step, so it is 29/60 along.
    EXPECT_NEAR(marker["position"][0].get<double>(), 390.0, 0.01) << marker.dump();
    EXPECT_NEAR(marker["position"][1].get<double>(), 400.0, 1e-3);
    const json& back = tree["children"][1];
    EXPECT_EQ(back["class"], "DemoButton");
    EXPECT_EQ(back["text"], "返回");
    EXPECT_EQ(back["tag"], 2);

    // The store answers with strings, so the count is "1" in quotes; a key that was never written
    // gives null, not an empty string.
    EXPECT_EQ(lines[5], R"({"key":"demo.taps","value":"1"})");
    EXPECT_EQ(lines[6], R"({"key":"no.such.key","value":null})");
    EXPECT_EQ(lines[7], R"({"scene":"DemoMenuScene","stack":["DemoMenuScene"]})");
    json after = parse(lines[8]);
    ASSERT_EQ(after["sounds"].size(), 1u) << lines[8];  // the record was drained
    EXPECT_EQ(after["sounds"][0]["file"], "sound/back.wav");
}

// The outputs are compared byte for byte, so anything in the tree, clock or analytics dumps that
// depended on real time would show up as a difference.
TEST_F(Runner, SameScriptTwiceGivesTheSameOutput) {
    const std::string script =
        std::string(kDemoScript) + "";  // the walk-through, then more: a drag, a held touch and the clock
    const std::string more = R"(frames 2
down 600 350
move 900 100
up 900 100
drag 100 100 700 500 7
frames 3
seconds 0.5
tap 640 360
frames 1
dump tree
dump clock
dump analytics
)";
    std::string text = script;
    // The 5 is the length of "quit\n". With `quit` gone, the two lines after it run as well, so
    // the script gives 9 + 3 + 1 = 13 dumps.
    text.replace(text.find("quit\n"), 5, more);
    RunResult first = runScript(text);
    ASSERT_EQ(first.status, 0) << first.err;
    // The data folder keeps what the first run stored, demo.taps among it, so the second must
    // start without it to print the same values.
    fs::remove_all(data_);
    RunResult second = runScript(text);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_GT(textLines(first.out).size(), 10u);
    EXPECT_EQ(first.out, second.out);
}

TEST_F(Runner, ScriptFromStandardInput) {
    RunResult r =
        run({"--headless", "--demo", "--script", "-", "--data-dir", data_.string()}, "frames 1\ndump scene\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"scene\":\"DemoMenuScene\",\"stack\":[\"DemoMenuScene\"]}\n");
}

// A tester's pipe: each line runs as it arrives and each dump comes out at
// once, so the next line can be written after reading it; the output is the
// same as the same script's from a file.
TEST_F(Runner, AScriptFromAPipeRunsEachLineAsItArrives) {
    // The first two parts each end in a dump, whose line is read back before the next part is
    // written; the third only quits.
    const char* script[] = {"frames 1\ndump scene\n", "tap 640 360\nframes 2\ndump scene\n", "quit\n"};
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child must not keep its own copy of the write end, or its standard input would never
    // reach end of file.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    const pid_t pid = runnerprocess::spawnRunner(
        {"--headless", "--demo", "--script", "-", "--data-dir", data_.string(), "--resources", TEST_RESOURCES},
        actions);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_GT(pid, 0);
    // The parent drops the child's ends. While it held fromChild[1] itself, reading after the
    // child's death would wait instead of reporting end of file.
    close(toChild[0]);
    close(fromChild[1]);
    // One line of output, waiting at most 20 s for it.
    std::string pending;
    // Returns the line with its newline, or an empty string on a time-out or end of output. Bytes
    // read past the newline stay in `pending` for the next call, since one read may bring in more
    // than a line.
    auto readLine = [&]() -> std::string {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pending.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{fromChild[0], POLLIN, 0};
            // Waking at least every 100 ms lets the loop check the deadline even when the child
            // prints nothing.
            if (poll(&fd, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(fromChild[0], buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, static_cast<size_t>(n));
        }
        const size_t nl = pending.find('\n');
        if (nl == std::string::npos) return "";
        std::string line = pending.substr(0, nl + 1);
        pending.erase(0, nl + 1);
        return line;
    };
    std::string piped;
    for (int i = 0; i < 2; ++i) {
        // A runner that waited for the whole script would print nothing here, since the pipe is
        // still open; the read would then time out with an empty line.
        ASSERT_EQ(write(toChild[1], script[i], strlen(script[i])), static_cast<ssize_t>(strlen(script[i])));
        const std::string line = readLine();
        EXPECT_FALSE(line.empty()) << "no dump before the next line was written (part " << i << ")";
        piped += line;
    }
    ASSERT_EQ(write(toChild[1], script[2], strlen(script[2])), static_cast<ssize_t>(strlen(script[2])));
    close(toChild[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fromChild[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The file run reuses the data folder of the piped one. That does not show in the output, as
    // the script dumps only scenes and not the store.
    RunResult file = runScript(std::string(script[0]) + script[1] + script[2]);
    ASSERT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(piped, file.out);
    // Proves that the tap in the second part took effect; equal outputs alone would not.
    EXPECT_NE(piped.find("DemoDetailScene"), std::string::npos) << piped;
}

TEST_F(Runner, DefaultScriptBootsAndPrintsTheScene) {
    RunResult r = run({"--headless", "--demo", "--data-dir", data_.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"scene\":\"DemoMenuScene\",\"stack\":[\"DemoMenuScene\"]}\n");
}

TEST_F(Runner, ClockStartsAtTheEpochAndMovesWithFramesAndCommands) {
    // Five clock dumps and two tree dumps make seven lines. 60 frames add one second, `clock +100`
    // shifts the time and `clock =` replaces it.
    RunResult r = runScript(
        "dump clock\nframes 60\ndump clock\nclock +100\ndump clock\nclock =2000000000\ndump clock\n"
        "background\nframes 60\ndump clock\ndump tree\nforeground\nframes 1\ndump tree\n",
        {"--clock", "1500000000"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = textLines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(parse(lines[0])["clock"], 1500000000.0);
    EXPECT_EQ(parse(lines[0])["frames"], 0);
    EXPECT_NEAR(parse(lines[1])["clock"].get<double>(), 1500000001.0, 1e-3);
    EXPECT_EQ(parse(lines[1])["frames"], 60);
    EXPECT_NEAR(parse(lines[2])["clock"].get<double>(), 1500000101.0, 1e-3);
    EXPECT_EQ(parse(lines[3])["clock"], 2000000000.0);
    // In the background the game gets no frames, but the wall clock runs on.
    EXPECT_NEAR(parse(lines[4])["clock"].get<double>(), 2000000001.0, 1e-3);
    // The frame count stays at 60 although 60 more frames were asked for in the background; only
    // the wall clock took that second.
    EXPECT_EQ(parse(lines[4])["frames"], 60);
    EXPECT_EQ(parse(lines[5])["tree"]["updates"], 60);
    // 60 updates before the background, none during it and one after `foreground` make 61.
    EXPECT_EQ(parse(lines[6])["tree"]["updates"], 61);
}

// The calls must come out in the order of the script, after a "start" that no script line asks
// for. `pumps` matches the two frames run.
TEST_F(Runner, ChannelAndApplicationHooksReachTheAnalyticsStandIn) {
    RunResult r = runScript("frames 2\nbackground\nforeground\ndump analytics\n", {"--channel", "egame"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = textLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    json a = parse(lines[0]);
    ASSERT_EQ(a["analytics"].size(), 3u) << lines[0];
    EXPECT_EQ(a["analytics"][0]["call"], "start");
    EXPECT_EQ(a["analytics"][0]["args"][1], "egame");
    EXPECT_EQ(a["analytics"][1]["call"], "background");
    EXPECT_EQ(a["analytics"][2]["call"], "foreground");
    EXPECT_EQ(a["pumps"], 2);
}

// First a whole tap away from the button, then a press on it released elsewhere. Neither may
// count, so demo.taps is not written and reads as null, not as 0.
TEST_F(Runner, ATouchBesideTheButtonDoesNothing) {
    RunResult r = runScript(
        "frames 1\ntap 100 100\nframes 1\ndump scene\ndown 640 360\nup 100 100\n"
        "frames 1\ndump scene\ndump store demo.taps\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = textLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], R"({"scene":"DemoMenuScene","stack":["DemoMenuScene"]})");
    // Pressed on the button but let go beside it.
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[2], R"({"key":"demo.taps","value":null})");
}

// Finds the node with `tag` among the children of `tree`, at any depth.
const json* findTag(const json& tree, int tag) {
    // The node itself is tested first, then its children depth first, so the root can match and
    // the first match in child order wins. The result points into `tree`, which must outlive it,
    // so callers keep each parsed dump in a variable.
    if (tree.value("tag", -1) == tag) return &tree;
    if (tree.contains("children"))
        for (const json& child : tree["children"])
            if (const json* found = findTag(child, tag)) return found;
    return nullptr;
}

// The form scene: tag 11 is the name field (at most 6 characters), tag 12
// the list; row 0 covers y 340..400 of the list at x 440..840.
// `type` lines carry no comment (the rest of the line is the text), so
// their notes stand on the line before.
const char* kFormScript = R"(frames 1
tap 640 200                # the form button
frames 1
dump scene
# no field has the keyboard yet
type early
tap 640 620                # the name field takes the keyboard
frames 1
type a#b
dump tree
# a blank and four characters: only three fit
type  你好世界
dump tree
tap 640 370                # a tap on row 0 presses it
frames 1
dump store demo.list.presses
drag 640 370 640 570 10    # a drag from row 0 scrolls the list instead
dump tree
dump store demo.list.presses
key back
frames 1
dump scene
# the field left with its scene
type late
)";

// One script takes the field and the list through focus, typing, a press and a scroll. The two
// `type` lines that find no focused field leave a message on the error output but do not change
// the exit status.
TEST_F(Runner, TypeFillsTheFocusedFieldAndDragScrollsTheDemoList) {
    RunResult r = runScript(kFormScript);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = textLines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[0], R"({"scene":"DemoFormScene","stack":["DemoMenuScene","DemoFormScene"]})");
    EXPECT_NE(r.err.find("line 6: no text field has the keyboard"), std::string::npos) << r.err;

    json tree = parse(lines[1])["tree"];
    const json* field = findTag(tree, 11);
    ASSERT_NE(field, nullptr) << lines[1];
    EXPECT_EQ((*field)["class"], "TextField");
    EXPECT_EQ((*field)["text"], "a#b");  // '#' on a `type` line is text
    EXPECT_EQ((*field)["attached"], true);
    EXPECT_EQ((*field)["maxLength"], 6);

    json capped = parse(lines[2])["tree"];
    field = findTag(capped, 11);
    ASSERT_NE(field, nullptr) << lines[2];
    // Three characters were there; the blank, 你 and 好 bring it to 6, and the other two are
    // dropped. In UTF-8 that text is 10 bytes, so a byte limit would have cut it sooner.
    EXPECT_EQ((*field)["text"], "a#b 你好");  // capped at 6 characters, not bytes

    const json* list = findTag(tree, 12);
    ASSERT_NE(list, nullptr) << lines[1];
    EXPECT_EQ((*list)["class"], "ListView");
    EXPECT_NEAR((*list)["innerPosition"][1].get<double>(), -300.0, 1e-3);  // at the top

    EXPECT_EQ(lines[3], R"({"key":"demo.list.presses","value":"1"})");
    // The drag goes from y 370 to 570, so the list's inner position is expected to move from -300
    // to -300 + 200 = -100.
    json afterDrag = parse(lines[4])["tree"];
    EXPECT_EQ(afterDrag["lastPressed"], 0);
    list = findTag(afterDrag, 12);
    ASSERT_NE(list, nullptr) << lines[4];
    // The content followed the finger's 200 units.
    EXPECT_NEAR((*list)["innerPosition"][1].get<double>(), -100.0, 1e-3) << list->dump();
    EXPECT_EQ(lines[5], lines[3]);  // and no row was pressed

    EXPECT_EQ(lines[6], R"({"scene":"DemoMenuScene","stack":["DemoMenuScene"]})");
    EXPECT_NE(r.err.find("line 24: no text field has the keyboard"), std::string::npos) << r.err;
}

// The first four lines are valid and would have printed and stored something, so the empty output
// shows that the whole script is parsed before any of it runs.
TEST_F(Runner, BadScriptExitsTwoNamingTheLineAndLeavesTheDataFolderEmpty) {
    fs::create_directories(data_);
    RunResult r = runScript("frames 1\ntap 640 360\nframes 1\ndump store demo.taps\nfly away\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;  // nothing ran
    EXPECT_NE(r.err.find("line 5"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unknown command 'fly'"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(data_));

    // A folder that does not exist yet is not made either.
    fs::remove_all(data_);
    r = runScript("frames 1\ndump\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(data_));
}

TEST_F(Runner, BadCommandLinesExitTwo) {
    // Each row has one fault, and its last word names the case when a check fails. None may leave
    // anything in the data folder, which does not exist at the start.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--data-dir", data_.string(), "--channel", "nokia"},
        {"--headless", "--data-dir", data_.string(), "--clock", "yesterday"},
        {"--headless", "--data-dir", data_.string(), "--what"},
        {"--headless", "--data-dir", data_.string(), "--script", (root_ / "missing.txt").string()},
        {"--headless", "--data-dir", data_.string(), "--resources", (root_ / "nowhere").string()},
    };
    for (const auto& args : cases) {
        RunResult r = run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("runner: "), std::string::npos) << r.err;
        EXPECT_TRUE(dataDirIsEmptyOrMissing()) << args.back();
    }
}

TEST_F(Runner, WindowWithoutADisplayExitsOneAndWritesNothing) {
    // The child inherits this environment: take every display away from it.
    std::map<std::string, std::string> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        // The value is copied into a string before unsetenv, which may invalidate the pointer from
        // getenv. Names that were not set are not saved, and so stay unset afterwards.
        if (const char* v = getenv(name)) saved[name] = v;
        unsetenv(name);
    }
    RunResult r = run({"--data-dir", data_.string()});
    // Put back at once, since the environment belongs to the whole test program and later tests
    // start their runners with it.
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_TRUE(dataDirIsEmptyOrMissing());
}

TEST_F(Runner, UnusableDataFoldersAreRefusedBeforeAnythingRuns) {
    fs::create_directories(root_);
    // Each file is written in a block of its own, so the stream is flushed and closed before a
    // runner looks at the file.
    const fs::path file = root_ / "a-file";
    { std::ofstream(file) << "x"; }
    const fs::path notAStore = root_ / "junk";
    fs::create_directories(notAStore);
    { std::ofstream(notAStore / "UserDefault.sqlite") << "this is not a database"; }
    struct Case {
        std::string dir;
        const char* message;
    };
    const std::vector<Case> cases = {
        {file.string(), "is not a folder"},
        {(file / "below").string(), "cannot make the folder"},
        {"/proc/self", "cannot write in the folder"},  // read-only, even for root
        {notAStore.string(), "UserDefault.sqlite is not usable"},
    };
    for (const Case& c : cases) {
        RunResult r = run({"--headless", "--data-dir", c.dir, "--resources", TEST_RESOURCES});
        EXPECT_EQ(r.status, 2) << c.dir << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // One line, naming the option and what is wrong.
        EXPECT_EQ(r.err.find("runner: --data-dir: "), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // Refusing the store must leave it as it was: no repair, and no fresh database written over
    // it.
    EXPECT_EQ(runnerprocess::readAll(notAStore / "UserDefault.sqlite"), "this is not a database");
}

TEST_F(Runner, HelpPrintsUsageAndExitsZero) {
    RunResult r = run({"-h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("dump profile"), std::string::npos) << "the game's dumps are listed too";
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("dump scene"), std::string::npos);
    EXPECT_NE(r.out.find("drag X1 Y1 X2 Y2 F"), std::string::npos);
    EXPECT_NE(r.out.find("type TEXT"), std::string::npos);
}

TEST_F(Runner, ARunnerThatOverrunsItsTimeOutIsKilledAndFailsWithItsLastOutput) {
    // The first dump gives the failure message something to show. 10000000 is the largest count
    // one `frames` line takes, so a longer run needs more than one line.
    const fs::path script = writeScript("dump scene\nframes 10000000\nframes 10000000\n");
    const std::vector<std::string> args = {"--headless", "--demo",       "--script",    script.string(),
                                           "--data-dir", data_.string(), "--resources", TEST_RESOURCES};
    const auto started = std::chrono::steady_clock::now();
    RunResult r;
    // runRunner is expected to record exactly one non-fatal failure itself, with the child's
    // output in its message; the macro catches it, so this test passes. The last argument is the
    // short time limit.
    EXPECT_NONFATAL_FAILURE(r = runnerprocess::runRunner(args, root_, std::nullopt, 1), "DemoMenuScene");
    EXPECT_EQ(r.status, -1) << "killed, not exited";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

TEST_F(Runner, DumpTreeGivesEachNodesScreenBoxAndWhetherItTakesTouches) {
    RunResult r = runScript("frames 2\ndump tree\ntap 640 200\nframes 2\ndump tree\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = textLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    json menu = parse(lines[0])["tree"];
    EXPECT_EQ(menu["screenBox"], runnerprocess::parseLine("[0, 0, 1280, 720]"));
    EXPECT_EQ(menu["touchable"], false);
    const json* start = findTag(menu, 1);
    ASSERT_NE(start, nullptr) << lines[0];
    // The box is x, y, width and height: 520 + 240/2 = 640 and 320 + 80/2 = 360 give the centre,
    // the point the demo script taps.
    EXPECT_EQ((*start)["screenBox"], runnerprocess::parseLine("[520, 320, 240, 80]"))
        << "the start button around (640, 360)";
    EXPECT_EQ((*start)["touchable"], true);
    // The form's name field: a tap inside its box focuses it.
    json form = parse(lines[1])["tree"];
    const json* field = findTag(form, 11);
    ASSERT_NE(field, nullptr) << lines[1];
    const json& box = (*field)["screenBox"];
    // Checks only that the box holds (640, 620), the point the form script taps to focus the
    // field, not its exact size.
    EXPECT_LE(box[0].get<double>(), 640.0);
    EXPECT_GE(box[0].get<double>() + box[2].get<double>(), 640.0);
    EXPECT_LE(box[1].get<double>(), 620.0);
    EXPECT_GE(box[1].get<double>() + box[3].get<double>(), 620.0);
    EXPECT_EQ((*field)["touchable"], true);
}

}  // namespace
