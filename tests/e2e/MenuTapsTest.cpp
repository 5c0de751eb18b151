// Through the start screen by taps at the elements' places: a returning
// player who signed in today presses classic, then quick start at (960, 70),
// and the run begins one stamina unit lighter; or goes through the counter
// bar into the shop and its pay-pack offer and buys there.
#include <string>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

class MenuTaps : public RunnerE2eTest {
protected:
    void storeRecord(const std::string& record) {
        storeBeforeStart("data", "defaultuser", engine::Base64::encode(record));
    }
};

TEST_F(MenuTaps, QuickStartFromTheMainSceneBeginsARunWithOneStaminaLess) {
    storeRecord(returningPlayerRecord());
    RunResult result =
        run("seconds 6\n"
            "dump scene\n"
            "dump profile\n"
            "tap 1115 70\n"  // classic: the prop panel slides in and quick start shows
            "seconds 1\n"
            "tap 960 70\n"  // quick start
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

// Through the counter bar into the shop: the pay-pack offer that follows it
// sells its packs, then a diamond pack (the first, with its skill) and coins
// for diamonds, each by a tap at the element's place.
TEST_F(MenuTaps, TheCounterBarLeadsToTheShopWherePacksAndCoinsAreBought) {
    storeRecord(returningPlayerRecord(1000, 100000));
    RunResult result =
        run("seconds 6\n"
            "tap 1225 686\n"  // the diamond counter's plus: the shop on its diamond tab
            "seconds 0.5\n"   // and 0.2 s later the pay-pack offer over it
            "tap 640 100\n"   // the offer's buy button
            "seconds 0.5\n"
            "tap 640 360\n"  // any touch closes the got-items popup; the second pack shows
            "seconds 0.5\n"
            "tap 640 100\n"
            "seconds 0.5\n"
            "tap 640 360\n"
            "seconds 0.5\n"
            "dump profile\n"
            "tap 404 185\n"  // the first diamond pack, behind the first-purchase banner
            "seconds 0.5\n"
            "tap 640 360\n"
            "seconds 0.5\n"
            "tap 155 535\n"  // the coin tab
            "seconds 0.3\n"
            "tap 178 185\n"  // 20 diamonds for 2000 coins
            "frames 2\n"
            "dump profile\n");
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 2u) << result.out;
    // The seeded draw offers packs 21 (60 diamonds: skill 1004 and 1000 coins)
    // and 10 (30 diamonds: 5000 coins and three attack props).
    const json& packs = result.lines[0]["profile"];
    ASSERT_TRUE(packs.is_object()) << result.out;
    EXPECT_EQ(packs["packPayInfo"], runnerprocess::parseLine("[[10,1],[21,1]]"));
    EXPECT_EQ(packs["diamond"], 1000 - 60 - 30);
    EXPECT_EQ(packs["coin"], 100000 + 1000 + 5000);
    EXPECT_EQ(packs["skills"], runnerprocess::parseLine("[[1001,1],[1004,1]]"));
    EXPECT_EQ(packs["shouChongCount"], 0);

    // The first diamond pack (60) brings skill 1002; then 20 diamonds become 2000 coins.
    const json& shop = result.lines[1]["profile"];
    EXPECT_EQ(shop["diamond"], 1000 - 90 + 60 - 20);
    EXPECT_EQ(shop["coin"], 106000 + 2000);
    EXPECT_EQ(shop["skills"], runnerprocess::parseLine("[[1001,1],[1002,1],[1004,1]]"));
    EXPECT_EQ(shop["shouChongCount"], 1);
    EXPECT_EQ(result.err.find("profile:"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace e2e
