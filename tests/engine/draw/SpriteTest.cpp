// Sprites and nine-slice sprites: sources, sizes, missing assets, dumps.
#include <nlohmann/json.hpp>

#include "engine/draw/DrawSupport.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "NodeInspector.h"

using namespace engine;

namespace {

class DrawSpriteTest : public draw_test::DrawEnv {};

TEST_F(DrawSpriteTest, FromFileTakesTheHeaderSize) {
    Sprite* png = Sprite::create("png_5x3.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getContentSize(), Size(5, 3));
    EXPECT_EQ(png->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(png->getFileName(), "png_5x3.png");
    Sprite* jpg = Sprite::create("jpeg_37x21.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->getContentSize(), Size(37, 21));
    EXPECT_EQ(png->getTexture(), Sprite::create("png_5x3.png")->getTexture());  // shared texture

    Sprite* part = Sprite::create("jpeg_37x21.jpg", Rect(1, 2, 10, 4));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(10, 4));
    EXPECT_EQ(part->getTextureRect(), Rect(1, 2, 10, 4));
}

TEST_F(DrawSpriteTest, AFileThatCannotBeLoadedGivesNoNode) {
    EXPECT_EQ(Sprite::create("image/back/none.jpg"), nullptr);
    EXPECT_EQ(Sprite::create("image/back/none.jpg"), nullptr);
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(logsContaining("image/back/none.jpg"), 1);
    EXPECT_EQ(logsContaining("broken.png"), 1);
    Sprite* s = Sprite::create("png_5x3.png");
    EXPECT_FALSE(s->setTexture("image/back/none.jpg"));
    EXPECT_EQ(s->getContentSize(), Size(5, 3));  // unchanged
}

TEST_F(DrawSpriteTest, FromAFrameTakesTheOriginalSize) {
    Sprite* coin = Sprite::createWithSpriteFrameName("a_coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->isMissingFrame());
    EXPECT_EQ(coin->getContentSize(), Size(24, 26));  // untrimmed, not the 20 x 22 rectangle
    EXPECT_EQ(coin->getFrameName(), "a_coin.png");
    coin->setSpriteFrame("c_turned.png");
    EXPECT_EQ(coin->getContentSize(), Size(44, 66));
    EXPECT_TRUE(coin->isTextureRectRotated());
    EXPECT_EQ(coin->getFrameName(), "c_turned.png");

    nlohmann::json dump = NodeInspector().state(*coin);
    EXPECT_EQ(dump["frame"], "c_turned.png");
    EXPECT_FALSE(dump.contains("file"));
    EXPECT_EQ(dump["size"], nlohmann::json({44.0, 66.0}));
}

TEST_F(DrawSpriteTest, AMissingFrameGivesAnEmptySpriteThatSaysSo) {
    Sprite* s = Sprite::createWithSpriteFrameName("ui_run_nothing.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isMissingFrame());
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->getTexture(), nullptr);
    Sprite::createWithSpriteFrameName("ui_run_nothing.png");
    EXPECT_EQ(logsContaining("ui_run_nothing.png"), 1);
    nlohmann::json dump = NodeInspector().state(*s);
    EXPECT_EQ(dump["frame"], "ui_run_nothing.png");
    EXPECT_EQ(dump["missing"], true);
    // It draws nothing, and a later good frame repairs it.
    RenderList list;
    s->visit(list);
    EXPECT_EQ(list.size(), 0u);
    s->setSpriteFrame("a_plain.png");
    EXPECT_FALSE(s->isMissingFrame());
    EXPECT_EQ(s->getContentSize(), Size(10, 12));
    // A missing name for setSpriteFrame changes nothing.
    s->setSpriteFrame("ui_run_nothing_either.png");
    EXPECT_EQ(s->getFrameName(), "a_plain.png");
    EXPECT_EQ(logsContaining("ui_run_nothing_either.png"), 1);
}

TEST_F(DrawSpriteTest, FromATexture) {
    Texture2D* t = TextureCache::getInstance()->addImage("sheets/sheet_c.png");
    ASSERT_NE(t, nullptr);
    Sprite* whole = Sprite::createWithTexture(t);
    EXPECT_EQ(whole->getContentSize(), Size(128, 128));
    Sprite* part = Sprite::createWithTexture(t, Rect(10, 10, 30, 20));
    part->setFlippedY(true);
    EXPECT_EQ(part->getContentSize(), Size(30, 20));
    nlohmann::json dump = NodeInspector().state(*part);
    EXPECT_EQ(dump["file"], "sheets/sheet_c.png");
    EXPECT_EQ(dump["flippedY"], true);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // The texture outlives the cache while a sprite holds it.
    RefPtr<Sprite> keep(part);
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(keep->getTexture()->getPixelsWide(), 128);
}

TEST_F(DrawSpriteTest, DrawsItselfWhenVisible) {
    Scene* scene = runScene();
    Sprite* s = Sprite::create("png_5x3.png");
    scene->addChild(s);
    frame();
    auto drawn = [&] {
        for (const RenderCommand& c : director()->getRenderList().commands())
            if (c.node == s) return true;
        return false;
    };
    EXPECT_TRUE(drawn());
    s->setVisible(false);
    frame();
    EXPECT_FALSE(drawn());
}

class DrawScale9Test : public draw_test::DrawEnv {};

TEST_F(DrawScale9Test, SlicesKeepCornersAndStretchTheMiddle) {
    // 64 x 32 picture; the centre (30,0,20,29) leaves caps left 30, right 14, bottom 0, top 3.
    Scale9Sprite* s = Scale9Sprite::create("sheets/sheet_a.png", Rect(30, 0, 20, 29));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(64, 32));
    EXPECT_EQ(s->getContentSize(), Size(64, 32));  // until a preferred size is set
    s->setPreferredSize(Size(200, 29));
    EXPECT_EQ(s->getContentSize(), Size(200, 29));
    const auto r = s->getSliceRects();
    EXPECT_EQ(r[0], Rect(0, 0, 30, 0));     // bottom-left: no bottom cap
    EXPECT_EQ(r[3], Rect(0, 0, 30, 26));    // left edge
    EXPECT_EQ(r[4], Rect(30, 0, 156, 26));  // centre takes the rest
    EXPECT_EQ(r[5], Rect(186, 0, 14, 26));  // right edge
    EXPECT_EQ(r[8], Rect(186, 26, 14, 3));  // top-right corner keeps its size
}

TEST_F(DrawScale9Test, DefaultCutIsThirdsAndSmallSizesShrinkTheCaps) {
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("c_turned.png");  // 44 x 66
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCapInsets(), Rect());
    EXPECT_EQ(s->getEffectiveCapInsets(), Rect(44 / 3.f, 22, 44 / 3.f, 22));
    s->setContentSize(Size(22, 660));
    const auto r = s->getSliceRects();
    EXPECT_FLOAT_EQ(r[0].size.width, 11.f);  // both caps halved, nothing in the middle
    EXPECT_FLOAT_EQ(r[1].size.width, 0.f);
    EXPECT_FLOAT_EQ(r[2].size.width, 11.f);
    EXPECT_FLOAT_EQ(r[3].size.height, 660.f - 44.f);
    // Insets reaching outside the picture are clamped.
    s->setCapInsets(Rect(40, -5, 100, 10));
    EXPECT_EQ(s->getEffectiveCapInsets(), Rect(40, 0, 4, 10));
    s->setInsetLeft(4);
    EXPECT_EQ(s->getEffectiveCapInsets().origin.x, 4.f);
    EXPECT_EQ(s->getEffectiveCapInsets().getMaxX(), 44.f);
}

TEST_F(DrawScale9Test, MissingAssetsFollowTheSpriteRules) {
    EXPECT_EQ(Scale9Sprite::create("loading_bar_none.png"), nullptr);
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("ui_run_blood_none.png", Rect(30, 0, 40, 29));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isMissingFrame());
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    s->setPreferredSize(Size(120, 29));
    EXPECT_EQ(s->getContentSize(), Size(120, 29));
    for (const Rect& r : s->getSliceRects()) EXPECT_GE(r.size.width, 0.f);
    EXPECT_EQ(logsContaining("ui_run_blood_none.png"), 1);
    nlohmann::json dump = NodeInspector().state(*s);
    EXPECT_EQ(dump["missing"], true);
    EXPECT_EQ(dump["capInsets"], nlohmann::json({30.0, 0.0, 40.0, 29.0}));
}

}  // namespace
