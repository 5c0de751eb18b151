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
#include "common/RunnerProcess.h"
#include "e2e/E2eSupport.h"
#include "engine/video/Image.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowSmoke, OpensPlaysPastLoadingAndTakesAShot) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
    const fs::path root = runnerprocess::makeTempDir("window_smoke");
    ASSERT_FALSE(root.empty());
    const fs::path shot = root / "window.png";
    runnerprocess::writeText(root / "script.txt",
                             "seconds 9\ndump scene\nshot " + shot.string() + "\nkey back\nframes 2\nquit\n");
    runnerprocess::RunResult r = runnerprocess::runRunner({"--script", (root / "script.txt").string(), "--data-dir",
                                                           (root / "data").string(), "--resources", TEST_RESOURCES},
                                                          root);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = runnerprocess::textLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out << r.err;
    // Past the logo: the loading scene has finished (or led on to the next scene).
    EXPECT_NE(runnerprocess::parseLine(lines[0])["scene"], "LogoScene") << lines[0];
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
    runnerprocess::RunResult runInWindow(const std::string& script) {
        runnerprocess::writeText(root_ / "window.txt", script);
        return runnerprocess::runJson({"--script", (root_ / "window.txt").string(), "--data-dir", dataDir().string(),
                                       "--resources", TEST_RESOURCES},
                                      root_);
    }
    // The settings button, then its quit button; the confirmation is showing.
    const std::string kToTheExitDialog = "seconds 6\ntap 1219 594\nseconds 1\ntap 821 268\nframes 5\ndump host\n";
};

TEST_F(WindowSmokeQuit, LeaveInTheExitDialogEndsTheRunnerWithStatusZero) {
    runnerprocess::RunResult r =
        runInWindow(kToTheExitDialog + tapAt(HostDialogs::firstButton()) + "frames 5\ndump scene\nseconds 1\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << "the game went on after the player left:\n" << r.out << r.err;
    EXPECT_EQ(r.lines[0]["host"]["exitConfirmation"], true) << r.out;
    EXPECT_NE(r.err.find("the application ended"), std::string::npos) << r.err;
}

TEST_F(WindowSmokeQuit, CancelInTheExitDialogKeepsTheGameAndTouchesNothingBelow) {
    // The cancel button lies over the settings' quit button: the tap must not reach it.
    runnerprocess::RunResult r =
        runInWindow(kToTheExitDialog + tapAt(HostDialogs::secondButton()) + "frames 5\ndump host\ndump scene\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.out << r.err;
    EXPECT_EQ(r.lines[1]["host"]["exitConfirmation"], false) << r.out;
    EXPECT_EQ(r.lines[1]["host"]["exitRequests"], 1) << r.out;
    EXPECT_EQ(r.lines[2]["scene"], "MainScene") << r.out;
}

TEST_F(WindowSmokeQuit, ADragInTheExitDialogIsTheDialogsAsATapIs) {
    // A drag that stays on the cancel button, which lies over the settings' quit button.
    const engine::Rect cancel = HostDialogs::secondButton();
    const std::string at = std::to_string(cancel.origin.x + cancel.size.width / 2) + " " +
                           std::to_string(cancel.origin.y + cancel.size.height / 2);
    runnerprocess::RunResult r =
        runInWindow(kToTheExitDialog + "drag " + at + " " + at + " 3\nframes 5\ndump host\ndump scene\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.out << r.err;
    EXPECT_EQ(r.lines[1]["host"]["exitConfirmation"], false) << "the dialog did not take the drag:\n" << r.out;
    EXPECT_EQ(r.lines[1]["host"]["exitRequests"], 1) << "the drag reached the quit button below:\n" << r.out;
    EXPECT_EQ(r.lines[2]["scene"], "MainScene") << r.out;
}

}  // namespace
