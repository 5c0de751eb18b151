// TTF labels measured with the game font, and bitmap-digit labels sized by their cells.
#include <nlohmann/json.hpp>

#include "engine/draw/DrawSupport.h"
#include "engine/draw/FontMetrics.h"
#include "engine/draw/Label.h"
#include "NodeInspector.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";

class DrawLabelTest : public draw_test::DrawEnv {
protected:
    void SetUp() override {
        DrawEnv::SetUp();
        // The game's own tree for the font; the fixtures stay reachable too.
        FileUtils::getInstance()->setResourceRoot(TEST_RESOURCES);
        FileUtils::getInstance()->setSearchPaths({"ui", platform_test::assetsDir()});
    }
};

TEST_F(DrawLabelTest, TtfSizeIsTheMeasuredText) {
    Label* label = Label::createWithTTF("金币不足", kFont, 24);
    ASSERT_NE(label, nullptr);
    const Size measured = FontMetrics::getInstance()->measure(kFont, 24, "金币不足");
    EXPECT_EQ(label->getContentSize(), measured);
    EXPECT_GT(measured.width, 80.f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    const float before = label->getContentSize().width;
    label->setString("金币不足金币不足");
    EXPECT_GT(label->getContentSize().width, before * 1.8f);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setString("1");
    label->setFontSize(48);
    EXPECT_EQ(label->getContentSize(), FontMetrics::getInstance()->measure(kFont, 48, "1"));
    EXPECT_FLOAT_EQ(label->getLineHeight(), FontMetrics::getInstance()->lineHeight(kFont, 48));
}

TEST_F(DrawLabelTest, DimensionsOverrideTheMeasure) {
    Label* label = Label::createWithTTF("abc", kFont, 20, Size(300, 0), TextHAlignment::CENTER);
    EXPECT_EQ(label->getContentSize().width, 300.f);
    EXPECT_EQ(label->getContentSize().height, FontMetrics::getInstance()->measure(kFont, 20, "abc").height);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
}

TEST_F(DrawLabelTest, ColourShadowAndDump) {
    Label* label = Label::createWithTTF("复活", kFont, 28);
    label->setTextColor(Color4B(234, 165, 8, 255));
    EXPECT_EQ(label->getTextColor(), Color4B(234, 165, 8, 255));
    EXPECT_FALSE(label->isShadowEnabled());
    label->enableShadow(Color4B(0, 0, 0, 100), Size(0, -3), 0);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowColor(), Color4B(0, 0, 0, 100));
    EXPECT_EQ(label->getShadowOffset(), Size(0, -3));
    nlohmann::json dump = NodeInspector().state(*label);
    EXPECT_EQ(dump["class"], "Label");
    EXPECT_EQ(dump["text"], "复活");
    EXPECT_EQ(dump["fontSize"], 28.0);
    EXPECT_EQ(dump["shadow"], true);
    label->disableEffect();
    EXPECT_FALSE(label->isShadowEnabled());
}

TEST_F(DrawLabelTest, MissingFontStillGivesADefinedSize) {
    FontMetrics::getInstance()->clearCache();
    Label* label = Label::createWithTTF("ab金", "fonts/absent.ttf", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(40, 25));  // the fallback metric
    EXPECT_EQ(logsContaining("fonts/absent.ttf"), 1);
}

TEST_F(DrawLabelTest, CharMapWidthIsCharactersTimesCell) {
    LabelAtlas* digits = LabelAtlas::create("0", "png_5x3.png", 31, 48, '0');
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getContentSize(), Size(31, 48));
    struct Case {
        const char* text;
        float width;
    } cases[] = {{"", 0}, {"7", 31}, {"12345", 155}, {"10:59", 155}};
    for (const Case& c : cases) {
        digits->setString(c.text);
        EXPECT_EQ(digits->getContentSize(), Size(c.width, 48)) << c.text;
    }
    nlohmann::json dump = NodeInspector().state(*digits);
    EXPECT_EQ(dump["text"], "10:59");
    EXPECT_EQ(dump["charMap"], "png_5x3.png");
}

TEST_F(DrawLabelTest, CharMapWithAMissingPictureKeepsItsSize) {
    LabelAtlas* digits = LabelAtlas::create("120", "image/number/none.png", 24, 32, '0');
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getTexture(), nullptr);
    EXPECT_EQ(digits->getContentSize(), Size(72, 32));
    EXPECT_EQ(logsContaining("image/number/none.png"), 1);
    EXPECT_EQ(digits->getCellRect(U'1'), Rect());
}

TEST_F(DrawLabelTest, CharMapCells) {
    // A 128 x 128 picture of 32 x 64 cells: 4 columns, 2 rows, from '0'.
    LabelAtlas* digits = LabelAtlas::create("", "sheets/sheet_c.png", 32, 64, '0');
    EXPECT_EQ(digits->getCellRect(U'0'), Rect(0, 0, 32, 64));
    EXPECT_EQ(digits->getCellRect(U'5'), Rect(32, 64, 32, 64));
    EXPECT_EQ(digits->getCellRect(U'8'), Rect());  // past the last cell
    EXPECT_EQ(digits->getCellRect(U'/'), Rect());  // before the first
}

}  // namespace
