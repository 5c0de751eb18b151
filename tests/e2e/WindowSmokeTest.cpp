// The game in a real window (run under Xvfb by scripts/test): it opens,
// plays through the logo and loading scenes in real time, takes a shot and
// quits cleanly; typing reaches the focused field through the window's own
// keyboard events; the settings' quit button and the host's exit dialog,
// both tapped, end the runner. Skipped where there is no display.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "HostDialogs.h"
#include "common/PipedRunner.h"
#include "e2e/E2eSupport.h"
#include "engine/video/Image.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A tenth of a second of play, then the scene: what a wait polls.
const std::string kStepThenScene = "frames 6\ndump scene\n";

TEST(WindowSmoke, OpensPlaysPastLoadingAndTakesAShot) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
    const fs::path root = runnerprocess::makeTempDir("window_smoke");
    ASSERT_FALSE(root.empty());
    const fs::path shot = root / "window.png";
    runnerprocess::PipedRunner runner({"--data-dir", (root / "data").string(), "--resources", TEST_RESOURCES}, root);
    ASSERT_TRUE(runner.started());
    // Past the logo and the loading scene, however slowly the machine plays them.
    const json scene = runner.waitFor(
        kStepThenScene,
        [](const json& d) {
            const std::string name = d.value("scene", "");
            return name != "LogoScene" && name != "InitScene";
        },
        "a scene past the logo and the loading");
    ASSERT_FALSE(scene.is_null());
    // A dump after the shot comes back only once the shot is written.
    ASSERT_TRUE(runner.send("shot " + shot.string() + "\n"));
    ASSERT_FALSE(runner
                     .waitFor(
                         kStepThenScene, [](const json&) { return true; }, "the shot")
                     .is_null());
    runnerprocess::RunResult r = runner.finish("key back\nframes 2\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.lines.empty()) << r.out;
    engine::Image img;
    ASSERT_TRUE(engine::Image::load(shot.string(), img)) << r.err;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    runnerprocess::removeTree(root);
}

// The demo's name field (tag 11, at most 6 characters) in a window: a tap
// focuses it, then text and a backspace arrive as the window system's text
// and key events (Chinese included), and the field ends as a headless run
// of the same script leaves it.
TEST(WindowSmoke, TypingReachesTheFocusedFieldAsTheScriptsTypeDoes) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
    const fs::path root = runnerprocess::makeTempDir("window_typing");
    ASSERT_FALSE(root.empty());
    runnerprocess::writeText(root / "script.txt",
                             "frames 2\ntap 640 200\nframes 2\ntap 640 620\nframes 2\ntype 你好ab\nframes 2\n"
                             "key backspace\nframes 2\ntype 世\nframes 2\ndump tree\nquit\n");
    auto fieldText = [&](bool headless) -> std::string {
        std::vector<std::string> args = {"--demo",
                                         "--script",
                                         (root / "script.txt").string(),
                                         "--data-dir",
                                         (root / (headless ? "h" : "w")).string(),
                                         "--resources",
                                         TEST_RESOURCES};
        if (headless) args.insert(args.begin(), "--headless");
        runnerprocess::RunResult r = runnerprocess::runRunner(args, root);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto lines = runnerprocess::textLines(r.out);
        if (lines.size() != 1u) {
            ADD_FAILURE() << r.out << r.err;
            return "";
        }
        std::vector<const nlohmann::json*> nodes = {};
        const nlohmann::json tree = runnerprocess::parseLine(lines[0])["tree"];
        nodes.push_back(&tree);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const nlohmann::json& n = *nodes[i];
            if (n.value("tag", 0) == 11) return n.value("text", "");
            if (n.contains("children"))
                for (const nlohmann::json& c : n["children"]) nodes.push_back(&c);
        }
        ADD_FAILURE() << "no name field in " << lines[0];
        return "";
    };
    EXPECT_EQ(fieldText(false), "你好a世");
    EXPECT_EQ(fieldText(true), "你好a世");
    runnerprocess::removeTree(root);
}

// A returning player on the start screen, in the window, taps the settings
// button, then its quit button (tag 106): the host's exit confirmation
// shows over the game and takes the next tap, not the game under it.
class WindowSmokeQuit : public e2e::RunnerE2eTest {
protected:
    void SetUp() override {
        RunnerE2eTest::SetUp();
        if (const char* display = std::getenv("DISPLAY"); !display || !*display)
            GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
        storeBeforeStart("data", "defaultuser", engine::Base64::encode(e2e::returningPlayerRecord()));
    }
    static std::string tapAt(const engine::Rect& r) {
        return "tap " + std::to_string(r.origin.x + r.size.width / 2) + " " +
               std::to_string(r.origin.y + r.size.height / 2) + "\n";
    }
    // The button tagged `tag` in a tree dump, or null (the popup itself may bear the same tag).
    static const json* findTag(const json& node, int tag) {
        if (node.value("tag", 0) == tag && node.value("class", "") == "Button") return &node;
        if (node.contains("children"))
            for (const json& c : node["children"])
                if (const json* hit = findTag(c, tag)) return hit;
        return nullptr;
    }
    // The settings popup's quit button in a tree dump, or null.
    static const json* quitButton(const json& treeDump) {
        const json* settings = runnerprocess::findClass(treeDump["tree"], "CSetWidget");
        return settings ? findTag(*settings, kQuitTag) : nullptr;
    }
    // Plays in the window to the start screen, taps the settings button,
    // then its quit button once it stands still: the confirmation is showing.
    // Each step waits for what it needs to see, not for a fixed time.
    void toTheExitDialog(runnerprocess::PipedRunner& runner) {
        ASSERT_TRUE(runner.started());
        ASSERT_FALSE(runner
                         .waitFor(
                             "frames 6\ndump scene\n",
                             [](const json& d) { return d.value("scene", "") == "MainScene"; }, "the start screen")
                         .is_null());
        // The start screen's own entrance plays out in frames, whatever the machine's load.
        ASSERT_TRUE(runner.send("frames 60\ntap 1219 594\n"));
        std::string box;
        const json tree = runner.waitFor(
            "frames 6\ndump tree\n",
            [&box](const json& d) {
                const json* quit = quitButton(d);
                if (!quit || !quit->value("touchable", false)) return false;
                // The popup has stopped moving when its button's box is the same two dumps running.
                const std::string now = (*quit)["screenBox"].dump();
                const bool still = now == box;
                box = now;
                return still;
            },
            "the settings' quit button");
        ASSERT_FALSE(tree.is_null());
        const json& b = (*quitButton(tree))["screenBox"];
        ASSERT_TRUE(runner.send(
            tapAt(engine::Rect(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()))));
        ASSERT_FALSE(runner
                         .waitFor(
                             "frames 5\ndump host\n",
                             [](const json& d) { return d["host"].value("exitConfirmation", false); },
                             "the exit confirmation")
                         .is_null());
    }
    runnerprocess::PipedRunner start() {
        return runnerprocess::PipedRunner({"--data-dir", dataDir().string(), "--resources", TEST_RESOURCES}, root_);
    }
    static constexpr int kQuitTag = 106;
};

TEST_F(WindowSmokeQuit, LeaveInTheExitDialogEndsTheRunnerWithStatusZero) {
    runnerprocess::PipedRunner runner = start();
    ASSERT_NO_FATAL_FAILURE(toTheExitDialog(runner));
    // No quit follows and the script stays open: only the game's own exit can end the runner.
    ASSERT_TRUE(runner.send(tapAt(HostDialogs::firstButton()) + "frames 5\ndump scene\n"));
    const std::optional<std::string> after =
        runner.readLine(std::chrono::steady_clock::now() + runnerprocess::PipedRunner::kWait);
    EXPECT_FALSE(after) << "the game went on after the player left:\n" << *after;
    EXPECT_TRUE(runner.outputClosed()) << "the runner did not end after the player left";
    runnerprocess::RunResult r = runner.finish("");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Each way the script says "no" to the exit confirmation, whose cancel
// button lies over the settings' quit button: the dialog takes it, the game
// below sees none of it (a touch there would press quit, a back key would
// ask to leave again).
struct CancelCase {
    const char* name;
    std::string lines;
};

std::string cancelPoint() {
    const engine::Rect cancel = HostDialogs::secondButton();
    return std::to_string(cancel.origin.x + cancel.size.width / 2) + " " +
           std::to_string(cancel.origin.y + cancel.size.height / 2);
}

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class WindowSmokeCancel : public WindowSmokeQuit, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(WindowSmokeCancel, TheDialogTakesItAndTheGameBelowSeesNothing) {
    runnerprocess::PipedRunner runner = start();
    ASSERT_NO_FATAL_FAILURE(toTheExitDialog(runner));
    runnerprocess::RunResult r = runner.finish(GetParam().lines + "frames 5\ndump host\ndump scene\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u) << r.out << r.err;
    EXPECT_EQ(r.lines[0]["host"]["exitConfirmation"], false) << "the dialog did not take it:\n" << r.out;
    EXPECT_EQ(r.lines[0]["host"]["exitRequests"], 1) << "it reached the game below:\n" << r.out;
    EXPECT_EQ(r.lines[1]["scene"], "MainScene") << r.out;
}

INSTANTIATE_TEST_SUITE_P(WindowSmokeQuit, WindowSmokeCancel,
                         ::testing::Values(CancelCase{"Tap", "tap " + cancelPoint() + "\n"},
                                           CancelCase{"Drag", "drag " + cancelPoint() + " " + cancelPoint() + " 3\n"},
                                           CancelCase{"HeldTouch", "down " + cancelPoint() + "\nframes 2\nmove " +
                                                                       cancelPoint() + "\nframes 2\nup " +
                                                                       cancelPoint() + "\n"},
                                           CancelCase{"BackKey", "key back\n"}),
                         [](const ::testing::TestParamInfo<CancelCase>& test) { return std::string(test.param.name); });

}  // namespace
