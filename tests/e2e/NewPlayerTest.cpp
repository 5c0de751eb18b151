// A new player's first start on the built runner: logos, loading, the four
// intro shots (skipped by touches), the tutorial run with guide step 1 saved
// before its first frame, then every spotlight touched in its hole (the
// run's moves, the relay's first card, the settlement's restart) through the
// settlement to the main scene, with the settled run in the profile.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

constexpr const char* kIntro = R"(frames 210
seconds 3
dump scene
dump profile
dump tree
tap 640 360
frames 1
dump tree
tap 640 360
frames 1
tap 640 360
frames 1
tap 640 360
frames 1
dump scene
dump profile
dump store defaultuser
dump run
)";
constexpr int kIntroLines = 8;

class NewPlayer : public RunnerE2eTest {};

TEST_F(NewPlayer, FirstStartThroughTheIntroAndTheTutorialToTheMainScene) {
    RunResult r = fresh(kIntro);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), static_cast<size_t>(kIntroLines)) << r.out;
    EXPECT_EQ(r.lines[0],
              runnerprocess::parseLine(R"({"scene":"AnimationTitlesScene","stack":["AnimationTitlesScene"]})"));
    EXPECT_EQ(r.lines[1]["profile"]["guideStep"], 0);
    for (int i : {2, 3}) {
        const json* shot = findClass(r.lines[i]["tree"], "SkeletonAnimation");
        ASSERT_NE(shot, nullptr) << r.lines[i].dump();
        EXPECT_EQ((*shot)["file"], "spine/StartAnimation/Shot" + std::to_string(i - 1) + ".json")
            << "the first touch skips shot 1";
    }
    EXPECT_EQ(r.lines[4], runnerprocess::parseLine(R"({"scene":"PlayScene","stack":["PlayScene"]})"));
    EXPECT_EQ(r.lines[5]["profile"]["guideStep"], 1);
    const std::vector<std::string> fields = split(decodedRecord(r.lines[6]), '#');
    ASSERT_GE(fields.size(), 3u);
    const std::vector<std::string> counters = split(fields[2], '+');
    ASSERT_GE(counters.size(), 6u);
    EXPECT_EQ(counters[5], "1") << "guide step 1 saved at once: " << fields[2];
    EXPECT_EQ(r.lines[7]["levelCode"], 1101) << "the tutorial level";

    // Touch each spotlight in its hole as it shows, until the main scene.
    std::string script = kIntro;
    std::vector<std::pair<int, int>> holes;
    std::string scene;
    for (int spot = 0; spot < 30; ++spot) {
        const int frames = framesToNextStop(script, scene);
        ASSERT_GT(frames, 0) << "stuck after " << holes.size() << " spotlights";
        script += "frames " + std::to_string(frames) + "\n";
        if (scene == "MainScene") break;
        int x = 0, y = 0;
        ASSERT_TRUE(holeOf(script, x, y)) << "spotlight " << spot;
        holes.emplace_back(x, y);
        script += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\n";
    }
    ASSERT_EQ(scene, "MainScene");
    ASSERT_GE(holes.size(), 2u);
    EXPECT_EQ(holes.front(), std::make_pair(1160, 120)) << "the jump comes first";
    EXPECT_EQ(holes.back(), std::make_pair(773, 110)) << "the settlement's restart comes last";
    EXPECT_EQ(std::count(holes.begin(), holes.end(), std::make_pair(220, 355)), 1) << "one death, one relay";

    RunResult end = fresh(script + "dump scene\ndump profile\ndump store defaultuser\n");
    ASSERT_EQ(end.status, 0) << end.err;
    const size_t n = end.lines.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(end.lines[n - 3]["scene"], "MainScene");
    const json& p = end.lines[n - 2]["profile"];
    EXPECT_EQ(p["guideStep"], 2);
    EXPECT_GT(p["maxScore"].get<int>(), 0) << "the settled run's best score";
    EXPECT_GT(p["maxDistance"].get<int>(), 0);
    EXPECT_EQ(p["acuDistance"], 0) << "the tutorial run counts for no task or league";
    const std::vector<std::string> saved = split(decodedRecord(end.lines[n - 1]), '#');
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(split(saved[2], '+').at(5), "2") << "guide step 2 stored";
}

}  // namespace
}  // namespace e2e
