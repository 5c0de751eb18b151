/*
 * Checks how a command line becomes a HostOptions, and how channel names map to ids. Parsing has
 * three outcomes: Run with the fields filled in, Help, or Error with a message. Good lines go
 * through parseRun and are compared field by field, while bad ones sit in a table with the piece
 * of message each must give. The last test also covers the current channel, which a HostContext
 * replaces for as long as it lives.
 */
#include <gtest/gtest.h>

#include "Channel.h"
#include "HostContext.h"
#include "HostOptions.h"

namespace {

using Outcome = HostOptions::Outcome;

// Uses EXPECT rather than ASSERT because gtest allows ASSERT only in functions returning void.
// After a failed parse the caller still gets the partly filled options, and its own checks go on.
HostOptions parseRun(std::vector<std::string> args) {
    HostOptions o;
    std::string error;
    EXPECT_EQ(HostOptions::parse(args, o, error), Outcome::Run) << error;
    return o;
}

TEST(HostOptions, FullCommandLine) {
    HostOptions o = parseRun({"--headless", "--script", "play.txt", "--data-dir", "/tmp/d", "--resources", "/r",
                              "--channel", "egame", "--clock", "1500000000.5"});
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.demo);
    EXPECT_EQ(o.scriptPath, "play.txt");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourcesDir, "/r");
    EXPECT_EQ(o.channel, "egame");
    EXPECT_DOUBLE_EQ(o.clockEpoch, 1500000000.5);
}

TEST(HostOptions, EqualsFormAndLastRepeatWins) {
    // Mixes the two ways of giving a value: --channel=xiaomi comes first and the later "--channel
    // none" replaces it.
    HostOptions o = parseRun(
        {"--headless", "--script=-", "--channel=xiaomi", "--channel", "none", "--data-dir=/a", "--clock=0", "--demo"});
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.videoMethod);
    // The video method is on unless this flag turns it off, so the line above needs no option for
    // it.
    EXPECT_FALSE(parseRun({"--headless", "--no-video-method"}).videoMethod);
    EXPECT_EQ(o.scriptPath, "-");
    EXPECT_EQ(o.channel, "none");
    EXPECT_EQ(o.dataDir, "/a");
    EXPECT_DOUBLE_EQ(o.clockEpoch, 0);
}

TEST(HostOptions, ClockTakesTheLatestTimeTheProfileHolds) {
    HostOptions o;
    std::string error;
    // 2147483647 is 2^31 - 1, the top of the accepted range; the table below refuses the next
    // number up. A double holds both exactly, so the limit is not blurred by rounding.
    ASSERT_EQ(HostOptions::parse({"--headless", "--clock", "2147483647"}, o, error), HostOptions::Outcome::Run)
        << error;
    EXPECT_DOUBLE_EQ(o.clockEpoch, 2147483647.0);
}

TEST(HostOptions, Defaults) {
    HostOptions o = parseRun({"--headless"});
    EXPECT_EQ(o.scriptPath, "");
    EXPECT_EQ(o.channel, "none");
    EXPECT_DOUBLE_EQ(o.clockEpoch, HostOptions::kDefaultEpoch);
    EXPECT_EQ(o.resourcesDir, HostOptions::defaultResourcesDir());
    // The expected folder is worked out from the same environment, so the test passes on any
    // machine. getenv gives null for an unset variable, which defaultDataDir has to accept.
    EXPECT_EQ(o.dataDir, HostOptions::defaultDataDir(getenv("XDG_DATA_HOME"), getenv("HOME")));
    EXPECT_FALSE(o.dataDir.empty());
}

TEST(HostOptions, DefaultDataDirFollowsXdgThenHome) {
    EXPECT_EQ(HostOptions::defaultDataDir("/x/data", "/home/u"), "/x/data/runner");
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and ignored.
    EXPECT_EQ(HostOptions::defaultDataDir("rel", "/home/u"), "/home/u/.local/share/runner");
    // An empty variable counts as unset, just like the null on the next line.
    EXPECT_EQ(HostOptions::defaultDataDir("", "/home/u"), "/home/u/.local/share/runner");
    EXPECT_EQ(HostOptions::defaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/runner");
    // With neither variable the result is a relative path, so the data lands under the current
    // directory.
    EXPECT_EQ(HostOptions::defaultDataDir(nullptr, nullptr), "runner-data");
}

TEST(HostOptions, HelpWinsEvenWithoutHeadless) {
    HostOptions o;
    std::string error;
    EXPECT_EQ(HostOptions::parse({"--help"}, o, error), Outcome::Help);
    // The unknown option stands after --help and does not turn the outcome into an error.
    EXPECT_EQ(HostOptions::parse({"--headless", "--help", "--bogus"}, o, error), Outcome::Help);
    EXPECT_EQ(HostOptions::parse({"-h"}, o, error), Outcome::Help);
    EXPECT_EQ(HostOptions::parse({"--headless", "-h"}, o, error), Outcome::Help);
    EXPECT_NE(HostOptions::usage().find("--headless"), std::string::npos);
    EXPECT_NE(HostOptions::usage().find("-h, --help"), std::string::npos);
}

// One refused command line; mention need only be a part of the message, as the test searches for
// it.
struct BadArgs {
    std::vector<std::string> args;
    const char* mention;
};

class HostOptionsBad : public ::testing::TestWithParam<BadArgs> {};

TEST_P(HostOptionsBad, IsRefusedWithAClearMessage) {
    HostOptions o;
    std::string error;
    EXPECT_EQ(HostOptions::parse(GetParam().args, o, error), Outcome::Error);
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << "message: " << error;
}

// A missing value and an empty one differ: "--script" at the end needs a value, "--script=" needs
// a file name. Channel names are matched by case, so XIAOMI is unknown. The clock takes plain
// decimals only: 1e9 is refused although it is a valid number in range, and 12abc is not cut down
// to 12.
INSTANTIATE_TEST_SUITE_P(Table, HostOptionsBad,
                         ::testing::Values(BadArgs{{"--headless", "--bogus"}, "unknown option '--bogus'"},
                                           BadArgs{{"--headless", "-x"}, "unexpected argument '-x'"},
                                           BadArgs{{"--headless", "play.txt"}, "unexpected argument 'play.txt'"},
                                           BadArgs{{"--headless", "--script"}, "--script needs a value"},
                                           BadArgs{{"--headless", "--script="}, "--script needs a file name"},
                                           BadArgs{{"--headless", "--data-dir="}, "--data-dir needs a folder"},
                                           BadArgs{{"--headless", "--resources"}, "--resources needs a value"},
                                           BadArgs{{"--headless", "--channel", "baidu"}, "unknown channel 'baidu'"},
                                           BadArgs{{"--headless", "--channel", "XIAOMI"}, "unknown channel 'XIAOMI'"},
                                           BadArgs{{"--headless", "--clock", "soon"}, "bad --clock 'soon'"},
                                           BadArgs{{"--headless", "--clock", "-5"}, "bad --clock '-5'"},
                                           BadArgs{{"--headless", "--clock", "1e9"}, "bad --clock '1e9'"},
                                           BadArgs{{"--headless", "--clock", "12abc"}, "bad --clock '12abc'"},
                                           BadArgs{{"--headless", "--clock", "100000000001"}, "bad --clock"},
                                           // Past what the profile's int time fields hold.
                                           BadArgs{{"--headless", "--clock", "2147483648"},
                                                   "from 0 to 2147483647, the latest time the profile holds"},
                                           BadArgs{{"--headless=yes"}, "--headless takes no value"},
                                           BadArgs{{"--headless", "--demo=1"}, "--demo takes no value"}));

TEST(Channel, NamesAndIds) {
    EXPECT_EQ(Channel::idForName("none"), Channel::kNone);
    EXPECT_EQ(Channel::idForName("xiaomi"), Channel::kXiaomi);
    EXPECT_EQ(Channel::idForName("egame"), Channel::kEgame);
    // Unknown input is treated differently in the two directions: a name gives -1, which a caller
    // can detect, but an id such as 7 gives "none".
    EXPECT_EQ(Channel::idForName("other"), -1);
    EXPECT_EQ(Channel::nameForId(0), "none");
    EXPECT_EQ(Channel::nameForId(1), "xiaomi");
    EXPECT_EQ(Channel::nameForId(2), "egame");
    EXPECT_EQ(Channel::nameForId(7), "none");
    Channel::set(Channel::kEgame);
    EXPECT_EQ(Channel::name(), "egame");
    {
        // The inner braces matter: the context's destructor at their end brings back the egame
        // channel set before, as the last check shows.
        const HostContext fresh;
        EXPECT_EQ(Channel::get(), Channel::kNone) << "each host context starts without a channel";
    }
    EXPECT_EQ(Channel::get(), Channel::kEgame);
}

}  // namespace
