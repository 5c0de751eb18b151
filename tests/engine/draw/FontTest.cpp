// Text metrics of TTF labels, measured with FreeType from the game font.
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/draw/FontMetrics.h"
#include "engine/platform/PlatformSupport.h"

using engine::FontMetrics;
using engine::Size;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";

// The game font as the build places it: the resource tree's "ui" folder.
class PlatformFontTest : public platform_test::PlatformEnv {
protected:
    void SetUp() override {
        PlatformEnv::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(TEST_RESOURCES);
        engine::FileUtils::getInstance()->setSearchPaths({"ui"});
        FontMetrics::getInstance()->clearCache();
    }
    void TearDown() override {
        FontMetrics::getInstance()->clearCache();
        PlatformEnv::TearDown();
    }
};

TEST_F(PlatformFontTest, TheGameFontIsReal) {
    ASSERT_TRUE(FontMetrics::getInstance()->isFontAvailable(kFont))
        << "the build should copy the CJK font to ui/fonts/gamefont.ttf";
}

TEST_F(PlatformFontTest, ChineseTextIsWiderThanEmptyAndAsciiNarrower) {
    auto* fm = FontMetrics::getInstance();
    const Size empty = fm->measure(kFont, 24, "");
    const Size cjk = fm->measure(kFont, 24, "金币不足");
    const Size ascii = fm->measure(kFont, 24, "1234");
    EXPECT_EQ(empty, Size(0, 0));
    EXPECT_GT(cjk.width, 0.f);
    EXPECT_GT(cjk.height, 0.f);
    // Four ideographs are about four ems; four digits about half that.
    EXPECT_NEAR(cjk.width, 96.f, 8.f);
    EXPECT_LT(ascii.width, cjk.width * 0.75f);
    EXPECT_GT(ascii.width, 0.f);
    EXPECT_EQ(cjk.height, ascii.height);  // one line each
    EXPECT_FLOAT_EQ(cjk.height, fm->lineHeight(kFont, 24));
}

TEST_F(PlatformFontTest, SizeScalesTheMeasure) {
    auto* fm = FontMetrics::getInstance();
    const std::string text = "距离 1234 米";
    const Size small = fm->measure(kFont, 18, text);
    const Size big = fm->measure(kFont, 36, text);
    EXPECT_GT(big.width, small.width * 1.8f);
    EXPECT_LT(big.width, small.width * 2.2f);
    EXPECT_GT(big.height, small.height * 1.8f);
    // The same request gives the same answer (cached faces and advances).
    EXPECT_EQ(fm->measure(kFont, 18, text), small);
}

TEST_F(PlatformFontTest, LinesStackAndTheWidestLineCounts) {
    auto* fm = FontMetrics::getInstance();
    const Size one = fm->measure(kFont, 20, "首页");
    const Size two = fm->measure(kFont, 20, "首页\n商店商店");
    const Size wide = fm->measure(kFont, 20, "商店商店");
    EXPECT_FLOAT_EQ(two.height, one.height * 2);
    EXPECT_FLOAT_EQ(two.width, wide.width);
}

TEST_F(PlatformFontTest, InvalidUtf8IsMeasuredNotCrashed) {
    EXPECT_GT(FontMetrics::getInstance()->measure(kFont, 20, "\xFF\xFE").width, 0.f);
}

TEST_F(PlatformFontTest, MissingFontFallsBackWithOneLogLine) {
    auto* fm = FontMetrics::getInstance();
    const Size a = fm->measure("fonts/none.ttf", 20, "ab金币");
    const Size b = fm->measure("fonts/none.ttf", 20, "ab");
    EXPECT_EQ(a, Size(2 * 10 + 2 * 20, 25));
    EXPECT_EQ(b, Size(20, 25));
    EXPECT_FLOAT_EQ(fm->lineHeight("fonts/none.ttf", 20), 25.f);
    EXPECT_FALSE(fm->isFontAvailable("fonts/none.ttf"));
    EXPECT_EQ(logsContaining("fonts/none.ttf"), 1);

    // A file that is not a font is treated the same way.
    EXPECT_EQ(fm->measure(platform_test::assetsDir() + "types.plist", 10, "x"), Size(5, 13));
    EXPECT_EQ(logsContaining("not a usable"), 1);
    EXPECT_EQ(fm->measure(kFont, 0, "x"), Size(0, 0));
}

}  // namespace
