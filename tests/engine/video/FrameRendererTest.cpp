// The software drawing backend: a small fixture scene drawn off-screen, its
// clipping, progress and placeholder rules checked pixel by pixel, and the
// whole picture compared with a stored reference image.
//
// To renew the reference after a deliberate change of the drawing:
//   UPDATE_REFERENCE_IMAGES=1 build/engine_tests --gtest_filter='FrameRenderer*'
#include <algorithm>
#include <array>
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
#include "engine/draw/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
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
    EXPECT_EQ(at(40, 40), Color3B(220, 30, 30));  // the disc's centre
    EXPECT_EQ(at(65, 40), Color3B(220, 30, 30));  // inside, near the rim
    EXPECT_EQ(at(75, 75), kBackground);           // on the layer, outside the disc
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

// One command at a time, on a small off-screen canvas.
class DrawCommandTest : public draw_test::DrawEnv {
protected:
    static constexpr int kSide = 200;
    void SetUp() override {
        DrawEnv::SetUp();
        scene = runScene();
    }
    void draw() {
        frame();
        video.drawFrame(director()->getRenderList());
    }
    Color3B at(int x, int y) const {
        const uint8_t* p = video.lastFrame()->pixel(x, kSide - 1 - y);
        return {p[0], p[1], p[2]};
    }
    // The bounding box of the pixels that are not black: x0, y0, x1, y1 (inclusive, y up).
    std::array<int, 4> ink() const {
        std::array<int, 4> box{kSide, kSide, -1, -1};
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (at(x, y) != Color3B::BLACK)
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        return box;
    }
    Scene* scene = nullptr;
    OffscreenVideoSystem video{kSide, kSide};
};

TEST_F(DrawCommandTest, AClippingLayoutDrawsItsChildrenOnlyInsideItsBox) {
    const Color3B red(220, 30, 30);
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        scene->removeAllChildren();
        ui::Layout* panel = ui::Layout::create();
        panel->setContentSize(Size(80, 40));
        panel->setPosition(Vec2(50, 60));  // the box: x 50..130, y 60..100
        panel->setClippingEnabled(clipping);
        LayerColor* big = LayerColor::create(Color4B(red.r, red.g, red.b, 255), 200, 200);
        big->setPosition(-50, -50);
        panel->addChild(big);
        scene->addChild(panel);
        draw();
        EXPECT_EQ(at(50, 60), red);
        EXPECT_EQ(at(129, 99), red);
        EXPECT_EQ(at(49, 80) == red, !clipping);
        EXPECT_EQ(at(130, 80) == red, !clipping);
        EXPECT_EQ(at(90, 100) == red, !clipping);
        EXPECT_EQ(at(90, 59) == red, !clipping);
    }
}

TEST_F(DrawCommandTest, NestedClipsIntersectAndATurnedLayoutClipsToItsTurnedBox) {
    // A scroll view (clipping) inside a clipping layout, overlapping it.
    ui::Layout* outer = ui::Layout::create();
    outer->setContentSize(Size(100, 100));
    outer->setPosition(Vec2(20, 20));  // x 20..120, y 20..120
    outer->setClippingEnabled(true);
    ui::ScrollView* list = ui::ScrollView::create();
    list->setContentSize(Size(100, 50));
    list->setPosition(Vec2(60, 70));  // in the world: x 80..180, y 90..140
    list->addChild(LayerColor::create(Color4B(30, 200, 60, 255), 400, 400));
    outer->addChild(list);
    scene->addChild(outer);

    // A layout turned a quarter: its 60 x 20 box stands upright about its centre (160, 40).
    ui::Layout* turned = ui::Layout::create();
    turned->setContentSize(Size(60, 20));
    turned->setAnchorPoint(Vec2(0.5f, 0.5f));
    turned->setPosition(Vec2(160, 40));
    turned->setRotation(90.f);
    turned->setClippingEnabled(true);
    LayerColor* blue = LayerColor::create(Color4B(30, 30, 220, 255), 200, 200);
    blue->setPosition(-70, -90);
    turned->addChild(blue);
    scene->addChild(turned);
    draw();

    const Color3B green(30, 200, 60), blueC(30, 30, 220);
    EXPECT_EQ(at(100, 100), green);
    EXPECT_EQ(at(119, 119), green);
    EXPECT_EQ(at(125, 100), Color3B::BLACK) << "inside the list, outside the outer layout";
    EXPECT_EQ(at(100, 125), Color3B::BLACK);
    EXPECT_EQ(at(70, 100), Color3B::BLACK) << "inside the outer layout, outside the list";
    EXPECT_EQ(at(160, 65), blueC);
    EXPECT_EQ(at(155, 15), blueC);
    EXPECT_EQ(at(140, 40), Color3B::BLACK) << "beside the upright box";
    EXPECT_EQ(at(160, 75), Color3B::BLACK);
}

TEST_F(DrawCommandTest, ALabelIsDrawnInsideTheBoxItIsMeasuredAt) {
    const std::string font = std::string(TEST_RESOURCES) + "/ui/fonts/gamefont.ttf";
    struct Case {
        const char* text;
        TextHAlignment align;
    };
    for (const Case& k :
         {Case{"Wj 42 gy", TextHAlignment::LEFT}, Case{"\xe4\xbd\xa0\xe5\xa5\xbd Ag", TextHAlignment::LEFT},
          Case{"wide line\nj", TextHAlignment::RIGHT}}) {
        SCOPED_TRACE(k.text);
        scene->removeAllChildren();
        Label* label = Label::createWithTTF(k.text, font, 30);
        label->setHorizontalAlignment(k.align);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(20, 40);
        scene->addChild(label);
        draw();
        const Size box = label->getContentSize();
        ASSERT_GT(box.width, 0.f);
        const TextBitmap bits = FontMetrics::getInstance()->render(font, 30, k.text, k.align);
        EXPECT_EQ(bits.width, static_cast<int>(box.width)) << "drawn and measured widths agree";
        EXPECT_EQ(bits.height, static_cast<int>(box.height));
        const auto [x0, y0, x1, y1] = ink();
        ASSERT_GE(x1, 0) << "something is drawn";
        EXPECT_GE(x0, 20);
        EXPECT_GE(y0, 40);
        EXPECT_LT(x1, 20 + box.width);
        EXPECT_LT(y1, 40 + box.height);
        // The ink fills the measured width but for the side bearings.
        EXPECT_LE(x0, 20 + 4);
        EXPECT_GE(x1, 20 + box.width - 6);
    }
}

// A quad over an upright rectangle of the world.
void placeQuad(DrawQuad& q, const Rect& r) {
    q.corners[0] = Vec2(r.getMinX(), r.getMinY()), q.corners[1] = Vec2(r.getMaxX(), r.getMinY());
    q.corners[2] = Vec2(r.getMaxX(), r.getMaxY()), q.corners[3] = Vec2(r.getMinX(), r.getMaxY());
}

TEST_F(DrawCommandTest, QuadsAreTexturedTurnedTintedAndAdded) {
    // A 5 x 3 picture drawn whole, then a plain red quad added over half of it.
    Texture2D* tex =
        Texture2D::create("png_5x3.png", FileUtils::getInstance()->fullPathForFilename("png_5x3.png"), 5, 3);
    Image pic;
    ASSERT_TRUE(Image::load(tex->getPath(), pic));
    RenderList list;
    DrawQuad q;
    q.texture = tex;
    q.source = Rect(0, 0, 5, 3);
    // Ten pixels a texel, upright, lower-left at (50, 50).
    placeQuad(q, Rect(50, 50, 50, 30));
    list.addQuad(nullptr, q);
    DrawQuad glow;
    glow.colour = Color4B(100, 0, 0, 255);
    glow.additive = true;
    placeQuad(glow, Rect(0, 0, 75, 200));
    list.addQuad(nullptr, glow);
    video.drawFrame(list);
    // A texel as drawn over black.
    auto texelAt = [&](int tx, int ty) {
        const uint8_t* p = pic.pixel(tx, ty);
        auto over = [&](uint8_t c) { return Canvas::blendChannel(0, c, p[3]); };
        return Color3B(over(p[0]), over(p[1]), over(p[2]));
    };
    // The top-left texel shows at the quad's upper-left, the bottom-right at its lower-right.
    const Color3B tl = texelAt(0, 0), br = texelAt(4, 2);
    EXPECT_EQ(at(95, 55), br);
    const Color3B added = at(55, 75);
    EXPECT_EQ(added, Color3B(static_cast<uint8_t>(std::min(255, tl.r + 100)), tl.g, tl.b));
    EXPECT_EQ(at(20, 20), Color3B(100, 0, 0)) << "added over black";

    // The same picture stored turned a quarter clockwise: a 3 x 5 region shows it upright.
    // Here the turned region is the picture itself read as turned, so the upright
    // picture's top-left is the region's top-right texel.
    RenderList turned;
    q.source = Rect(0, 0, 3, 5);
    q.rotated = true;
    placeQuad(q, Rect(50, 50, 30, 50));
    turned.addQuad(nullptr, q);
    video.drawFrame(turned);
    EXPECT_EQ(at(55, 95), texelAt(4, 0));
    EXPECT_EQ(at(75, 55), texelAt(0, 2));

    // Tinted magenta: the green goes.
    RenderList tinted;
    q.colour = Color4B(255, 0, 255, 255);
    tinted.addQuad(nullptr, q);
    video.drawFrame(tinted);
    const Color3B plain = texelAt(0, 2);
    EXPECT_EQ(at(75, 55), Color3B(plain.r, 0, plain.b));
}

TEST_F(DrawCommandTest, EachNodeEmitsTheCommandOfItsKindAndClipsAreClosed) {
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(Size(50, 50));
    panel->setClippingEnabled(true);
    LayerColor* fill = LayerColor::create(Color4B(1, 2, 3, 200), 10, 10);
    panel->addChild(fill);
    DrawNode* disc = DrawNode::create();
    disc->drawDot(Vec2(5, 5), 3, Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(disc);
    Label* label = Label::createWithTTF("a", std::string(TEST_RESOURCES) + "/ui/fonts/gamefont.ttf", 12);
    clip->addChild(label);
    panel->addChild(clip);
    scene->addChild(panel);
    RenderList list;
    scene->visit(list);
    std::vector<std::pair<DrawKind, const Node*>> got;
    for (const RenderCommand& c : list.commands()) got.emplace_back(c.kind, c.node);
    const std::vector<std::pair<DrawKind, const Node*>> want = {
        {DrawKind::CLIP_BOX, panel}, {DrawKind::FILL, fill},     {DrawKind::CLIP_STENCIL, clip},
        {DrawKind::TEXT, label},     {DrawKind::CLIP_END, clip}, {DrawKind::CLIP_END, panel},
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(list.commands()[1].colour, Color4B(1, 2, 3, 200));
    RenderList again;
    scene->visit(again);
    EXPECT_TRUE(again.commands() == list.commands());
}
