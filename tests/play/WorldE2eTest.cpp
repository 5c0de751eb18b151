// A whole scripted run through the built `runner`: boot, loading, straight
// into a run (--start-run), a tap that clears the tutorial's first pit, a fall
// into the second, the relay offer; replayed twice with identical dumps.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The tutorial level's first chained segment, guide_1, lies at x 2560: its
// pits are columns 20-23 and 33-36, world x 3840-4096 and 4672-4864. At
// 400 px/s (6.667 px a frame) a jump taken from x 3826 to 3870 clears the
// first; run frame k starts at x 6.667 (k - 1).
constexpr int kJumpFrame = 578;
constexpr int kEndFrame = 900;
constexpr float kSecondPitLeft = 4672.f;

class WorldEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = runnerprocess::makeTempDir("world_e2e");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { runnerprocess::removeTree(root_); }

    // Plays `script` on a fresh profile (its own data folder); the output lines.
    std::vector<std::string> play(const std::string& script, const std::string& name) {
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        const fs::path scriptPath = dir / "script.txt";
        runnerprocess::writeText(scriptPath, script);
        std::vector<std::string> args = runnerprocess::headlessArgs(scriptPath, dir / "data");
        args.insert(args.begin() + 1, "--start-run");
        const runnerprocess::RunResult r = runnerprocess::runRunner(args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return runnerprocess::textLines(r.out);
    }

    static json parse(const std::string& line) { return runnerprocess::parseLine(line); }

    // Host frames before the run's first world step: the frame after which
    // the play scene is on screen.
    int framesToRun() {
        std::string probe;
        for (int i = 0; i < 900; ++i) probe += "frames 1\ndump scene\n";
        const std::vector<std::string> lines = play(probe, "probe");
        for (size_t i = 0; i < lines.size(); ++i)
            if (parse(lines[i])["scene"] == "PlayScene") return static_cast<int>(i) + 1;
        return -1;
    }

    fs::path root_;
};

TEST_F(WorldEndToEndTest, TapClearsTheFirstPitTheSecondKillsAndTheReplayIsIdentical) {
    const int start = framesToRun();
    ASSERT_GT(start, 0) << "the loading scene hands over to the run";

    std::ostringstream script;
    script << "frames " << start << "\n"
           << "dump run\n"
           << "frames " << kJumpFrame - 1 << "\n"
           << "tap 1000 360\n"
           << "frames 2\n"
           << "dump run\n"
           << "frames " << kEndFrame - kJumpFrame - 1 << "\n"
           << "dump run\n"
           << "dump scene\n";
    const std::vector<std::string> first = play(script.str(), "first");
    const std::vector<std::string> second = play(script.str(), "second");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second) << "the same script replays to the same dumps";

    const json atStart = parse(first[0]);
    EXPECT_EQ(atStart["level"], 1101) << "a new profile plays the tutorial level";
    EXPECT_EQ(atStart["curMap"], "guide_start");
    EXPECT_EQ(atStart["moveDistance"], 0.0);

    // Two frames after the tap the runner is in the air over the first pit's edge.
    const json jumped = parse(first[1]);
    EXPECT_EQ(jumped["runner"]["state"], 2);
    EXPECT_GT(jumped["runner"]["y"].get<double>(), 175.0);
    EXPECT_EQ(jumped["runner"]["jumpsLeft"], 1);
    EXPECT_EQ(jumped["curMap"], "guide_1");
    EXPECT_EQ(jumped["nextMap"], "guide_2");

    // It fell into the second pit and died; the relay offer is up, and in the
    // tutorial run its spotlight points at the first offer.
    const json end = parse(first[2]);
    const json& runner = end["runner"];
    EXPECT_EQ(runner["state"], 5);
    EXPECT_GT(runner["x"].get<double>(), kSecondPitLeft - 30.0) << "past the first pit";
    EXPECT_LT(runner["y"].get<double>(), -17.0);
    EXPECT_EQ(end["scene"], "GuideScene");
    EXPECT_EQ(parse(first[3])["stack"], json::array({"PlayScene", "RelayScene", "GuideScene"}));

    // The tallies agree with the world: metres = x / 32, distance score = the
    // metres run (no score bonus), the HUD shows the total.
    const double x = end["moveDistance"].get<double>();
    const json& tallies = end["tallies"];
    EXPECT_EQ(tallies["distance"].get<int>(), static_cast<int>(x / 32.0));
    EXPECT_NEAR(tallies["distanceScore"].get<double>(), x / 32.0, 0.05);
    EXPECT_EQ(end["hud"]["score"], tallies["score"]);
    EXPECT_NEAR(tallies["score"].get<double>(),
                tallies["distanceScore"].get<double>() + tallies["coinScore"].get<double>() +
                    tallies["killScore"].get<double>() + tallies["propScore"].get<double>(),
                1.0);
    EXPECT_EQ(tallies["relays"], 0);
}

}  // namespace
