// Sprite sheets: the four frame formats, aliases, the sheet picture, and damaged sheets.
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/PlatformSupport.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

class PlatformSpriteFrameTest : public platform_test::PlatformEnv {
protected:
    void SetUp() override {
        PlatformEnv::SetUp();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        PlatformEnv::TearDown();
    }
    static SpriteFrame* frame(const char* name) { return SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }
};

TEST_F(PlatformSpriteFrameTest, EveryFormatGivesRectOffsetRotationAndSize) {
    auto* cache = SpriteFrameCache::getInstance();
    for (const char* sheet :
         {"sheets/sheet_a.plist", "sheets/sheet_b.plist", "sheets/sheet_c.plist", "sheets/sheet_d.plist"})
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet)) << sheet;

    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
        const char* picture;
    } cases[] = {
        {"a_coin.png", Rect(2, 4, 20, 22), false, Vec2(1.5f, -2), Size(24, 26), "sheets/sheet_a.png"},  // format 0
        {"a_plain.png", Rect(30, 0, 10, 12), false, Vec2(), Size(10, 12), "sheets/sheet_a.png"},
        {"b_icon.png", Rect(1, 2, 30, 16), false, Vec2(-1, 0.5f), Size(32, 18), "sheets/sheet_a.png"},  // 1
        {"c_turned.png", Rect(10, 20, 40, 60), true, Vec2(2, -3), Size(44, 66), "sheets/sheet_c.png"},  // 2
        {"c_upright.png", Rect(60, 0, 16, 8), false, Vec2(), Size(16, 8), "sheets/sheet_c.png"},
        {"d_hero.png", Rect(100, 50, 50, 70), true, Vec2(3, 4), Size(56, 80), "missing_d.png"},  // 3
        {"d_hero_alias.png", Rect(100, 50, 50, 70), true, Vec2(3, 4), Size(56, 80), "missing_d.png"},
    };
    for (const Case& c : cases) {
        SpriteFrame* f = frame(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->getRect(), c.rect) << c.name;
        EXPECT_EQ(f->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(f->getOffset(), c.offset) << c.name;
        EXPECT_EQ(f->getOriginalSize(), c.original) << c.name;
        ASSERT_NE(f->getTexture(), nullptr);
        EXPECT_EQ(f->getTexture()->getName(), c.picture) << c.name;
    }
    // Real pictures carry their header's size; the missing one the sheet's declared size.
    EXPECT_EQ(frame("a_coin.png")->getTexture()->getContentSize(), Size(64, 32));
    EXPECT_FALSE(frame("a_coin.png")->getTexture()->isPlaceholder());
    EXPECT_TRUE(frame("d_hero.png")->getTexture()->isPlaceholder());
    EXPECT_EQ(frame("d_hero.png")->getTexture()->getContentSize(), Size(256, 128));
    EXPECT_EQ(logsContaining("missing_d.png"), 1);
    // sheets a and b share one texture object.
    EXPECT_EQ(frame("a_coin.png")->getTexture(), frame("b_icon.png")->getTexture());
}

TEST_F(PlatformSpriteFrameTest, FirstSheetKeepsASharedNameAndBadFramesAreSkipped) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/sheet_a.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/sheet_b.plist"));
    EXPECT_EQ(frame("a_coin.png")->getRect(), Rect(2, 4, 20, 22));
    EXPECT_EQ(frame("b_broken.png"), nullptr);
    EXPECT_EQ(logsContaining("b_broken.png"), 1);

    // Loading again is a no-op; removing a sheet removes only what it added.
    const size_t before = cache->count();
    EXPECT_TRUE(cache->addSpriteFramesWithFile("sheets/sheet_b.plist"));
    EXPECT_EQ(cache->count(), before);
    cache->removeSpriteFramesFromFile("sheets/sheet_b.plist");
    EXPECT_EQ(frame("b_icon.png"), nullptr);
    EXPECT_NE(frame("a_coin.png"), nullptr);
    EXPECT_FALSE(cache->isSheetLoaded("sheets/sheet_b.plist"));
    EXPECT_TRUE(cache->isSheetLoaded("sheets/sheet_a.plist"));
}

TEST_F(PlatformSpriteFrameTest, MissingOrMalformedSheetsGiveFalseAndOneLine) {
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("sheets/none.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("sheets/none.plist"));
    EXPECT_EQ(logsContaining("none.plist"), 1);
    EXPECT_FALSE(cache->addSpriteFramesWithFile("types.plist"));  // a plist without frames
    EXPECT_EQ(cache->count(), 0u);

    // An unknown format adds nothing.
    engine::ValueMap meta{{"format", engine::Value(7)}};
    engine::ValueMap frames{{"x.png", engine::Value(engine::ValueMap{{"x", engine::Value(1)}})}};
    engine::ValueMap sheet{{"frames", engine::Value(frames)}, {"metadata", engine::Value(meta)}};
    EXPECT_EQ(cache->addSpriteFramesWithDictionary(sheet, nullptr, "odd"), 0);
    EXPECT_EQ(logsContaining("format 7"), 1);
}

// Numbers no picture has: a format of 1e300 refuses the sheet (false, not marked loaded, no
// frame); a size of 1e39 leaves its frame out, and the sheet's declared size unread.
TEST_F(PlatformSpriteFrameTest, OutOfRangeNumbersRefuseTheSheetOrTheFrame) {
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("sheets/huge_format.plist"));
    EXPECT_FALSE(cache->isSheetLoaded("sheets/huge_format.plist"));
    EXPECT_EQ(frame("hf_icon.png"), nullptr);
    EXPECT_EQ(logsContaining("is not supported; the sheet is refused"), 1);

    EXPECT_TRUE(cache->addSpriteFramesWithFile("sheets/huge_size.plist"));
    EXPECT_EQ(frame("hs_huge.png"), nullptr);
    EXPECT_EQ(frame("hs_wide.png"), nullptr);
    ASSERT_NE(frame("hs_ok.png"), nullptr);
    EXPECT_EQ(frame("hs_ok.png")->getRect(), Rect(0, 0, 8, 8));
    EXPECT_EQ(logsContaining("cannot be read"), 2);
}

TEST_F(PlatformSpriteFrameTest, GeometryTexts) {
    Rect r;
    EXPECT_TRUE(SpriteFrameCache::parseRect("{{1,-2.5},{3e1,+4}}", r));
    EXPECT_EQ(r, Rect(1, -2.5f, 30, 4));
    EXPECT_TRUE(SpriteFrameCache::parseRect(" { { 1 , 2 } , { 3 , 4 } } ", r));
    Vec2 v;
    EXPECT_TRUE(SpriteFrameCache::parseVec2("{0,0}", v));
    Size s;
    EXPECT_TRUE(SpriteFrameCache::parseSize("{44,66}", s));
    EXPECT_EQ(s, Size(44, 66));
    for (const char* bad : {"", "{1,2,3}", "{{1,2},{3}}", "{a,b}", "{1;2}", "{1,2}{3,4}{5}", "{nan,1}", "{1e999,1}",
                            "{1e39,1}", "{{0,0},{-1e6,1}}"})
        EXPECT_FALSE(SpriteFrameCache::parseRect(bad, r)) << bad;
    EXPECT_FALSE(SpriteFrameCache::parseVec2("{1}", v));
}

}  // namespace
