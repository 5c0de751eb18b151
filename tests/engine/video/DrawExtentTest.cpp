// What a node says it can paint (getDrawExtent) holds for what the software
// backend paints: a sprite drawn alone leaves every pixel outside its box's
// image untouched, in every pose the culling walk relies on.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/draw/DrawSupport.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Menu.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"
#include "engine/video/VideoSystem.h"

using namespace engine;

namespace {

constexpr int kW = 200, kH = 160;

class DrawExtentTest : public draw_test::DrawEnv {};

struct Pose {
    const char* name;
    float scaleX, scaleY, rotation;
    bool flipX;
    Vec2 anchor;
};

// What drawing a node alone (at the root) paints: the pixels painted, and
// those whose square misses the screen image of the node's claimed box.
struct Paint {
    int painted = 0, outside = 0;
    std::string firstOutside;
};

Paint paintAlone(Node* node) {
    RenderList list;
    node->visit(list);
    const DrawExtent extent = node->getDrawExtent();
    EXPECT_NE(extent.kind, DrawExtent::Anywhere);
    // The box's image on the screen (none for Nothing: every painted pixel is outside).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    if (extent.kind == DrawExtent::Box) {
        const AffineTransform t = node->getNodeToParentTransform();
        const Rect& b = extent.box;
        for (const Vec2& p : {Vec2(b.getMinX(), b.getMinY()), Vec2(b.getMaxX(), b.getMinY()),
                              Vec2(b.getMinX(), b.getMaxY()), Vec2(b.getMaxX(), b.getMaxY())}) {
            const Vec2 w = t.apply(p);
            minX = std::min(minX, w.x);
            maxX = std::max(maxX, w.x);
            minY = std::min(minY, w.y);
            maxY = std::max(maxY, w.y);
        }
    }
    OffscreenVideoSystem video(kW, kH);
    video.drawFrame(list);
    const Image& img = *video.lastFrame();
    Paint out;
    for (int row = 0; row < kH; ++row) {
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = img.pixel(x, row);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            ++out.painted;
            // The pixel's square in design units (y up) must touch the box's image.
            const float y = static_cast<float>(kH - 1 - row);
            if (x + 1 < minX || x > maxX || y + 1 < minY || y > maxY) {
                if (out.outside++ == 0)
                    out.firstOutside = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside x " +
                                       std::to_string(minX) + ".." + std::to_string(maxX) + ", y " +
                                       std::to_string(minY) + ".." + std::to_string(maxY);
            }
        }
    }
    return out;
}

void place(Node* node, const Pose& pose) {
    node->setScale(pose.scaleX, pose.scaleY);
    node->setRotation(pose.rotation);
    node->setAnchorPoint(pose.anchor);
    node->setPosition(kW / 2.f, kH / 2.f);
}

// The poses the culling walk meets: plain, scaled up and turned, mirrored.
const Pose kPoses[] = {
    {"plain", 1.f, 1.f, 0.f, false, {0.5f, 0.5f}},
    {"blown up and turned", 3.f, 3.f, 15.f, false, {0.5f, 0.5f}},
    {"mirrored by scale", -2.f, 1.5f, 0.f, false, {0.f, 1.f}},
    {"turned far", 2.f, 2.f, 200.f, false, {1.f, 0.f}},
};

TEST_F(DrawExtentTest, ASpritePaintsOnlyInsideItsBox) {
    const Pose poses[] = {
        {"plain", 1.f, 1.f, 0.f, false, {0.5f, 0.5f}},
        {"blown up and turned", 8.f, 8.f, 15.f, false, {0.5f, 0.5f}},
        {"mirrored by scale", -6.f, 4.f, 0.f, false, {0.f, 1.f}},
        {"flipped and turned far", 5.f, 5.f, 200.f, true, {1.f, 0.f}},
    };
    Texture2D* gone = Texture2D::create("gone.png", "", 40, 24);
    gone->setPlaceholder(true);
    for (bool placeholder : {false, true}) {
        for (const Pose& pose : poses) {
            Sprite* sprite = placeholder ? Sprite::createWithTexture(gone) : Sprite::create("png_5x3.png");
            ASSERT_NE(sprite, nullptr);
            sprite->setScale(pose.scaleX, pose.scaleY);
            sprite->setRotation(pose.rotation);
            sprite->setFlippedX(pose.flipX);
            sprite->setAnchorPoint(pose.anchor);
            sprite->setPosition(kW / 2.f, kH / 2.f);
            RenderList list;
            sprite->visit(list);
            ASSERT_EQ(list.size(), 1u) << pose.name;
            const DrawExtent extent = sprite->getDrawExtent();
            ASSERT_EQ(extent.kind, DrawExtent::Box) << pose.name;
            const Paint paint = paintAlone(sprite);
            const std::string name = std::string(pose.name) + (placeholder ? " (placeholder)" : "");
            EXPECT_GT(paint.painted, 0) << name;
            EXPECT_EQ(paint.outside, 0) << name << ": " << paint.firstOutside;
        }
    }
}

// Each HUD kind, in every pose, paints only inside its box; an empty one
// claims and paints nothing.
TEST_F(DrawExtentTest, TheHudKindsPaintOnlyInsideTheirBoxes) {
    Texture2D* gone = Texture2D::create("gone.png", "", 40, 24);
    gone->setPlaceholder(true);
    struct Case {
        const char* name;
        std::function<Node*()> make;
        bool paints;
    };
    auto timer = [](Sprite* sprite, ProgressTimer::Type type, float percentage, bool reverse, Vec2 midpoint) {
        ProgressTimer* t = ProgressTimer::create(sprite);
        t->setType(type);
        t->setReverseDirection(reverse);
        t->setMidpoint(midpoint);
        t->setBarChangeRate(Vec2(1.f, 0.f));
        t->setPercentage(percentage);
        return t;
    };
    const Vec2 centre(0.5f, 0.5f), corner(0.f, 0.f);
    const Case cases[] = {
        {"digits", [] { return LabelAtlas::create("0127", "sheets/sheet_a.png", 8, 16, '0'); }, true},
        {"digits outside the map", [] { return LabelAtlas::create("0z~9", "sheets/sheet_a.png", 8, 16, '0'); }, true},
        {"digits, empty text", [] { return LabelAtlas::create("", "sheets/sheet_a.png", 8, 16, '0'); }, false},
        {"digits, text emptied",
         [] {
             LabelAtlas* a = LabelAtlas::create("55", "sheets/sheet_a.png", 8, 16, '0');
             a->setString("");
             return a;
         },
         false},
        {"digits, no picture", [] { return LabelAtlas::create("12", "no_such_digits.png", 8, 16, '0'); }, false},
        {"radial 0%",
         [&] { return timer(Sprite::create("sheets/sheet_a.png"), ProgressTimer::Type::RADIAL, 0.f, false, centre); },
         false},
        {"radial 30%",
         [&] { return timer(Sprite::create("sheets/sheet_a.png"), ProgressTimer::Type::RADIAL, 30.f, false, centre); },
         true},
        {"radial 100% about a corner",
         [&] { return timer(Sprite::create("sheets/sheet_a.png"), ProgressTimer::Type::RADIAL, 100.f, false, corner); },
         true},
        {"radial reversed 70%, placeholder",
         [&] { return timer(Sprite::createWithTexture(gone), ProgressTimer::Type::RADIAL, 70.f, true, centre); }, true},
        {"bar 0%",
         [&] { return timer(Sprite::create("sheets/sheet_a.png"), ProgressTimer::Type::BAR, 0.f, false, corner); },
         false},
        {"bar 50%",
         [&] { return timer(Sprite::create("sheets/sheet_a.png"), ProgressTimer::Type::BAR, 50.f, false, corner); },
         true},
        {"bar 100%, placeholder",
         [&] { return timer(Sprite::createWithTexture(gone), ProgressTimer::Type::BAR, 100.f, false, corner); }, true},
        {"nine-slice stretched",
         [] {
             Scale9Sprite* s = Scale9Sprite::create("sheets/sheet_a.png", Rect(30, 0, 20, 29));
             s->setPreferredSize(Size(90, 50));
             return s;
         },
         true},
        {"nine-slice squeezed below its caps",
         [] {
             Scale9Sprite* s = Scale9Sprite::create("sheets/sheet_a.png", Rect(30, 10, 4, 4));
             s->setPreferredSize(Size(12, 6));
             return s;
         },
         true},
        {"nine-slice placeholder",
         [&] {
             Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(gone, Rect(0, 0, 40, 24)));
             s->setPreferredSize(Size(50, 30));
             return s;
         },
         true},
        {"nine-slice without a frame", [] { return Scale9Sprite::createWithSpriteFrameName("no_such_frame.png"); },
         false},
    };
    for (const Case& c : cases) {
        for (const Pose& pose : kPoses) {
            Node* node = c.make();
            ASSERT_NE(node, nullptr) << c.name;
            place(node, pose);
            const std::string name = std::string(c.name) + ", " + pose.name;
            EXPECT_EQ(node->getDrawExtent().kind, c.paints ? DrawExtent::Box : DrawExtent::Nothing) << name;
            const Paint paint = paintAlone(node);
            if (c.paints) {
                EXPECT_GT(paint.painted, 0) << name;
            } else {
                EXPECT_EQ(paint.painted, 0) << name;
            }
            EXPECT_EQ(paint.outside, 0) << name << ": " << paint.firstOutside;
        }
    }
}

// A progress display's box follows its percentage across zero, and the
// subtree above it sees the change.
TEST_F(DrawExtentTest, AProgressDisplaysBoxFollowsItsPercentage) {
    Node* hud = Node::create();
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("sheets/sheet_a.png"));
    hud->addChild(bar);
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Nothing);
    bar->setPercentage(40.f);
    ASSERT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Box);
    EXPECT_FLOAT_EQ(hud->getSubtreeExtent().box.size.width, 64.f + 2.f);
    bar->setPercentage(0.f);
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Nothing);
}

// Menus and their items paint only through their children.
TEST_F(DrawExtentTest, AMenuPaintsOnlyThroughItsItems) {
    MenuItemImage* item = MenuItemImage::create("sheets/sheet_a.png", "sheets/sheet_a.png", nullptr);
    ASSERT_NE(item, nullptr);
    Menu* menu = Menu::create({item, MenuItem::create()});
    EXPECT_EQ(menu->getDrawExtent().kind, DrawExtent::Nothing);
    EXPECT_EQ(item->getDrawExtent().kind, DrawExtent::Nothing);
    RenderList list;
    menu->visit(list);
    ASSERT_GT(list.size(), 0u);
    for (const RenderCommand& cmd : list.commands()) {
        EXPECT_NE(cmd.node, menu);
        EXPECT_NE(cmd.node, item);
    }
    // The items' pictures still make the menu's subtree a box.
    EXPECT_EQ(menu->getSubtreeExtent().kind, DrawExtent::Box);
}

TEST_F(DrawExtentTest, OnlyKnownKindsClaimABox) {
    EXPECT_EQ(Node::create()->getDrawExtent().kind, DrawExtent::Nothing) << "a plain node draws nothing";
    EXPECT_EQ(Sprite::create()->getDrawExtent().kind, DrawExtent::Nothing) << "a sprite without a frame";
    // A subclass may draw anything: it claims nothing unless it says so.
    class Custom : public Sprite {};
    Custom custom;
    EXPECT_EQ(custom.getDrawExtent().kind, DrawExtent::Anywhere);
    class CustomNode : public Node {};
    CustomNode node;
    EXPECT_EQ(node.getDrawExtent().kind, DrawExtent::Anywhere);
}

}  // namespace
