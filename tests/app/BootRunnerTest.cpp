// End-to-end boots of the built `runner`: logos, the loading scene and its bar.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/InitScene.h"
#include "common/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using runnerprocess::findClass;
using runnerprocess::RunResult;

// Runs the built program as a separate process, so the tests see only its exit status, its JSON
// lines and its error text. Each test has its own temporary folder for the script and the data.
class BootRunner : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = runnerprocess::makeTempDir("app_boot");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { runnerprocess::removeTree(root_); }

    // A fresh data folder per run unless `dataName` repeats.
    RunResult runScript(const std::string& script, std::vector<std::string> extra = {},
                        const std::string& dataName = "data") {
        // The script file is overwritten by each run within a test, which is fine as the runs
        // follow one another. Only the data folder can differ between them.
        const fs::path scriptPath = root_ / "script.txt";
        runnerprocess::writeText(scriptPath, script);
        std::vector<std::string> args = runnerprocess::headlessArgs(scriptPath, root_ / dataName);
        args.insert(args.end(), extra.begin(), extra.end());
        return runnerprocess::runJson(args, root_);
    }

    fs::path root_;
};

// Each dump prints one line, seven in all, and the tests index them in this order: scene at frames
// 1, 210 and 211, the tree at 211, then tree, scene and store three seconds later. Adding a dump
// shifts the indices that follow it.
const char* kBootScript = R"(# boot: logo, loading, end of loading
frames 1
dump scene
frames 209
dump scene
frames 1
dump scene
dump tree
seconds 3
dump tree
dump scene
dump store defaultuser
)";

TEST_F(BootRunner, HeadlessBootGoesThroughLoadingToTheIntro) {
    RunResult r = runScript(kBootScript);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 7u) << r.out;
    EXPECT_EQ(r.lines[0], runnerprocess::parseLine(R"({"scene":"LogoScene","stack":["LogoScene"]})"))
        << "frame 1 is the logo";
    // Frame 210 is the last of the logo, 210 / 60 being 3.5 s, and frame 211 already shows the
    // loading scene.
    EXPECT_EQ(r.lines[1]["scene"], "LogoScene") << "3.5 s of logo";
    EXPECT_EQ(r.lines[2], runnerprocess::parseLine(R"({"scene":"InitScene","stack":["InitScene"]})"));

    // Loading starts at 5 of 150 with one of the tips showing.
    const json* bar = findClass(r.lines[3]["tree"], "LoadingBar");
    ASSERT_NE(bar, nullptr) << r.lines[3].dump();
    // 5 / 150 is 3.333 percent.
    EXPECT_NEAR((*bar)["percent"].get<double>(), 3.333, 1e-3);
    EXPECT_EQ((*bar)["texture"], "loading_bar.png");
    const json* tip = findClass(r.lines[3]["tree"], "Label");
    ASSERT_NE(tip, nullptr);
    // Which tip is shown is left open; the text only has to be one from the list.
    const std::vector<std::string>& tips = InitScene::getTips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), (*tip)["text"].get<std::string>()), tips.end());

    // Three seconds on every module has finished and, for a new player, the
    // intro has replaced the loading scene: its first shot is playing.
    EXPECT_EQ(r.lines[4]["tree"]["class"], "AnimationTitlesScene") << r.lines[4].dump();
    const json* shot = findClass(r.lines[4]["tree"], "SkeletonAnimation");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ((*shot)["file"], "spine/StartAnimation/Shot1.json");
    EXPECT_EQ((*shot)["loop"], false);
    EXPECT_EQ(r.lines[5],
              runnerprocess::parseLine(R"({"scene":"AnimationTitlesScene","stack":["AnimationTitlesScene"]})"));
    EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
    // The registry's last step loaded (and, on a first start, saved) the profile.
    EXPECT_TRUE(r.lines[6]["value"].is_string()) << r.lines[6].dump();
}

TEST_F(BootRunner, EgameShowsTwoLogosBeforeLoading) {
    // The dumps fall at frames 211, 421 and 422. At 211 a single logo would already have given way
    // to loading, and the second one holds through frame 421.
    RunResult r =
        runScript("frames 211\ndump scene\nframes 210\ndump scene\nframes 1\ndump scene\n", {"--channel", "egame"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    EXPECT_EQ(r.lines[0]["scene"], "LogoScene");
    EXPECT_EQ(r.lines[1]["scene"], "LogoScene");
    EXPECT_EQ(r.lines[2]["scene"], "InitScene");
}

TEST_F(BootRunner, AnalyticsStartsWithTheChannelAndHearsTheTripsToTheBackground) {
    RunResult r =
        runScript("frames 2\nbackground\nframes 5\nforeground\nframes 3\ndump analytics\n", {"--channel", "xiaomi"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    const json& calls = r.lines[0]["analytics"];
    ASSERT_EQ(calls.size(), 3u) << r.out;
    EXPECT_EQ(calls[0]["call"], "start");
    EXPECT_EQ(calls[0]["args"][1], "xiaomi");
    EXPECT_EQ(calls[1]["call"], "background");
    EXPECT_EQ(calls[2]["call"], "foreground");
    // Two frames before and three after the trip make 5; the five frames asked for in between add
    // nothing.
    EXPECT_EQ(r.lines[0]["pumps"], 5) << "no frames, so no pumps, while in the background";
}

TEST_F(BootRunner, StartRunReplacesANewPlayersIntroWithARun) {
    // Eight seconds leave time for logo and loading. A stack of one scene shows that the run
    // replaced what was there instead of lying on top of it.
    RunResult r = runScript("seconds 8\ndump scene\n", {"--start-run"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    EXPECT_EQ(r.lines[0], runnerprocess::parseLine(R"({"scene":"PlayScene","stack":["PlayScene"]})"));
}

TEST_F(BootRunner, TwoBootsPrintTheSameLines) {
    // The extra six seconds carry the comparison on into the intro, past the end of the common
    // script.
    const std::string script = std::string(kBootScript) + "seconds 6\ndump tree\n";
    // Separate data folders make both boots a first start. With a shared one the second would find
    // the saved profile and take another path. The whole output is compared, so the loading tip
    // shown must also be the same in both.
    RunResult a = runScript(script, {}, "first");
    RunResult b = runScript(script, {}, "second");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
