// The software drawing backend: a small fixture scene drawn off-screen, its
// clipping, progress and placeholder rules checked pixel by pixel, and the
// whole picture compared with a stored reference image.
//
// To renew the reference after a deliberate change of the drawing:
//   UPDATE_REFERENCE_IMAGES=1 build/engine_tests --gtest_filter='FrameRenderer*'
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/DrawSupport.h"
#include "engine/draw/Label.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/ImageWriter.h"
#include "engine/draw/RenderTexture.h"
#include "engine/video/RenderTexturePainter.h"
#include "engine/video/VideoSystem.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;
const Color3B kBackground(40, 40, 60);

const std::string& referencePath() {
    static const std::string path = std::string(TEST_SOURCE_DIR) + "/engine/video/reference/fixture.png";
    return path;
}

class FrameRendererTest : public draw_test::DrawEnv {
protected:
    void SetUp() override {
        DrawEnv::SetUp();
        scene = runScene();
        scene->addChild(LayerColor::create(Color4B(kBackground.r, kBackground.g, kBackground.b, 255), kW, kH));

        // A 5 x 3 picture blown up and turned.
        Sprite* big = Sprite::create("png_5x3.png");
        big->setScale(8.f);
        big->setRotation(15.f);
        big->setPosition(40, 130);
        scene->addChild(big);

        Label* label = Label::createWithTTF("Hi 42", std::string(TEST_RESOURCES) + "/ui/fonts/gamefont.ttf", 24);
        label->enableShadow(Color4B(0, 0, 0, 255), Size(2, -2));
        label->setPosition(130, 150);
        scene->addChild(label);

        // A red layer seen through a disc of radius 30 about (40, 40).
        DrawNode* disc = DrawNode::create();
        disc->drawSolidCircle(Vec2(40, 40), 30, 0, 48, Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(disc);
        clip->addChild(LayerColor::create(Color4B(220, 30, 30, 255), 80, 80));
        scene->addChild(clip);

        // A green 60 x 40 layer with a 20 x 20 hole: an inverted clip.
        DrawNode* hole = DrawNode::create();
        hole->drawSolidRect(Vec2(120, 30), Vec2(140, 50), Color4F(0, 0, 0, 0));
        ClippingNode* framed = ClippingNode::create(hole);
        framed->setInverted(true);
        LayerColor* green = LayerColor::create(Color4B(30, 200, 60, 255), 60, 40);
        green->setPosition(100, 20);
        framed->addChild(green);
        scene->addChild(framed);

        // A white bar at 50 %, filling from the left.
        bar = ProgressTimer::create(Sprite::create("png_5x3.png"));
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(0, 0));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(50);
        bar->setScale(10.f);
        bar->setPosition(250, 40);
        scene->addChild(bar);

        // A radial sweep of a quarter, over a placeholder-sized picture.
        ProgressTimer* radial = ProgressTimer::create(Sprite::create("png_5x3.png"));
        radial->setPercentage(25);
        radial->setScale(8.f);
        radial->setPosition(250, 120);
        scene->addChild(radial);

        // A picture whose file is gone: a labelled box of its size.
        Texture2D* gone = Texture2D::create("gone.png", "", 60, 30);
        gone->setPlaceholder(true);
        Sprite* placeholder = Sprite::createWithTexture(gone);
        placeholder->setPosition(190, 100);
        scene->addChild(placeholder);

        frame();
        video.drawFrame(director()->getRenderList());
    }

    // The pixel at a design point (origin lower-left).
    Color3B at(float x, float y) const {
        const Image& img = *video.lastFrame();
        const uint8_t* p = img.pixel(static_cast<int>(x), kH - 1 - static_cast<int>(y));
        return {p[0], p[1], p[2]};
    }

    Scene* scene = nullptr;
    ProgressTimer* bar = nullptr;
    OffscreenVideoSystem video{kW, kH};
};

TEST_F(FrameRendererTest, ClipsShowOnlyInsideTheStencilOrOutsideWhenInverted) {
    EXPECT_EQ(at(40, 40), Color3B(220, 30, 30));   // the disc's centre
    EXPECT_EQ(at(65, 40), Color3B(220, 30, 30));   // inside, near the rim
    EXPECT_EQ(at(75, 75), kBackground);            // on the layer, outside the disc
    EXPECT_EQ(at(5, 5), kBackground);
    EXPECT_EQ(at(105, 25), Color3B(30, 200, 60));  // the inverted clip's frame
    EXPECT_EQ(at(130, 40), kBackground);           // its hole
}

TEST_F(FrameRendererTest, BarShowsItsShareAndPlaceholderIsABoxOfItsSize) {
    // The bar spans x 225..275 at full; 50 % from the left ends at 250.
    EXPECT_NE(at(230, 40), kBackground);
    EXPECT_EQ(at(270, 40), kBackground);
    // The placeholder: 60 x 30 about (190, 100), not background inside, background just beyond.
    EXPECT_NE(at(165, 110), kBackground);
    EXPECT_EQ(at(225, 100), kBackground);
    EXPECT_EQ(at(190, 120), kBackground);
}

TEST_F(FrameRendererTest, FixtureSceneMatchesTheReferenceImage) {
    const Image& img = *video.lastFrame();
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    if (const char* update = std::getenv("UPDATE_REFERENCE_IMAGES"); update && *update == '1') {
        ASSERT_TRUE(ImageWriter::writePng(referencePath(), img.width, img.height, img.rgba.data()));
        GTEST_SKIP() << "reference written to " << referencePath();
    }
    Image ref;
    ASSERT_TRUE(Image::load(referencePath(), ref)) << referencePath();
    ASSERT_EQ(ref.width, kW);
    ASSERT_EQ(ref.height, kH);
    // Font rasterisers differ a little between versions: allow a few
    // slightly different pixels, never a moved or missing shape.
    long differing = 0;
    double total = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(img.rgba[i + c]) - int(ref.rgba[i + c]));
            worst = std::max(worst, d);
            total += d;
        }
        if (worst > 48) ++differing;
    }
    const long pixels = long(kW) * kH;
    EXPECT_LT(differing, pixels / 200) << "pixels far from the reference";
    EXPECT_LT(total / (pixels * 3.0), 1.5) << "mean difference per channel";
}

TEST_F(FrameRendererTest, EmptyListIsBlackAndNullBackendKeepsNoPixels) {
    OffscreenVideoSystem blank(8, 8);
    blank.drawFrame(RenderList());
    for (size_t i = 0; i < blank.lastFrame()->rgba.size(); i += 4) ASSERT_EQ(blank.lastFrame()->rgba[i], 0);
    NullVideoSystem none;
    none.drawFrame(director()->getRenderList());
    EXPECT_EQ(none.lastFrame(), nullptr);
}

class ScreenSpriteTest : public draw_test::DrawEnv {};

TEST_F(ScreenSpriteTest, TheGamesOwnScreenshotShowsTheSceneUprightOnlyWithAPainter) {
    // Red over the top half of the screen, blue under it.
    Scene* scene = runScene();
    LayerColor* top = LayerColor::create(Color4B(200, 0, 0, 255), 1280, 360);
    top->setPosition(0, 360);
    scene->addChild(top);
    scene->addChild(LayerColor::create(Color4B(0, 0, 200, 255), 1280, 360));
    frame();

    // The shot shown full screen in another scene: the colours at a high and a low point.
    auto shown = [](Sprite* shot) {
        Scene* other = Scene::create();
        shot->setPosition(640, 360);
        other->addChild(shot);
        RenderList list;
        other->visit(list);
        OffscreenVideoSystem video(1280, 720);
        video.drawFrame(list);
        auto at = [&](int y) {
            const uint8_t* p = video.lastFrame()->pixel(640, 719 - y);
            return Color3B(p[0], p[1], p[2]);
        };
        return std::make_pair(at(600), at(100));
    };
    {
        RenderTexturePainter painter;
        Sprite* shot = RenderTexture::createScreenSprite();
        ASSERT_NE(shot->getTexture()->getPixels(), nullptr);
        const auto [high, low] = shown(shot);
        EXPECT_EQ(high, Color3B(200, 0, 0));
        EXPECT_EQ(low, Color3B(0, 0, 200));
    }
    // Without a painter there are no pixels, and the sprite shows nothing.
    Sprite* bare = RenderTexture::createScreenSprite();
    EXPECT_EQ(bare->getTexture()->getPixels(), nullptr);
    EXPECT_EQ(shown(bare).first, Color3B(0, 0, 0));
}

}  // namespace
