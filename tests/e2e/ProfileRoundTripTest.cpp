// The save record across starts: a later start reads the first start's
// record back unchanged, and a record the game cannot use is kept aside,
// reported, and never silently lost.
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

class ProfileAcrossStarts : public RunnerE2eTest {};

TEST_F(ProfileAcrossStarts, LaterStartsReadTheFirstStartsRecordBackUnchanged) {
    RunResult first = run("seconds 6\ndump profile\ndump store defaultuser\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 2u) << first.out;
    const json& made = first.lines[0]["profile"];
    ASSERT_TRUE(made.is_object()) << first.out;
    ASSERT_TRUE(first.lines[1]["value"].is_string());

    // Later clocks: a profile built anew instead of read would carry another
    // day stamp and stamina start, so equality shows the record was read.
    for (long long later : {kDefaultClock + 90061, kDefaultClock + 8 * 86400 + 5}) {
        SCOPED_TRACE("clock " + std::to_string(later));
        RunResult again = run("seconds 6\ndump profile\ndump store defaultuser\n", {"--clock", std::to_string(later)});
        ASSERT_EQ(again.status, 0) << again.err;
        ASSERT_EQ(again.lines.size(), 2u) << again.out;
        EXPECT_EQ(again.lines[0]["profile"], made) << again.lines[0].dump();
        // The previous start's final save wrote the same record again.
        EXPECT_EQ(again.lines[1]["value"], first.lines[1]["value"]);
        EXPECT_EQ(again.err.find("profile:"), std::string::npos) << again.err << " (nothing is set aside)";
    }
}

// A consistent version-28 record but for a league of 29 rows, with values a
// new player would not have (4321 coins, the name "me", guide step 5).
std::string recordWithShortLeague() {
    std::string rows;
    for (int i = 0; i < 29; ++i) {
        const int id = i == 28 ? 1000 : 1001 + i;
        if (!rows.empty()) rows += "+";
        rows += std::to_string(id) + "*1001*" + std::to_string(i == 28 ? 0 : 9000 - i * 100) + "*1*1001*" +
                std::to_string(i + 1) + "*n" + std::to_string(i) + "*0";
    }
    return "28#100+4321+0+0+1001+0+0+0+0+0+0+1433116800#0+10+10+0+me+5+29+0+0+0+0+17#"
           "0+0+0+0+0+-1+0+1433088000+0+0+0+0+0#1001*1*1001##1001001*0##1001*1##" +
           rows + "##";
}

struct BadRecord {
    const char* name;
    std::string raw;       // the stored value
    bool keepsTheProfile;  // read and repaired (true) or replaced by a new player (false)
    const char* logText;   // what the one log line says
};

TEST_F(ProfileAcrossStarts, AnUnusableOrInconsistentRecordIsKeptAsideAndReported) {
    const std::vector<BadRecord> cases = {
        {"not_base64", "%%% this is no record %%%", false, "is not Base64"},
        {"version_27", engine::Base64::encode("27#100+10000#0+10+10#####"), false, "is not a version-28 record"},
        {"no_version", engine::Base64::encode("#100+10000"), false, "is not a version-28 record"},
        {"short_league", engine::Base64::encode(recordWithShortLeague()), true, "repaired"},
    };
    for (const BadRecord& c : cases) {
        SCOPED_TRACE(c.name);
        storeBeforeStart(c.name, "defaultuser", c.raw);
        RunResult r = run("seconds 6\ndump profile\n", {}, c.name);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << r.out;
        EXPECT_NE(r.err.find("profile: record \"defaultuser\" " + std::string(c.logText)), std::string::npos) << r.err;
        // The line names the key of the copy.
        const size_t at = r.err.find("\"defaultuser.bad.");
        ASSERT_NE(at, std::string::npos) << r.err;
        const std::string copyKey = r.err.substr(at + 1, r.err.find('"', at + 1) - at - 1);

        const json& p = r.lines[0]["profile"];
        ASSERT_TRUE(p.is_object()) << r.out;
        ASSERT_EQ(p["rankInfos"].size(), 30u);
        EXPECT_EQ(p["rankInfos"][p["rankNum"].get<int>() - 1]["id"], p["group"].get<int>() * 100);
        if (c.keepsTheProfile) {
            EXPECT_EQ(p["coin"], 4321);
            EXPECT_EQ(p["nickName"], "me");
            EXPECT_EQ(p["guideStep"], 5);
        } else {
            EXPECT_EQ(p["coin"], 10000) << "a new player";
            EXPECT_EQ(p["guideStep"], 0);
        }

        // The next start finds a good record, sets nothing more aside, and the copy holds the stored value.
        RunResult next =
            run("seconds 6\ndump store defaultuser\ndump profile\ndump store " + copyKey + "\n", {}, c.name);
        ASSERT_EQ(next.status, 0) << next.err;
        ASSERT_EQ(next.lines.size(), 3u) << next.out;
        EXPECT_EQ(split(decodedRecord(next.lines[0]), '#').size(), 13u);
        EXPECT_EQ(next.lines[1]["profile"], p);
        EXPECT_EQ(next.lines[2]["value"], c.raw) << "the stored value is kept under " << copyKey;
        EXPECT_EQ(next.err.find("profile:"), std::string::npos) << next.err;
    }
}

}  // namespace
}  // namespace e2e
