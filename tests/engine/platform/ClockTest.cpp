// The wall clock (virtual and system), local time under TZ, the random source and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/context/EngineContext.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

using engine::Clock;
using engine::Random;

namespace {

// Sets TZ for one test and restores it.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        // Null means that TZ is not set. The pointer leads into the environment, which setenv may
        // change, so the text is copied into old_ before the new value is written.
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv("TZ", tz, 1);
    }
    // Runs at the end of the enclosing block, also when a test stops early. tzset makes the C
    // library read the variable again, so later conversions use the restored zone.
    ~TimeZone() {
        if (had_) ::setenv("TZ", old_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Keeps an unset TZ apart from one set to empty text: the first is unset again, the second is
    // put back.
    bool had_ = false;
    std::string old_;
};

class PlatformClockTest : public ::testing::Test {
protected:
    // Virtual time would otherwise stay in force for whatever test runs next.
    void TearDown() override { Clock::useSystem(); }
};

TEST_F(PlatformClockTest, VirtualClockMovesOnlyWhenTold) {
    Clock::useVirtual(1400000000.25);
    EXPECT_TRUE(Clock::isVirtual());
    EXPECT_DOUBLE_EQ(Clock::now(), 1400000000.25);
    // The second read shows that reading does not move the clock.
    EXPECT_DOUBLE_EQ(Clock::now(), 1400000000.25);
    // 1/60 has no exact binary form, so sixty steps need not add up to exactly 1; hence the
    // tolerance below.
    for (int i = 0; i < 60; ++i) Clock::advance(1.0 / 60);
    EXPECT_NEAR(Clock::now(), 1400000001.25, 1e-6);
    // Starting a quarter second past the whole keeps rounding error away from a second boundary.
    // From a whole second, a sum slightly too small would give one second less.
    EXPECT_EQ(Clock::nowSeconds(), 1400000001);
    Clock::set(5.75);
    // The fraction is dropped, not rounded: 5.75 gives 5.
    EXPECT_EQ(Clock::nowSeconds(), 5);
    Clock::useSystem();
    EXPECT_FALSE(Clock::isVirtual());
    // The system clock is far past 2020 and the virtual moves do not touch it.
    EXPECT_GT(Clock::now(), 1577836800.0);
    // Going back 1e9 seconds, over 31 years, would take the time below the 2020 bound if advance
    // acted on the system clock.
    Clock::advance(-1e9);
    EXPECT_GT(Clock::now(), 1577836800.0);
}

TEST_F(PlatformClockTest, LocalTimeFollowsTZ) {
    const time_t t = 1400000000;  // 2014-05-13 16:53:20 UTC
    {
        TimeZone tz("UTC");
        const std::tm u = Clock::localTime(t);
        // std::tm counts years from 1900 and months from 0, so 114 and 4 are May 2014.
        EXPECT_EQ(u.tm_year, 114);
        EXPECT_EQ(u.tm_mon, 4);
        EXPECT_EQ(u.tm_mday, 13);
        EXPECT_EQ(u.tm_hour, 16);
        EXPECT_EQ(u.tm_min, 53);
    }
    {
        TimeZone tz("CST-8");  // China, no daylight saving
        // TZ offsets are written as hours west of UTC, so -8 means eight hours ahead: 16:53 on the
        // 13th becomes 00:53 on the 14th.
        const std::tm c = Clock::localTime(t);
        EXPECT_EQ(c.tm_mday, 14);
        EXPECT_EQ(c.tm_hour, 0);
        EXPECT_EQ(c.tm_min, 53);
        // Local midnight of that day and back.
        std::tm midnight = c;
        // The local time is 00:53:20, so clearing these fields takes off 53 * 60 + 20 = 3200
        // seconds. The remaining fields, with the daylight-saving flag, stay as localTime filled
        // them in.
        midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
        EXPECT_EQ(Clock::fromLocalTime(midnight), 1400000000 - (53 * 60 + 20));
    }
}

TEST(PlatformRandom, SameSeedSameDraws) {
    Random::seed(42);
    std::vector<uint64_t> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::next());
    Random::seed(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::next(), a[i]);
    Random::seed(43);
    // Guards against a seed call that ignores its argument and resets to one fixed state, which
    // would pass the replay check above.
    EXPECT_NE(Random::next(), a[0]);
}

TEST(PlatformRandom, RangesHoldAndAreCovered) {
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::uniformInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    // Both bounds are included: 3 - (-2) + 1 = 6 values. The fixed seed makes the outcome the same
    // on each run.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Random::uniformInt(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const int v = Random::uniformInt(9, 4);  // reversed bounds
        ASSERT_GE(v, 4);
        ASSERT_LE(v, 9);
    }
    // The whole int range does not overflow the span and reaches both signs.
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        // This range has 2^32 values, one more than an unsigned 32-bit span can hold.
        const int v = Random::uniformInt(INT32_MIN, INT32_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    // Each starts at the opposite end of the range, so the first draw replaces both.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 5000; ++i) {
        const float f = Random::uniform01();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // About 50 of 5000 even draws fall below 0.01, and as many above 0.99.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

TEST(PlatformRandom, ShuffleIsAPermutationFixedBySeed) {
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    Random::seed(99);
    std::vector<int> a = v;
    Random::shuffle(a.begin(), a.end());
    Random::seed(99);
    std::vector<int> b = v;
    Random::shuffle(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // The unchanged order is one of 20! possible results; with a fixed seed this check does not
    // vary between runs.
    EXPECT_NE(a, v);
    std::sort(a.begin(), a.end());
    // Sorting back to the start shows that no element was lost or duplicated.
    EXPECT_EQ(a, v);
    std::vector<int> empty;
    Random::shuffle(empty.begin(), empty.end());
    EXPECT_TRUE(empty.empty());
}

TEST(PlatformClock, EachContextHasItsOwnClockAndRandomSource) {
    Clock::useVirtual(1000.0);
    Random::seed(42);
    (void)Random::next();  // the first draw after seed 42
    {
        // Constructing a context makes it the one that the static Clock and Random calls act on;
        // leaving the block brings the earlier one back.
        const engine::EngineContext fresh;
        EXPECT_FALSE(Clock::isVirtual()) << "a fresh context reads the system clock";
        // 5489 is the standard default seed of this engine, so a fresh context draws as if never
        // seeded.
        std::mt19937_64 unseeded{5489u};
        EXPECT_EQ(Random::next(), unseeded());
        // These changes must end with the inner context. The checks after the block would
        // otherwise see 5.0 and a restarted sequence.
        Clock::useVirtual(5.0);
        Random::seed(42);
    }
    EXPECT_TRUE(Clock::isVirtual());
    EXPECT_EQ(Clock::now(), 1000.0);
    std::mt19937_64 seeded{42u};
    seeded();
    EXPECT_EQ(Random::next(), seeded()) << "the second draw after seed 42, not the fresh context's";
}

TEST(PlatformLog, SinkGetsTagAndFormattedText) {
    std::vector<std::pair<std::string, std::string>> got;
    // The sink holds a reference to a local, so it must be removed before the test returns. The
    // ASSERT below comes after the removal for this reason.
    engine::setLogSink([&](const std::string& tag, const std::string& text) { got.emplace_back(tag, text); });
    engine::log("load map %s in getMapFromName function", "m1");
    engine::platformLog("MyJNI", "missing method %s (%d)", "wantExitGame", 3);
    engine::log("%s", std::string(5000, 'x').c_str());  // longer than any fixed buffer
    engine::setLogSink(nullptr);
    engine::log("to stderr, not the sink");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (std::pair<std::string, std::string>("engine", "load map m1 in getMapFromName function")));
    EXPECT_EQ(got[1], (std::pair<std::string, std::string>("MyJNI", "missing method wantExitGame (3)")));
    EXPECT_EQ(got[2].second.size(), 5000u);
}

TEST(PlatformLog, TheSinkIsTheContextsOwn) {
    std::vector<std::string> got;
    engine::setLogSink([&](const std::string&, const std::string& text) { got.push_back(text); });
    {
        const engine::EngineContext fresh;
        // The outer sink is not inherited, so this line must be absent from the list.
        engine::log("a fresh context writes to stderr");
        engine::setLogSink([&](const std::string&, const std::string& text) { got.push_back("fresh: " + text); });
        engine::log("caught");
    }
    // Reaches the first sink without setting it again, because it stayed with its context.
    engine::log("back");
    engine::setLogSink(nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"fresh: caught", "back"}));
}

TEST(PlatformLog, SinkMayLogInTurn) {
    int calls = 0;
    engine::setLogSink([&](const std::string&, const std::string&) {
        // Logs on the first call only; without the counter the sink would call itself without end.
        // The outer line and this one make two calls. A plain lock held while the sink runs would
        // deadlock here.
        if (++calls == 1) engine::platformLog("inner", "again");
    });
    engine::log("outer");
    engine::setLogSink(nullptr);
    EXPECT_EQ(calls, 2);
}

}  // namespace
