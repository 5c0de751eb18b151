// The boot path on each channel: the logos show with no profile read yet,
// then the loading scene's bar climbs without stepping back until it reaches
// 100, and the new player's record is in the store.
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

struct Channel {
    const char* name;
    int lastLogoFrame;  // each logo after the first starts one frame after the switch
};

class BootPath : public RunnerE2eTest {};

TEST_F(BootPath, LogosThenALoadingBarThatClimbsToOneHundred) {
    constexpr int kSamples = 60;  // every 6 frames: 6 s of loading
    for (const Channel& c : {Channel{"none", kLogoFrames}, Channel{"egame", 2 * kLogoFrames + 1}}) {
        SCOPED_TRACE(c.name);
        std::string script = "frames " + std::to_string(c.lastLogoFrame) +
                             "\ndump scene\ndump profile\ndump store defaultuser\nframes 1\ndump scene\n";
        for (int i = 0; i < kSamples; ++i) script += "dump tree\nframes 6\n";
        script += "dump store defaultuser\n";
        RunResult r = run(script, {"--channel", c.name}, c.name);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 5u + kSamples) << r.out;

        EXPECT_EQ(r.lines[0]["scene"], "LogoScene") << "the last logo frame";
        EXPECT_TRUE(r.lines[1]["profile"].is_null()) << "no profile while the logos show";
        EXPECT_TRUE(r.lines[2]["value"].is_null()) << "and nothing stored";
        EXPECT_EQ(r.lines[3]["scene"], "InitScene");

        // Samples while the loading scene shows (a later scene has no bar).
        std::vector<double> percents;
        for (int i = 0; i < kSamples; ++i) {
            const double p = barPercent(r.lines[4 + i]);
            if (p < 0) break;
            percents.push_back(p);
        }
        ASSERT_GE(percents.size(), 2u) << r.lines[4].dump();
        EXPECT_GT(percents.front(), 0.0);
        EXPECT_LT(percents.front(), 100.0) << "loading takes more than one frame";
        for (size_t i = 1; i < percents.size(); ++i) EXPECT_GE(percents[i], percents[i - 1]) << "sample " << i;
        EXPECT_EQ(percents.back(), 100.0) << "reached before the loading scene left";

        const std::string text = decodedRecord(r.lines[4 + kSamples]);
        EXPECT_EQ(text.substr(0, 3), "28#") << text;
    }
}

}  // namespace
}  // namespace e2e
