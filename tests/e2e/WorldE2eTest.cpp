// A whole scripted run through the built `runner`: a profile past the
// tutorial, boot, loading, straight into a run (--start-run), taps that clear
// a pit and reach the props, coins, obstacles, monsters, the bonus stage and
// death in a pit of stage 2, the relay offer; replayed twice with identical
// dumps.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ShellHooks.h"
#include "common/GameWorld.h"
#include "common/RunnerProcess.h"
#include "common/TestProgram.h"
#include "data/UserDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// The boot seeds the random draws from this clock; it picks level 1201 and
// forest_a1 (the draws of the boot and the chain decide, so a change to them
// moves the run).
const char* const kClock = "1433116807";

namespace fs = std::filesystem;
using nlohmann::json;

class WorldEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        installShellHooks();
        root_ = runnerprocess::makeTempDir("world_e2e");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { runnerprocess::removeTree(root_); }

    // Plays `script` on a fresh profile (its own data folder), past the
    // tutorial when asked, at a fixed clock; the output lines.
    std::vector<std::string> play(const std::string& script, const std::string& name, bool pastTutorial = false) {
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        if (pastTutorial) gameworld::seedProfilePastTutorial(dir / "data", root_);
        const fs::path scriptPath = dir / "script.txt";
        runnerprocess::writeText(scriptPath, script);
        std::vector<std::string> args = runnerprocess::headlessArgs(scriptPath, dir / "data");
        args.insert(args.begin() + 1, "--start-run");
        args.insert(args.begin() + 2, "--clock");
        args.insert(args.begin() + 3, kClock);
        const runnerprocess::RunResult r = runnerprocess::runRunner(args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return runnerprocess::textLines(r.out);
    }

    static json parse(const std::string& line) { return runnerprocess::parseLine(line); }

    // Host frames before the run's first world step: the frame after which
    // the play scene is on screen.
    int framesToRun(bool pastTutorial = false) {
        std::string probe;
        for (int i = 0; i < 900; ++i) probe += "frames 1\ndump scene\n";
        const std::vector<std::string> lines = play(probe, pastTutorial ? "probe_past" : "probe", pastTutorial);
        for (size_t i = 0; i < lines.size(); ++i)
            if (parse(lines[i])["scene"] == "PlayScene") return static_cast<int>(i) + 1;
        return -1;
    }

    fs::path root_;
};

// Past the tutorial, at the fixed clock the level chain is forest_start,
// forest_a1 (a pit at world x 4224-4480), forest_b1 (a platform in row 6 over
// x 5632-6080 under seven props at y 422), the ends, the bonus stage, then
// stage 2 in the cave, whose first pit kills. Run frame k starts at x
// 6.667 (k - 1); a tap is taken in the frame after it is queued.
constexpr int kPitJump = 630;
constexpr int kPlatformJump = 823;
constexpr int kSecondJump = 838;
constexpr int kRunFrames = 3000;

TEST_F(WorldEndToEndTest, ARunPastTheTutorialMeetsEveryObjectAndReplaysIdentically) {
    const int start = framesToRun(true);
    ASSERT_GT(start, 0) << "the loading scene hands over to the run";

    std::ostringstream script;
    script << "frames " << start << "\n"
           << "dump run\n"
           << "frames " << kPitJump << "\ntap 1000 360\n"
           << "frames " << kPlatformJump - kPitJump - 2 << "\ntap 1000 360\n"
           << "frames " << kSecondJump - kPlatformJump - 2 << "\ntap 1000 360\n"
           << "frames 60\ndump run\n"
           << "frames " << kRunFrames - kSecondJump - 62 << "\ndump run\ndump scene\n";
    const std::vector<std::string> first = play(script.str(), "first", true);
    const std::vector<std::string> second = play(script.str(), "second", true);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second) << "the same script replays to the same dumps";

    const json atStart = parse(first[0]);
    EXPECT_EQ(atStart["level"], 1201);
    EXPECT_EQ(atStart["curMap"], "forest_start");

    // Over the platform's props: the attack, water shield, speed dash, magnet,
    // life and shield props act at once; the dash rams what lies ahead.
    const json onPlatform = parse(first[1]);
    EXPECT_EQ(onPlatform["curMap"], "forest_b1");
    const json& runner = onPlatform["runner"];
    EXPECT_EQ(runner["state"], 7) << "the speed dash prop";
    EXPECT_GT(runner["dash"].get<double>(), 0.0);
    EXPECT_EQ(runner["attack"], true);
    EXPECT_EQ(runner["continueShield"], true);
    EXPECT_EQ(runner["onceShield"], true);
    EXPECT_GT(runner["magnet"].get<double>(), 0.0);
    EXPECT_EQ(runner["life"], 100) << "hurt by an obstacle and a monster, then healed";
    // The run's fixed outcome so far: score parts, coins and per-run counters
    // (later on, the bonus stage's rival draws its dodges at random).
    const json& sofar = onPlatform["tallies"];
    EXPECT_EQ(sofar["score"], 734);
    EXPECT_EQ(sofar["coinScore"], 170.0);
    EXPECT_EQ(sofar["killScore"], 130.0);
    EXPECT_EQ(sofar["propScore"], 240.0);
    EXPECT_EQ(sofar["distance"], 194);
    EXPECT_EQ(sofar["events"], json({{"-66", 1}, {"-74", 2}, {"10051331", 2}, {"11235", 7}}))
        << "a second jump, two jumps, two magnets (one from the random prop), seven coins";
    bool asleepAhead = false;
    for (const json& object : onPlatform["objectList"])
        if (object["kind"] == "obstacle" && object["state"] == "asleep") asleepAhead = true;
    EXPECT_TRUE(asleepAhead) << "obstacles ahead still sleep";

    const json end = parse(first[2]);
    EXPECT_EQ(end["runner"]["state"], 5);
    EXPECT_EQ(end["stage"], 2) << "through the bonus stage into stage 2";
    // Past the tutorial the relay offer has no spotlight over it.
    EXPECT_EQ(end["scene"], "RelayScene");
    EXPECT_EQ(parse(first[3])["stack"], json::array({"PlayScene", "RelayScene"}));
    const json& tallies = end["tallies"];
    // More of everything by the end: coins, kills, the distance.
    EXPECT_GT(tallies["coinScore"].get<double>(), sofar["coinScore"].get<double>());
    EXPECT_GE(tallies["killScore"].get<double>(), sofar["killScore"].get<double>());
    EXPECT_GT(tallies["distance"].get<int>(), 500);
    EXPECT_EQ(tallies["events"]["-71"], 1) << "the bonus stage was entered once";
    EXPECT_EQ(end["hud"]["score"], tallies["score"]);
    EXPECT_NEAR(tallies["score"].get<double>(),
                tallies["distanceScore"].get<double>() + tallies["coinScore"].get<double>() +
                    tallies["killScore"].get<double>() + tallies["propScore"].get<double>() +
                    tallies["enemyScore"].get<double>() + tallies["skillScore"].get<double>(),
                1.0);
}

}  // namespace
