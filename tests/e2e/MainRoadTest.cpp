// The shell's main road, played by the headless runner from one script:
// boot to the main scene, start a run, die, continue, die and continue three
// more times (coins, diamonds, a watched video, diamonds), die a fifth time
// straight into the result scene, and go back to the main scene.
//
// The script is found by probing: each death's moment comes from a run of
// the same script so far, so the test follows the run's own timing.
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

constexpr int kProbeStep = 15;    // frames between two looks at the scene
constexpr int kProbeLooks = 600;  // 150 s of run at most per death

class MainRoad : public RunnerE2eTest {
protected:
    // A new player's record moved past the tutorial, stored in data folder `name`.
    void seedPastTheTutorial(const std::string& name) {
        if (record_.empty()) record_ = recordPastTheTutorial();
        ASSERT_FALSE(record_.empty());
        storeBeforeStart(name, "defaultuser", record_);
    }

    // Runs `script` and then looks at the scene every few frames; the index of
    // the first look that is not the run, or -1.
    int framesToLeaveTheRun(const std::string& script, std::string& seen) {
        const std::string name = "probe" + std::to_string(++probes_);
        seedPastTheTutorial(name);
        std::string probe = script;
        for (int i = 0; i < kProbeLooks; ++i) probe += "frames " + std::to_string(kProbeStep) + "\ndump scene\n";
        RunResult r = run(probe, {"--start-run"}, name);
        EXPECT_EQ(r.status, 0) << r.err;
        // The probe's looks are the last lines; the script's own dumps come first.
        if (r.lines.size() < static_cast<size_t>(kProbeLooks)) return -1;
        const size_t first = r.lines.size() - kProbeLooks;
        for (size_t i = first; i < r.lines.size(); ++i) {
            const json& scene = r.lines[i]["scene"];
            if (scene != "PlayScene") {
                seen = scene.is_string() ? scene.get<std::string>() : "none";
                return static_cast<int>(i - first + 1) * kProbeStep;
            }
        }
        return -1;
    }

    std::string record_;
    int probes_ = 0;
};

TEST_F(MainRoad, FromTheMainSceneThroughFourContinuesAndBack) {
    // Boot: past the tutorial the loading scene leads to the main scene,
    // which plays the menu music; --start-run then starts the run from there.
    std::string script = "seconds 6\ndump sounds\n";
    // The four continues: 300 coins on the first card, 20 diamonds, the video
    // (watched), 60 diamonds.
    const char* const takes[] = {"tap 220 350\n", "tap 220 350\n", "tap 640 350\nframes 2\nvideo 0\n", "tap 640 350\n"};
    for (const char* take : takes) {
        std::string seen;
        const int frames = framesToLeaveTheRun(script, seen);
        ASSERT_GT(frames, 0) << "the runner never died\n" << script;
        ASSERT_EQ(seen, "RelayScene") << script;
        script += "frames " + std::to_string(frames) + "\ndump scene\nframes 30\n" + take + "frames 2\ndump scene\n";
    }
    std::string seen;
    const int frames = framesToLeaveTheRun(script, seen);
    ASSERT_GT(frames, 0);
    ASSERT_EQ(seen, "ResultScene") << "the fifth death ends the run";
    script += "frames " + std::to_string(frames) + "\ndump scene\ndump run\ndump profile\ndump sounds\n";
    // Restart shows once the score has counted up; a press before does nothing.
    for (int i = 0; i < 15; ++i) script += "seconds 1\ntap 773 100\n";
    script += "frames 2\ndump scene\ndump host\n";

    seedPastTheTutorial("road");
    RunResult r = run(script, {"--start-run"}, "road");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u + 4 * 2 + 6) << r.out;

    // The main scene came first: the menu music, then the run's.
    std::vector<std::string> music;
    for (const json& s : r.lines[0]["sounds"])
        if (s["kind"] == "music") music.push_back(s["file"].get<std::string>());
    ASSERT_GE(music.size(), 2u) << r.lines[0].dump();
    EXPECT_EQ(music[music.size() - 2], "music/ui.mp3");
    EXPECT_EQ(music.back(), "music/run.mp3");

    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r.lines[1 + 2 * k],
                  runnerprocess::parseLine(R"({"scene":"RelayScene","stack":["PlayScene","RelayScene"]})"));
        EXPECT_EQ(r.lines[2 + 2 * k], runnerprocess::parseLine(R"({"scene":"PlayScene","stack":["PlayScene"]})"));
    }
    EXPECT_EQ(r.lines[9]["scene"], "ResultScene");
    EXPECT_EQ(r.lines[10]["run"], nullptr) << "the run is over";
    const json& p = r.lines[11]["profile"];
    ASSERT_TRUE(p.is_object()) << r.lines[11].dump();
    // 300 coins for the first continue, then the run's own coins settled in.
    EXPECT_GE(p["coin"].get<int>(), 10000 - 300);
    EXPECT_LT(p["coin"].get<int>(), 10000);
    EXPECT_EQ(p["diamond"], 100 - 20 - 60);
    bool resultSound = false;
    for (const json& s : r.lines[12]["sounds"]) resultSound = resultSound || s["file"] == "sound/result.wav";
    EXPECT_TRUE(resultSound);
    EXPECT_EQ(r.lines[13], runnerprocess::parseLine(R"({"scene":"MainScene","stack":["MainScene"]})")) << r.err;
    EXPECT_EQ(r.lines[14]["host"]["videoRequests"], 1);
}

}  // namespace
}  // namespace e2e
