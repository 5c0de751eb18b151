/*
 * Checks the text, number, angle, random, time, sound and screen picture helpers of Util against
 * fixed expected values. Splitting and whole-number reading run from tables of cases, so a new
 * case is one more row. The time tests set a zone first, then work out a midnight in it and move
 * the virtual clock around that moment. The sound tests call Util and read back from the shared
 * Audio object what was started. Zone, clock, volumes and running loops outlive a single test, so
 * the two fixtures put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "data/Util.h"
#include "engine/media/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"

using engine::Audio;
using engine::Clock;

namespace {

// One row of the split table: the input, the separator and the pieces expected in order.
struct SplitCase {
    std::string text;
    std::string delimiter;
    std::vector<std::string> pieces;
};

class UtilSplitTest : public ::testing::TestWithParam<SplitCase> {};

// The separator counts as a whole string, not as a set of characters: "a\r\r\nb" cut at "\r\n"
// gives "a\r" and "b". Empty text gives no pieces, yet a lone "#" gives two empty ones, and an
// empty separator returns the text uncut. The brackets in the message make an empty input visible.
TEST_P(UtilSplitTest, KeepsEmptyPieces) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(Util::spilt(c.text, c.delimiter), c.pieces) << "[" << c.text << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilSplitTest,
                         ::testing::Values(SplitCase{"", "#", {}}, SplitCase{"#", "#", {"", ""}},
                                           SplitCase{"28#", "#", {"28", ""}}, SplitCase{"a#b", "#", {"a", "b"}},
                                           SplitCase{"a##b", "#", {"a", "", "b"}}, SplitCase{"#a", "#", {"", "a"}},
                                           SplitCase{"abc", ",", {"abc"}},
                                           SplitCase{"a\r\nb\r\n", "\r\n", {"a", "b", ""}},
                                           SplitCase{"a\nb\r\nc", "\r\n", {"a\nb", "c"}},
                                           SplitCase{"a\r\r\nb", "\r\n", {"a\r", "b"}}, SplitCase{"x", "", {"x"}}));

// The value is compared with both readers, so it has to fit an int.
struct NumberCase {
    const char* text;
    long value;
};

class UtilNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Leading blanks and a sign are accepted and reading stops at the first character that is no
// decimal digit, so "12.7" gives 12 and "0x1F" gives 0. Text without a leading number gives 0
// instead of an error.
TEST_P(UtilNumberTest, ReadsTheLeadingNumber) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(Util::stoi(c.text), static_cast<int>(c.value)) << c.text;
    EXPECT_EQ(Util::stol(c.text), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilNumberTest,
                         ::testing::Values(NumberCase{"123abc", 123}, NumberCase{"abc", 0}, NumberCase{"-5", -5},
                                           NumberCase{" 42", 42}, NumberCase{"", 0}, NumberCase{"+7", 7},
                                           NumberCase{"12.7", 12}, NumberCase{"-", 0}, NumberCase{"0x1F", 0},
                                           NumberCase{"\t9", 9}));

// 3000000000 is above the int limit of 2147483647, so this holds only where long has 64 bits.
TEST(Util, StolReadsBeyondInt) { EXPECT_EQ(Util::stol("3000000000"), 3000000000L); }

TEST(Util, StofReadsTheLeadingDecimal) {
    EXPECT_FLOAT_EQ(Util::stof("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(Util::stof("1.25abc"), 1.25f);
    EXPECT_FLOAT_EQ(Util::stof("-0.25"), -0.25f);
    EXPECT_FLOAT_EQ(Util::stof(" 3"), 3.0f);
    EXPECT_FLOAT_EQ(Util::stof("abc"), 0.0f);
    EXPECT_FLOAT_EQ(Util::stof(""), 0.0f);
}

// ator turns degrees into radians, so 180 becomes pi.
TEST(Util, ItosAndAngles) {
    EXPECT_EQ(Util::itos(-12), "-12");
    EXPECT_EQ(Util::itos(0), "0");
    EXPECT_NEAR(Util::ator(180.0f), 3.14159265f, 1e-5f);
    EXPECT_FLOAT_EQ(Util::ator(0.0f), 0.0f);
}

// Results lie on a grid of 1/10000: scaled by 10000, each must be close to a whole number, which
// makes 0.9999 the largest one allowed. The tolerance of 0.01 absorbs float rounding, as floats
// near 10000 are about 0.001 apart.
TEST(Util, RandfStaysBelowOneInTenThousandths) {
    srand48(12345);
    float largest = 0.f;
    for (int i = 0; i < 20000; ++i) {
        const float f = Util::randf();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const float scaled = f * 10000.0f;
        ASSERT_NEAR(scaled, std::round(scaled), 1e-2f);
        largest = std::max(largest, f);
    }
    EXPECT_LE(largest, 0.9999f);
}

// Local midnight under a fixed zone, with the virtual clock.
class UtilTimeTest : public ::testing::Test {
protected:
    // The old zone is copied because a later setenv may invalidate the pointer from getenv. The
    // flag tells an unset TZ from an empty one.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) oldTz_ = tz;
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        Clock::useSystem();
    }
    // Changing the variable is not enough: tzset makes the C library take up the new zone.
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // mktime counts years from 1900 and months from 0, so May 2024 goes in as 124 and 4. With
    // tm_isdst at -1 it finds out itself whether daylight saving applies.
    static time_t localMidnight(int year, int month, int day) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    }

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(UtilTimeTest, TodayIsTheLocalMidnight) {
    // POSIX zone strings count westward, so "CST-8" lies eight hours ahead of UTC.
    useZone("CST-8");
    const time_t midnight = localMidnight(2024, 5, 20);
    Clock::useVirtual(static_cast<double>(midnight) + 86399.0);  // 23:59:59
    EXPECT_EQ(Util::getCurTime(true), static_cast<int>(midnight));
    EXPECT_EQ(Util::getCurTime(false), static_cast<int>(midnight + 86399));
    Clock::set(static_cast<double>(midnight));  // 00:00:00 of the same day
    EXPECT_EQ(Util::getCurTime(true), static_cast<int>(midnight));
    Clock::set(static_cast<double>(midnight) + 86400.0);  // the next day
    EXPECT_EQ(Util::getCurTime(true), static_cast<int>(midnight + 86400));
    // In UTC+8 local midnight is 16:00 UTC of the day before.
    EXPECT_EQ(Util::getCurTime(true) % 86400, 16 * 3600);
}

TEST_F(UtilTimeTest, MidnightOnADaylightSavingDay) {
    useZone("EST5EDT,M3.2.0,M11.1.0");
    // 10 March 2024: clocks go from 02:00 to 03:00, so the day lasts 23 hours.
    const time_t midnight = localMidnight(2024, 3, 10);
    // This is 82799 seconds after midnight, although the wall clock reads 23:59:59. Taking the
    // clock reading of 86399 seconds off the time would land at 23:00 on 9 March, one hour too
    // early.
    Clock::useVirtual(static_cast<double>(midnight) + 23 * 3600 - 1);  // 23:59:59 local
    const time_t today = Util::getCurTime(true);
    EXPECT_EQ(today, midnight);
    std::tm local{};
    localtime_r(&today, &local);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_mday, 10);
}

class UtilSoundTest : public ::testing::Test {
protected:
    // A loop still remembered from an earlier test would hold back a new start of the same name,
    // so all sound is stopped before each test.
    void SetUp() override {
        Util::stopAllSound();
        Audio::getInstance()->reset();
    }
    void TearDown() override {
        Util::stopAllSound();
        Util::setSoundVolume(1.0f);
        Util::setMusicVolume(1.0f);
        Audio::getInstance()->reset();
    }
};

// Callers pass names without an extension; effects get .wav and music gets .mp3. The starts come
// back in call order.
TEST_F(UtilSoundTest, EffectsAndMusicTakeTheirExtensions) {
    Util::playSound("sound/key");
    Util::playMusic("music/run", true);
    const auto started = Audio::getInstance()->drainStarted();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].kind, Audio::Started::Kind::Effect);
    EXPECT_EQ(started[0].file, "sound/key.wav");
    EXPECT_FALSE(started[0].loop);
    EXPECT_FLOAT_EQ(started[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(started[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(started[0].gain, 1.0f);
    EXPECT_EQ(started[1].kind, Audio::Started::Kind::Music);
    EXPECT_EQ(started[1].file, "music/run.mp3");
    EXPECT_TRUE(started[1].loop);
}

// Four calls give three starts, as only the second looping "sound/wind" is dropped. Index 2 is
// therefore the plain play.
TEST_F(UtilSoundTest, ALoopingEffectStartsOncePerName) {
    Util::playSound("sound/wind", true);
    Util::playSound("sound/wind", true);
    Util::playSound("sound/rain", true);
    Util::playSound("sound/wind", false);  // a plain play is not held back
    auto started = Audio::getInstance()->drainStarted();
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].file, "sound/wind.wav");
    EXPECT_TRUE(started[0].loop);
    EXPECT_TRUE(Audio::getInstance()->isEffectPlaying(started[0].id));
    EXPECT_EQ(started[1].file, "sound/rain.wav");
    EXPECT_FALSE(started[2].loop);

    // Stopping all forgets the loops, so the same name may start again.
    Util::stopAllSound();
    // The id comes from the first drain, so this check has to stand before `started` is
    // overwritten below.
    EXPECT_FALSE(Audio::getInstance()->isEffectPlaying(started[0].id));
    Util::playSound("sound/wind", true);
    // Draining also empties the list: only the start made since the last drain is returned.
    started = Audio::getInstance()->drainStarted();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, "sound/wind.wav");
}

// Two different values show that the effect and music volumes are not mixed up on their way to
// Audio.
TEST_F(UtilSoundTest, VolumesAreKeptAndApplied) {
    Util::setSoundVolume(0.0f);
    Util::setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(Util::SoundVolume, 0.0f);
    EXPECT_FLOAT_EQ(Util::MusicVolume, 0.5f);
    EXPECT_FLOAT_EQ(Audio::getInstance()->getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Audio::getInstance()->getMusicVolume(), 0.5f);
}

}  // namespace

namespace {

TEST(Util, ScreenSpriteIsAFlippedFullScreenPicture) {
    engine::Sprite* shot = Util::getScreenSprite();
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->getScaleY(), -1.0f);
    ASSERT_NE(shot->getTexture(), nullptr);
    EXPECT_EQ(shot->getTexture()->getContentSize(), engine::Size(1280, 720));
    EXPECT_FLOAT_EQ(shot->getContentSize().width, 1280.0f);
}

}  // namespace
