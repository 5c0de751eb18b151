// From the main scene into a run through the start screen: a returning
// player who signed in today sees the start screen, presses classic, then
// quick start at (960, 70), and the run begins one stamina unit lighter.
#include <string>

#include "e2e/E2eSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace e2e {
namespace {

// A version-28 record of a player past the guide (step 5) with 10 stamina and
// 4321 coins, who signed in at today's midnight of the default clock, in a
// full league of 30 rows.
std::string returningPlayerRecord() {
    std::string rows;
    for (int i = 0; i < 30; ++i) {
        const int id = i == 29 ? 1000 : 1001 + i;
        if (!rows.empty()) rows += "+";
        rows += std::to_string(id) + "*1001*" + std::to_string(i == 29 ? 0 : 9000 - i * 100) + "*1*1001*" +
                std::to_string(i + 1) + "*n" + std::to_string(i) + "*0";
    }
    return "28#100+4321+0+0+1001+1433088000+0+0+0+0+0+1433116800#0+10+10+0+me+5+30+0+0+0+0+17#"
           "0+0+0+0+0+-1+0+1433088000+0+0+0+0+0#1001*1*1001##1001001*0##1001*1##" +
           rows + "##";
}

class StartScreenRun : public RunnerE2eTest {
protected:
    void storeBeforeStart(const std::string& raw) {
        fs::create_directories(dataDir());
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dataDir().string() + "/");
        engine::UserDefault::getInstance()->setStringForKey("defaultuser", raw);
        engine::UserDefault::destroyInstance();
    }
};

TEST_F(StartScreenRun, QuickStartFromTheMainSceneBeginsARunWithOneStaminaLess) {
    storeBeforeStart(engine::Base64::encode(returningPlayerRecord()));
    RunResult result = run(
        "seconds 6\n"
        "dump scene\n"
        "dump profile\n"
        "tap 1115 70\n"   // classic: the prop panel slides in and quick start shows
        "seconds 1\n"
        "tap 960 70\n"    // quick start
        "frames 2\n"
        "dump scene\n"
        "dump profile\n");
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 4u) << result.out;
    EXPECT_EQ(result.lines[0]["scene"], "MainScene") << result.lines[0].dump();
    const json& before = result.lines[1]["profile"];
    ASSERT_TRUE(before.is_object()) << result.out;
    EXPECT_EQ(before["guideStep"], 5);
    EXPECT_EQ(before["fantuan"], 10);
    EXPECT_EQ(result.lines[2]["scene"], "PlayScene") << result.lines[2].dump();
    const json& after = result.lines[3]["profile"];
    EXPECT_EQ(after["fantuan"], 9);
    EXPECT_EQ(after["curSelRole"], 1001);
    EXPECT_EQ(result.err.find("profile:"), std::string::npos) << result.err;

    // Started at exactly 10, the refill cycle restarted with the run; the
    // profile stored that start when the process ended. 1000 s later the
    // next start screen grants the unit that accrued.
    RunResult later = run("seconds 6\ndump profile\n", {"--clock", std::to_string(kDefaultClock + 1000)});
    ASSERT_EQ(later.status, 0) << later.err;
    ASSERT_EQ(later.lines.size(), 1u) << later.out;
    const long long cycleStart = later.lines[0]["profile"]["heartStart"].get<long long>();
    EXPECT_GE(cycleStart, kDefaultClock + 7);
    EXPECT_LE(cycleStart, kDefaultClock + 8);
    EXPECT_EQ(later.lines[0]["profile"]["fantuan"], 10);
}

}  // namespace
}  // namespace e2e
