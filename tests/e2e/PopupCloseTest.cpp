// Every popup the start screen opens closes to a tap at the centre of its
// close control, found as a player's script finds it: in `dump tree`, the
// top popup's touchable button showing a close picture ("guanbi"). A pay-pack
// offer of two packs takes one tap per pack; the shop's offer closes before
// the shop under it.
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

struct Opener {
    const char* name;
    std::string script;               // from the start, up to the popup standing open
    long long clock;                  // the runner's wall clock
    std::vector<std::string> closes;  // the popups closed in turn, top first
};

void PrintTo(const Opener& o, std::ostream* os) { *os << o.name; }

// The next day's start: the sign-in claimed, its tip, the daily results and
// their award claimed, which opens the pay-pack offer on the main screen.
const std::string kDailyAward =
    "seconds 6\ntap 640 90\nseconds 2\ntap 640 360\nseconds 3\ntap 640 50\nseconds 2\ntap 535 115\nseconds 2\n";

std::string tapThenWait(const char* at) { return std::string("seconds 6\ntap ") + at + "\nseconds 1\n"; }

const std::vector<Opener>& openers() {
    static const std::vector<Opener> all = {
        {"vip", tapThenWait("702 192"), kDefaultClock, {"CUiVip"}},
        {"mailbox", tapThenWait("827 192"), kDefaultClock, {"CEmailWidget"}},
        {"group", tapThenWait("1071 192"), kDefaultClock, {"CGroupWidget"}},
        {"settings", tapThenWait("1219 594"), kDefaultClock, {"CSetWidget"}},
        {"tasks", tapThenWait("30 300"), kDefaultClock, {"CTaskWidget"}},
        {"stamina", tapThenWait("670 686"), kDefaultClock, {"CBuyFan"}},
        {"gift_code", tapThenWait("280 655"), kDefaultClock, {"CCodeWidget"}},
        {"gift_packs", tapThenWait("70 655"), kDefaultClock, {"CShowPayWidget"}},
        {"limited_offer", tapThenWait("200 655"), kDefaultClock, {"CShowPayWidget"}},
        {"shop_and_offer", tapThenWait("1225 686"), kDefaultClock, {"CShowPayWidget", "CShowPayWidget", "CShopWidget"}},
        {"daily_award_offer", kDailyAward, kDefaultClock + 86400, {"CShowPayWidget", "CShowPayWidget"}},
    };
    return all;
}

// The close control of `node`'s subtree: a touchable button with a close picture.
const json* findClose(const json& node) {
    if (node.value("touchable", false) && node.value("normal", "").find("guanbi") != std::string::npos) return &node;
    if (node.contains("children"))
        for (const json& child : node["children"])
            if (const json* found = findClose(child)) return found;
    return nullptr;
}

// The scene's popups, bottom first (the start screen and toasts left out).
std::vector<const json*> popups(const json& treeLine) {
    std::vector<const json*> out;
    for (const json& child : treeLine["tree"]["children"]) {
        const std::string cls = child.value("class", "");
        if (cls != "CStartWidget" && cls != "CTxtTipWidget") out.push_back(&child);
    }
    return out;
}

class PopupClose : public RunnerE2eTest, public ::testing::WithParamInterface<Opener> {};

TEST_P(PopupClose, ATapAtTheCloseControlsCentreClosesThePopup) {
    const Opener& o = GetParam();
    const std::vector<std::string> clock = {"--clock", std::to_string(o.clock)};
    std::string script = o.script;
    for (const std::string& expected : o.closes) {
        // Each step plays the script anew from the same stored start.
        storeBeforeStart("data", "defaultuser", engine::Base64::encode(returningPlayerRecord(1000, 100000)));
        RunResult r = run(script + "dump tree\n", clock);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(r.lines.empty()) << r.out;
        const std::vector<const json*> open = popups(r.lines.back());
        ASSERT_FALSE(open.empty()) << "no popup stands open before closing " << expected;
        const json& top = *open.back();
        ASSERT_EQ(top.value("class", ""), expected);
        const json* close = findClose(top);
        ASSERT_NE(close, nullptr) << expected << " has no close control: " << top.dump();
        const json& box = (*close)["screenBox"];
        const double x = box[0].get<double>() + box[2].get<double>() / 2;
        const double y = box[1].get<double>() + box[3].get<double>() / 2;
        script += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nseconds 1\n";
    }
    storeBeforeStart("data", "defaultuser", engine::Base64::encode(returningPlayerRecord(1000, 100000)));
    RunResult r = run(script + "dump tree\n", clock);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty()) << r.out;
    EXPECT_TRUE(popups(r.lines.back()).empty()) << r.lines.back()["tree"]["children"].size() << " children left";
}

INSTANTIATE_TEST_SUITE_P(StartScreen, PopupClose, ::testing::ValuesIn(openers()),
                         [](const ::testing::TestParamInfo<Opener>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace e2e
