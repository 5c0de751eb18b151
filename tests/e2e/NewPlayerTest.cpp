// A new player's first start on the built runner: logos, loading, the four
// intro shots (skipped by touches), then the tutorial run, with guide step 1
// in the stored record before the run's first frame.
#include <string>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

class NewPlayer : public RunnerE2eTest {};

TEST_F(NewPlayer, FirstStartShowsTheIntroAndTouchesLeadIntoTheTutorialRun) {
    RunResult r = run(R"(frames 210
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
)");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 8u) << r.out;
    EXPECT_EQ(r.lines[0], json::parse(R"({"scene":"AnimationTitlesScene","stack":["AnimationTitlesScene"]})"));
    EXPECT_EQ(r.lines[1]["profile"]["guideStep"], 0);
    for (int i : {2, 3}) {
        const json* shot = findClass(r.lines[i]["tree"], "SkeletonAnimation");
        ASSERT_NE(shot, nullptr) << r.lines[i].dump();
        EXPECT_EQ((*shot)["file"], "spine/StartAnimation/Shot" + std::to_string(i - 1) + ".json")
            << "the first touch skips shot 1";
    }

    EXPECT_EQ(r.lines[4], json::parse(R"({"scene":"PlayScene","stack":["PlayScene"]})"));
    EXPECT_EQ(r.lines[5]["profile"]["guideStep"], 1);
    const std::vector<std::string> fields = split(decodedRecord(r.lines[6]), '#');
    ASSERT_GE(fields.size(), 3u);
    const std::vector<std::string> counters = split(fields[2], '+');
    ASSERT_GE(counters.size(), 6u);
    EXPECT_EQ(counters[5], "1") << "guide step 1 saved at once: " << fields[2];
    EXPECT_EQ(r.lines[7]["levelCode"], 1101) << "the tutorial level";
    EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace e2e
