// A whole stage cycle through the built `runner` on the shipped resources: a
// profile past the tutorial starts a run (--start-run), taps clear the pits,
// and the run goes through the bonus-stage bar, the dash and the black switch,
// the bonus level with its rival, and back to stage 2 at its higher speed with
// the speed-up notice. The HUD is read through `dump tree`, the world through
// `dump run`; the same script replays to the same output.
//
// The taps are found, not written down: the run is played from the start
// with the taps so far, and each fall into a pit adds a tap on the last frame
// the runner had ground under it (and, when a pit is wider than a jump, a
// second jump at the first one's top). The world's objects can change what
// the runner meets without breaking the test.
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

constexpr int kFrames = 4500;      // enough for the cycle at the sample tuning (about 3200 frames)
constexpr int kAfterReturn = 150;  // frames of stage 2 the cycle must survive
constexpr int kMaxSearches = 16;
constexpr int kApexFrames = 18;  // a ground jump's rise at the sample tuning, in frames

class StageCycleTest : public RunnerE2eTest {
protected:
    // Frame k (1-based) of the script: a tap when k is in `taps`, one frame, a
    // `dump run`, and a `dump tree` when k is in `trees`.
    static std::string script(const std::set<int>& taps, const std::set<int>& trees, int frames) {
        std::string s;
        for (int k = 1; k <= frames; ++k) {
            if (taps.count(k)) s += "tap 1000 360\n";
            s += "frames 1\ndump run\n";
            if (trees.count(k)) s += "dump tree\n";
        }
        return s;
    }

    RunResult play(const std::string& record, const std::set<int>& taps, const std::set<int>& trees, int frames) {
        const std::string name = "run" + std::to_string(++plays_);
        storeBeforeStart(name, "defaultuser", record);
        return run(script(taps, trees, frames), {"--start-run"}, name);
    }

    int plays_ = 0;
};

// The children of a dumped node with that tag.
std::vector<json> childrenTagged(const json& node, int tag) {
    std::vector<json> out;
    for (const json& child : node["children"])
        if (child["tag"] == tag) out.push_back(child);
    return out;
}

// Every "text" under a dumped node, depth first.
void textsUnder(const json& node, std::vector<std::string>& out) {
    for (const json& child : node["children"]) {
        if (child.contains("text")) out.push_back(child["text"].get<std::string>());
        textsUnder(child, out);
    }
}

// The run dumps of frames 1..n, indexed by frame.
std::vector<json> runDumps(const RunResult& r) {
    std::vector<json> out{json()};
    for (const json& line : r.lines)
        if (line.contains("run") || line.contains("moveDistance")) out.push_back(line);
    return out;
}

TEST_F(StageCycleTest, BarDashSwitchBonusWithTheRivalAndBackAtStageTwoSpeedWithTheHudInTheTree) {
    const std::string record = recordPastTheTutorial();
    ASSERT_FALSE(record.empty());

    // Find the taps.
    std::set<int> taps;
    std::vector<json> dumps;
    std::set<int> triedGround;
    std::set<int> doubled;
    int goal = -1;
    for (int search = 0; search < kMaxSearches; ++search) {
        RunResult r = play(record, taps, {}, kFrames);
        ASSERT_EQ(r.status, 0) << r.err;
        dumps = runDumps(r);
        ASSERT_EQ(dumps.size(), static_cast<size_t>(kFrames) + 1);
        int death = -1;
        goal = -1;
        for (int k = 1; k <= kFrames; ++k) {
            const json& d = dumps[k];
            if (!d.contains("runner") || d["runner"].is_null()) continue;
            if (goal < 0 && d["stage"] == 2 && d["incentive"] == false) goal = k;
            if (d["runner"]["state"] == 5) {
                death = k;
                break;
            }
        }
        if (death < 0 || (goal > 0 && death > goal + kAfterReturn)) break;
        int ground = -1;
        for (int k = death - 1; k > 0 && ground < 0; --k)
            if (dumps[k].contains("runner") && !dumps[k]["runner"].is_null()) {
                const int state = dumps[k]["runner"]["state"];
                if (state == 1 || state == 4) ground = k;
            }
        ASSERT_GT(ground, 0) << "a death with no ground before it, at frame " << death;
        // A second fall at the same edge: the pit is wider than a jump, so
        // jump again at the first jump's top (0.3 s later); after that, jump a
        // few frames earlier.
        int tap = ground + 1;
        if (triedGround.count(tap) && !doubled.count(tap)) {
            doubled.insert(tap);
            taps.insert(tap + kApexFrames);
            continue;
        }
        while (triedGround.count(tap)) tap -= 3;
        triedGround.insert(tap);
        taps.insert(tap);
    }
    ASSERT_GT(goal, 0) << "the run reached stage 2 with " << taps.size() << " taps";

    // The moments to read the HUD at.
    auto firstFrame = [&](auto pred) {
        for (int k = 1; k <= kFrames; ++k)
            if (dumps[k].contains("runner") && !dumps[k]["runner"].is_null() && pred(dumps[k])) return k;
        return -1;
    };
    const int start = firstFrame([](const json& d) { return d["scene"] == "PlayScene"; }) + 1;
    const int bar = firstFrame([](const json& d) { return d["incentiveBar"] == true; }) + 10;
    const int mark = firstFrame([](const json& d) { return d["tallies"]["distance"] >= 500; }) + 40;
    const int dash = firstFrame([](const json& d) { return d["runner"]["state"] == 7; }) + 1;
    const int rival =
        firstFrame([](const json& d) { return !d["rival"].is_null() && d["rival"]["inPlace"] == true; }) + 5;
    const int back = goal + 5;
    for (int k : {start, bar, mark, dash, rival}) ASSERT_GT(k, 1);
    const std::set<int> trees{start, bar, mark, dash, rival, back};
    const int frames = goal + kAfterReturn;

    RunResult first = play(record, taps, trees, frames);
    RunResult second = play(record, taps, trees, frames);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out) << "the same script replays to the same dumps";

    // Pair each tree with the run dump of its frame.
    std::vector<json> runs;
    std::vector<json> treeAt;
    for (const json& line : first.lines) {
        if (line.contains("tree")) {
            treeAt.push_back(line["tree"]);
            continue;
        }
        runs.push_back(line);
    }
    ASSERT_EQ(runs.size(), static_cast<size_t>(frames));
    ASSERT_EQ(treeAt.size(), trees.size());
    auto runAt = [&](int k) -> const json& { return runs[static_cast<size_t>(k - 1)]; };
    // The trees come in frame order.
    auto treeOf = [&](int k) -> const json& {
        return treeAt[static_cast<size_t>(std::distance(trees.begin(), trees.find(k)))];
    };
    auto hudAt = [&](int k) { return runnerprocess::findClass(treeOf(k), "StatusLayer"); };
    auto backAt = [&](int k) { return runnerprocess::findClass(treeOf(k), "CBGLayer"); };
    // The HUD's score label always shows the tallies' score.
    for (int k : trees) {
        const json* hud = hudAt(k);
        ASSERT_NE(hud, nullptr);
        const json* score = runnerprocess::findClass(*hud, "LabelAtlas");
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->at("charMap"), "image/number/01.png");
        EXPECT_EQ(score->at("text"), std::to_string(runAt(k)["tallies"]["score"].get<int>())) << "frame " << k;
        const json* life = runnerprocess::findClass(*hud, "LifeBar");
        ASSERT_NE(life, nullptr);
        EXPECT_EQ(life->at("targetLife"), runAt(k)["runner"]["life"]);
    }

    // Run start: the role panel of role 1001 at level 1 slides in; the bars at rest.
    {
        const json& hud = *hudAt(start);
        const std::vector<json> panel = childrenTagged(hud, 2002);
        ASSERT_EQ(panel.size(), 1u);
        std::vector<std::string> texts;
        textsUnder(panel[0], texts);
        EXPECT_EQ(texts, (std::vector<std::string>{"小白", "Lv:1", "金币+0%", "积分+0%"}));
        const json* energy = runnerprocess::findClass(hud, "EnergyBar");
        ASSERT_NE(energy, nullptr);
        EXPECT_EQ(energy->at("position"), json::array({90, 590}));
        const json* incentive = runnerprocess::findClass(hud, "IncentiveBar");
        ASSERT_NE(incentive, nullptr);
        EXPECT_EQ(incentive->at("visible"), false);
        EXPECT_EQ(runAt(start)["stage"], 1);
    }
    // The bonus-stage bar: shown, its ring between half and whole as the world says.
    {
        const json* incentive = runnerprocess::findClass(*hudAt(bar), "IncentiveBar");
        ASSERT_NE(incentive, nullptr);
        EXPECT_EQ(incentive->at("visible"), true);
        const json* ring = runnerprocess::findClass(*incentive, "ProgressTimer");
        ASSERT_NE(ring, nullptr);
        EXPECT_GT(ring->at("percentage").get<double>(), 50.0);
        EXPECT_LT(ring->at("percentage").get<double>(), 100.0);
        EXPECT_EQ(ring->at("percentage"), runAt(bar)["hud"]["incentiveRing"]);
    }
    // 500 m: the distance notice hangs from the top edge with its mark.
    {
        const std::vector<json> notice = childrenTagged(*hudAt(mark), 2004);
        ASSERT_EQ(notice.size(), 1u);
        std::vector<std::string> texts;
        textsUnder(notice[0], texts);
        EXPECT_EQ(texts, std::vector<std::string>{"500"});
    }
    // The switch's dash: the bar is hidden, the runner dashes.
    EXPECT_EQ(runnerprocess::findClass(*hudAt(dash), "IncentiveBar")->at("visible"), false);
    EXPECT_EQ(runAt(dash)["runner"]["state"], 7);
    // The bonus level: its rival in place 600 px ahead, the bonus backgrounds.
    {
        const json& d = runAt(rival);
        EXPECT_EQ(d["incentive"], true);
        EXPECT_EQ(d["rival"]["x"].get<double>(), d["runner"]["x"].get<double>() + 600.0);
        EXPECT_GT(d["rival"]["life"].get<int>(), 0);
        const json* bg = backAt(rival);
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->at("strata")[0]["picture"], "bg/far_bonus.png");
    }
    // Back at stage 2: 1.25 x the run speed, the speed-up notice, the cave's tiled centre stratum.
    {
        const json& d = runAt(back);
        EXPECT_EQ(d["stage"], 2);
        EXPECT_EQ(d["runner"]["speed"], 500.0);
        EXPECT_TRUE(d["rival"].is_null());
        EXPECT_EQ(childrenTagged(*hudAt(back), 2001).size(), 1u) << "the speed-up notice";
        const json* bg = backAt(back);
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->at("strata")[1]["picture"], "bg/center_cave.tmx");
        EXPECT_NE(runnerprocess::findClass(*bg, "TMXTiledMap"), nullptr);
    }
    // The cycle survives: no death before the end.
    EXPECT_NE(runAt(frames)["runner"]["state"], 5);
}

}  // namespace
}  // namespace e2e
