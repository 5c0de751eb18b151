// What a node says it can paint (getDrawExtent) holds for what the software
// backend paints: a sprite drawn alone leaves every pixel outside its box's
// image untouched, in every pose the culling walk relies on.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/PaintsNothing.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/DrawSupport.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/Menu.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"
#include "engine/media/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoSystem.h"

using namespace engine;

namespace {

// Each check here builds a node, takes the box it claims, records its drawing in a render list,
// renders that list off screen and counts the painted pixels that miss the box's image. The rest
// change a node step by step and read the claim again after each change, so an answer kept from
// before the change would show up. Painted pixels are recognised by not being black, so whatever
// has to be seen uses other colours. All rendering happens on this one small screen, and paint
// beyond its edges is not counted.
constexpr int kW = 200, kH = 160;
std::string font() { return std::string(TEST_RESOURCES) + "/ui/fonts/gamefont.ttf"; }

// White text (the check counts only pixels that are not black).
Label* whiteText(const std::string& text, float size, const Size& box = Size(), TextHAlignment h = TextHAlignment::LEFT,
                 TextVAlignment v = TextVAlignment::TOP) {
    // The size is the font size, while `box` is the area the text is aligned in. With the default
    // box the label has no set width or height.
    Label* label = Label::createWithTTF(text, font(), size, box, h, v);
    label->setTextColor(Color4B(255, 255, 255, 255));
    return label;
}

class DrawExtentTest : public draw_test::DrawEnv {};

struct Pose {
    const char* name;
    float scaleX, scaleY, rotation;
    // Only the sprite test applies this. `place` ignores it, since a plain Node is not flipped
    // here, and every entry of `kPoses` leaves it false.
    bool flipX;
    Vec2 anchor;
};

// What drawing a node alone (at the root) paints: the pixels painted, and
// those whose square misses the screen image of the node's claimed box.
struct Paint {
    // The two counts are needed together: `outside` being 0 proves little when `painted` is 0 too,
    // so the callers also check that something was drawn where a picture is expected.
    int painted = 0, outside = 0;
    std::string firstOutside;
};

// What drawing `node` (at the root) paints against `extent`, a box in `t`'s space.
Paint paintWithin(Node* node, const DrawExtent& extent, const AffineTransform& t) {
    // The callers pass the extent as an argument, so it is worked out before this visit. The claim
    // must therefore be right without a visit to bring it up to date.
    RenderList list;
    node->visit(list);
    // Anywhere gives no box to measure against, so it fails here. The bounds would then stay
    // inverted and every painted pixel would count as outside as well.
    EXPECT_NE(extent.kind, DrawExtent::Anywhere);
    // The box's image on the screen (none for Nothing: every painted pixel is outside).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // All four corners are mapped because a turn or a mirroring can make any of them the extreme
    // one. With a scale of -2, for example, a box from x 0 to 10 runs from 0 down to -20, so its
    // right edge becomes the left one. For a turned box the result is the upright rectangle around
    // it, which is somewhat larger than the box itself.
    if (extent.kind == DrawExtent::Box) {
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
    // A new video system for every call keeps pixels of an earlier pose or case out of the count.
    OffscreenVideoSystem video(kW, kH);
    video.drawFrame(list);
    const Image& img = *video.lastFrame();
    Paint out;
    for (int row = 0; row < kH; ++row) {
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = img.pixel(x, row);
            // Black is taken as untouched background, and alpha is not looked at. A node that
            // painted pure black would count as painting nothing.
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            ++out.painted;
            // The pixel's square in design units (y up) must touch the box's image.
            const float y = static_cast<float>(kH - 1 - row);
            // The comparisons are strict, so a pixel that only touches the edge is still inside.
            // For an image from x 10 to 20, pixel 9 passes (9 + 1 is not below 10) and pixel 8
            // does not, while pixel 20 passes and pixel 21 does not. For Nothing, minX is still
            // 1e9, so the first comparison is true for each pixel.
            if (x + 1 < minX || x > maxX || y + 1 < minY || y > maxY) {
                // Only the first stray pixel is described, to keep the message short. The scan
                // runs from the top row down, so this is the leftmost stray pixel of the highest
                // row that has one.
                if (out.outside++ == 0)
                    out.firstOutside = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside x " +
                                       std::to_string(minX) + ".." + std::to_string(maxX) + ", y " +
                                       std::to_string(minY) + ".." + std::to_string(maxY);
            }
        }
    }
    return out;
}

// Against the node's own claim.
Paint paintAlone(Node* node) { return paintWithin(node, node->getDrawExtent(), node->getNodeToParentTransform()); }

// Against the claim of the whole subtree (at the root, its parent's space is the screen).
Paint paintSubtree(Node* node) { return paintWithin(node, node->getSubtreeExtent(), AffineTransform::identity()); }

// The node's anchor lands in the middle of the screen, which leaves room on every side for paint
// that strays from the box.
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
    // These poses stand in for `kPoses` because they go up to a scale of 8 and the last one also
    // flips the picture, which `place` does not do.
    const Pose poses[] = {
        {"plain", 1.f, 1.f, 0.f, false, {0.5f, 0.5f}},
        {"blown up and turned", 8.f, 8.f, 15.f, false, {0.5f, 0.5f}},
        {"mirrored by scale", -6.f, 4.f, 0.f, false, {0.f, 1.f}},
        {"flipped and turned far", 5.f, 5.f, 200.f, true, {1.f, 0.f}},
    };
    // A texture marked as a placeholder still has a size, 40 by 24 here, and its sprite must claim
    // a box and paint inside it just as one with a loaded picture does.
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
            // Exactly one command means that the pixels counted below come from a single draw.
            // `paintAlone` visits the sprite again into a list of its own, so this one serves only
            // the count.
            ASSERT_EQ(list.size(), 1u) << pose.name;
            const DrawExtent extent = sprite->getDrawExtent();
            ASSERT_EQ(extent.kind, DrawExtent::Box) << pose.name;
            const Paint paint = paintAlone(sprite);
            const std::string name = std::string(pose.name) + (placeholder ? " (placeholder)" : "");
            // Without this, a sprite that drew nothing would pass the next check.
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
        // A factory rather than a node, so that each pose starts from a fresh one and nothing set
        // by `place` carries over. The lambdas return different node types, which std::function
        // converts to Node*.
        std::function<Node*()> make;
        // Decides both sides of the check: true expects a box and at least one painted pixel,
        // false expects Nothing and not a single one.
        bool paints;
    };
    // The change rate is the same for every display, so the cases differ only in sprite, type,
    // percentage, direction and midpoint.
    auto timer = [](Sprite* sprite, ProgressTimer::Type type, float percentage, bool reverse, Vec2 midpoint) {
        ProgressTimer* t = ProgressTimer::create(sprite);
        t->setType(type);
        t->setReverseDirection(reverse);
        t->setMidpoint(midpoint);
        t->setBarChangeRate(Vec2(1.f, 0.f));
        t->setPercentage(percentage);
        return t;
    };
    // The lambdas below capture these and `gone` by reference. That holds because the cases are
    // built and run before this function returns.
    const Vec2 centre(0.5f, 0.5f), corner(0.f, 0.f);
    const Case cases[] = {
        {"digits", [] { return LabelAtlas::create("0127", "sheets/sheet_a.png", 8, 16, '0'); }, true},
        {"digits outside the map", [] { return LabelAtlas::create("0z~9", "sheets/sheet_a.png", 8, 16, '0'); }, true},
        {"digits, empty text", [] { return LabelAtlas::create("", "sheets/sheet_a.png", 8, 16, '0'); }, false},
        {"digits, text emptied",
         [] {
             // The label has digits first and loses them afterwards, so a box left over from "55"
             // would fail the case. The emptied text and the cleared shapes further down work the
             // same way.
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
             // The left cap alone is 30 wide and the inset starts 10 in vertically, yet the whole
             // is asked to fit 12 by 6. The caps cannot keep their size, and the paint still has
             // to stay inside the claimed box.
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
        {"text", [] { return whiteText("Ag金币", 20); }, true},
        {"text, two lines, right in a narrow box",
         [] { return whiteText("金币不足\nAg", 18, Size(20, 0), TextHAlignment::RIGHT); }, true},
        {"text, centred low in a tall box",
         [] { return whiteText("Wy", 16, Size(60, 40), TextHAlignment::CENTER, TextVAlignment::BOTTOM); }, true},
        {"text, outlined",
         [] {
             Label* l = whiteText("WW", 20);
             l->enableOutline(Color4B(255, 0, 0, 255), 4);
             return l;
         },
         true},
        {"text, shadow far off, outlined",
         [] {
             // The shadow goes left and up while the outline grows on all sides, and the area of
             // height 10 is lower than the font size of 20. The box must therefore follow the
             // drawn letters and their effects, not the label's set dimensions.
             Label* l = whiteText("复活", 20, Size(30, 10), TextHAlignment::CENTER, TextVAlignment::CENTER);
             l->enableShadow(Color4B(0, 255, 0, 255), Size(-14, 11));
             l->enableOutline(Color4B(255, 0, 0, 255), 2);
             return l;
         },
         true},
        {"text, empty", [] { return whiteText("", 20); }, false},
        {"text, emptied",
         [] {
             Label* l = whiteText("abc", 20);
             // With no letters there is nothing to cast a shadow, so its offset alone must not
             // produce a box.
             l->enableShadow(Color4B(0, 255, 0, 255), Size(3, -3));
             l->setString("");
             return l;
         },
         false},
        {"shapes: bordered polygon, disc, segment, dot",
         [] {
             DrawNode* d = DrawNode::create();
             // The shapes reach well beyond this size: the segment goes down to y -12 - 4 = -16
             // and the dot right to x 22 + 3 = 25. The claim has to come from the shapes and not
             // from the content size.
             d->setContentSize(Size(10, 10));
             const Vec2 tri[3] = {Vec2(0, 0), Vec2(20, 4), Vec2(6, 18)};
             d->drawPolygon(tri, 3, Color4F(1, 0, 0, 1), 3.f, Color4F(0, 1, 0, 1));
             d->drawSolidCircle(Vec2(-10, 5), 6.f, 0.3f, 7, 2.f, 0.5f, Color4F(0, 0, 1, 1));
             d->drawSegment(Vec2(-4, -8), Vec2(14, -12), 4.f, Color4F(1, 1, 0, 1));
             d->drawDot(Vec2(22, 20), 3.f, Color4F(1, 0, 1, 1));
             return d;
         },
         true},
        {"shapes: a thick segment alone",
         [] {
             DrawNode* d = DrawNode::create();
             // Both ends lie at x 0, so a box around the end points alone would have no width. The
             // radius of 5 has to be added, giving x -5 to 5.
             d->drawSegment(Vec2(0, 0), Vec2(0, 12), 5.f, Color4F(1, 1, 1, 1));
             return d;
         },
         true},
        {"shapes: a border around a clear fill",
         [] {
             DrawNode* d = DrawNode::create();
             // This clear rectangle adds nothing. The polygon after it has a clear fill too but a
             // white border, so fill and border must be judged separately before a shape is
             // dropped as invisible.
             d->drawSolidRect(Vec2(0, 0), Vec2(4, 4), Color4F(0, 0, 0, 0));
             const Vec2 box[4] = {Vec2(0, 0), Vec2(16, 0), Vec2(16, 10), Vec2(0, 10)};
             d->drawPolygon(box, 4, Color4F(0, 0, 0, 0), 2.f, Color4F(1, 1, 1, 1));
             return d;
         },
         true},
        {"shapes: none", [] { return DrawNode::create(); }, false},
        {"shapes: only clear ones",
         [] {
             DrawNode* d = DrawNode::create();
             // Two ways of painting nothing: a large shape with alpha 0, and an opaque dot of
             // radius 0. Neither may add to the claim.
             d->drawSolidRect(Vec2(0, 0), Vec2(30, 30), Color4F(1, 1, 1, 0));
             d->drawDot(Vec2(5, 5), 0.f, Color4F(1, 1, 1, 1));
             return d;
         },
         false},
        {"shapes: cleared",
         [] {
             DrawNode* d = DrawNode::create();
             d->drawDot(Vec2(5, 5), 4.f, Color4F(1, 1, 1, 1));
             d->clear();
             return d;
         },
         false},
        {"tiles (placeholders where a tile set's picture is missing)",
         [] {
             // A map that fails to load gives null, which the loop's ASSERT_NE reports under this
             // case's name instead of the null being dereferenced here.
             TMXTiledMap* map =
                 TMXTiledMap::create(std::string(TEST_SOURCE_DIR) + "/engine/media/assets/map/enc_gzip.tmx");
             return map ? static_cast<Node*>(map->getLayer("ground")) : nullptr;
         },
         true},
        {"colour layer", [] { return LayerColor::create(Color4B(200, 10, 10, 255), 30, 20); }, true},
        {"gradient layer",
         [] {
             // The blend between the two colours stays clear of black, about (125, 0, 125) half
             // way, so every part of the gradient is counted as paint.
             LayerGradient* g = LayerGradient::create(Color4B(250, 0, 0, 255), Color4B(0, 0, 250, 255), Vec2(1, 1));
             g->setContentSize(Size(26, 18));
             return g;
         },
         true},
        {"colour layer of no size", [] { return LayerColor::create(Color4B(200, 10, 10, 255), 0, 20); }, false},
    };
    for (const Case& c : cases) {
        for (const Pose& pose : kPoses) {
            Node* node = c.make();
            ASSERT_NE(node, nullptr) << c.name;
            place(node, pose);
            const std::string name = std::string(c.name) + ", " + pose.name;
            // Asked after `place`, so the kind of claim must not depend on scale, rotation or
            // anchor.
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
    // A new display stands at zero per cent, so neither it nor the plain node above it has
    // anything to claim.
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Nothing);
    bar->setPercentage(40.f);
    ASSERT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Box);
    // The picture's width of 64 plus a margin of 1 on each side. At 40 per cent the claim is still
    // the whole picture's width, not the filled share of it.
    EXPECT_FLOAT_EQ(hud->getSubtreeExtent().box.size.width, 64.f + 2.f);
    bar->setPercentage(0.f);
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Nothing);
}

// Menus and their items paint only through their children.
TEST_F(DrawExtentTest, AMenuPaintsOnlyThroughItsItems) {
    // The second item has no picture of its own, so the pictures that give the menu its box come
    // from this one.
    MenuItemImage* item = MenuItemImage::create("sheets/sheet_a.png", "sheets/sheet_a.png", nullptr);
    ASSERT_NE(item, nullptr);
    Menu* menu = Menu::create({item, MenuItem::create()});
    EXPECT_EQ(menu->getDrawExtent().kind, DrawExtent::Nothing);
    EXPECT_EQ(item->getDrawExtent().kind, DrawExtent::Nothing);
    RenderList list;
    menu->visit(list);
    // An empty list would let the loop below pass without checking a single command.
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
    // Custom has no frame either, yet it claims Anywhere where the plain sprite above claims
    // Nothing. Its type therefore decides before its contents do.
    Custom custom;
    EXPECT_EQ(custom.getDrawExtent().kind, DrawExtent::Anywhere);
    class CustomNode : public Node {};
    CustomNode node;
    EXPECT_EQ(node.getDrawExtent().kind, DrawExtent::Anywhere);
    EXPECT_EQ(Layer::create()->getDrawExtent().kind, DrawExtent::Nothing) << "a plain layer";
    class CustomLayer : public Layer {};
    CustomLayer layer;
    EXPECT_EQ(layer.getDrawExtent().kind, DrawExtent::Anywhere);
    // A container that says it paints nothing cannot be made to paint.
    class Hud : public PaintsNothing<Layer> {};
    // Also a subclass of Layer, like CustomLayer, but PaintsNothing makes the promise on its
    // behalf, so it keeps the narrow claim.
    Hud hud;
    EXPECT_EQ(hud.getDrawExtent().kind, DrawExtent::Nothing);
}

// A clip paints no pixel of its own: what shows is its children's drawing,
// which the subtree's box bounds wherever the stencil moves, inverted or not.
TEST_F(DrawExtentTest, AClippedSubtreeStaysInsideItsChildrensBoxAsTheStencilMoves) {
    for (bool inverted : {false, true}) {
        for (const Pose& pose : kPoses) {
            DrawNode* stencil = DrawNode::create();
            stencil->drawSolidRect(Vec2(0, 0), Vec2(20, 40), Color4F(1, 1, 1, 1));
            ClippingNode* clip = ClippingNode::create(stencil);
            clip->setInverted(inverted);
            Sprite* picture = Sprite::create("sheets/sheet_a.png");
            ASSERT_NE(picture, nullptr);
            // With this anchor the picture starts at x 0 in the clip's space, which makes the
            // stencil positions below easy to compare with it.
            picture->setAnchorPoint(Vec2(0.f, 0.f));
            clip->addChild(picture);
            Node* holder = Node::create();
            holder->addChild(clip);
            // The pose goes on the holder, so the clip, its stencil and the picture are all
            // transformed together from above.
            place(holder, pose);
            EXPECT_EQ(clip->getDrawExtent().kind, DrawExtent::Nothing);
            const std::string name = std::string(pose.name) + (inverted ? ", inverted" : "");
            // Off the picture to the left, over it, off it to the right.
            int painted = 0;
            for (float x : {-60.f, -10.f, 0.f, 25.f, 50.f, 90.f}) {
                // The stencil is 20 wide and the picture spans x 0 to 64. At -60 the stencil
                // covers -60 to -40 and misses it, at -10 it covers -10 to 10 and overlaps the
                // left edge, at 50 it reaches 70 and overlaps the right edge, and at 90 it misses
                // again.
                stencil->setPosition(x, 5.f);
                // The box is expected even where the stencil hides the whole picture. It bounds
                // what may show and does not shrink to what does show.
                ASSERT_EQ(holder->getSubtreeExtent().kind, DrawExtent::Box) << name;
                const Paint paint = paintSubtree(holder);
                // Summed over all positions, because a stencil that is not inverted shows nothing
                // when it lies off the picture. Only the total has to be above zero.
                painted += paint.painted;
                EXPECT_EQ(paint.outside, 0) << name << ", stencil at " << x << ": " << paint.firstOutside;
            }
            EXPECT_GT(painted, 0) << name;
            // Without children the clip claims nothing, and paints nothing.
            clip->removeAllChildren();
            // The inverted clip is the telling case: its stencil lets through everything outside
            // itself, but without children there is nothing to let through.
            EXPECT_EQ(holder->getSubtreeExtent().kind, DrawExtent::Nothing) << name;
            EXPECT_EQ(paintSubtree(holder).painted, 0) << name;
        }
    }
}

// A text's and a shape list's boxes follow their changes, and the subtree
// above them sees each one.
TEST_F(DrawExtentTest, TextAndShapeBoxesFollowTheirChanges) {
    Node* hud = Node::create();
    Label* text = Label::createWithTTF("", font(), 20);
    DrawNode* shapes = DrawNode::create();
    hud->addChild(text);
    hud->addChild(shapes);
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Nothing);
    text->setString("WWW");
    ASSERT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Box);
    const float plain = hud->getSubtreeExtent().box.size.width;
    text->enableOutline(Color4B(255, 0, 0, 255), 5);
    // An outline of 5 adds 5 on the left and 5 on the right.
    EXPECT_FLOAT_EQ(hud->getSubtreeExtent().box.size.width, plain + 10.f);
    text->enableShadow(Color4B(0, 0, 0, 255), Size(30, 0));
    // The outline still reaches 5 to the left, and the shadow, moved by 30, now reaches further
    // right than the outline does: 5 + 30 = 35. The shadow gets no outline of its own, which would
    // have made it 40.
    EXPECT_FLOAT_EQ(hud->getSubtreeExtent().box.size.width, plain + 35.f);
    text->disableEffect();
    EXPECT_FLOAT_EQ(hud->getSubtreeExtent().box.size.width, plain);
    // Aligned right in a narrow box, the text reaches out to the left.
    text->setDimensions(10.f, 0.f);
    // Aligned left, the text starts at the area's left edge and runs over on the right. This edge
    // is kept to compare with the right-aligned text, which runs over on the left.
    const float left = hud->getSubtreeExtent().box.getMinX();
    text->setHorizontalAlignment(TextHAlignment::RIGHT);
    EXPECT_LT(hud->getSubtreeExtent().box.getMinX(), left);
    text->setString("");
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Nothing);
    shapes->drawDot(Vec2(100, 100), 10.f, Color4F(1, 1, 1, 1));
    ASSERT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Box);
    // The centre at 100, the radius of 10 and a margin of 1.
    EXPECT_FLOAT_EQ(hud->getSubtreeExtent().box.getMaxX(), 111.f);
    shapes->drawSegment(Vec2(0, 0), Vec2(0, 0), 3.f, Color4F(1, 1, 1, 1));
    // A segment of no length still paints a round spot, so its left edge is 0 - 3 - 1 = -4. The
    // dot is still in the list, and the box has to cover both.
    EXPECT_FLOAT_EQ(hud->getSubtreeExtent().box.getMinX(), -4.f);
    shapes->clear();
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Nothing);
    // A colour not known to be clear counts as painting.
    shapes->drawSolidRect(Vec2(0, 0), Vec2(4, 4), Color4F(1, 1, 1, std::nanf("")));
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Box);
    // The list is emptied before the next shape so that the following claim depends on that shape
    // alone.
    shapes->clear();
    // A shape the backend cannot place makes the claim "anywhere".
    shapes->drawDot(Vec2(std::nanf(""), 0.f), 2.f, Color4F(1, 1, 1, 1));
    // One shape without a usable position is enough, and the node above must pass Anywhere on
    // instead of folding it into a box.
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Anywhere);
    shapes->clear();
    // Anywhere lasts only as long as the shape that caused it.
    EXPECT_EQ(hud->getSubtreeExtent().kind, DrawExtent::Nothing);
}

// A widget paints through its renderers, which are not its children: its
// box follows theirs as they change, and one it lets go answers to it no more.
TEST_F(DrawExtentTest, AWidgetsBoxFollowsItsRenderers) {
    ui::Button* button = ui::Button::create("sheets/sheet_a.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getDrawExtent().kind, DrawExtent::Box);
    Node* screen = Node::create();
    screen->addChild(button);
    button->setPosition(Vec2(100, 80));
    ASSERT_EQ(screen->getSubtreeExtent().kind, DrawExtent::Box);
    // A copy, kept as the measure for the later boxes while the button's own one changes.
    const Rect picture = screen->getSubtreeExtent().box;
    auto paintsInside = [&](const char* what) {
        const Paint paint = paintSubtree(screen);
        EXPECT_GT(paint.painted, 0) << what;
        EXPECT_EQ(paint.outside, 0) << what << ": " << paint.firstOutside;
    };
    paintsInside("the picture");
    // A long title reaches past the picture, its shadow far below it.
    button->setTitleFontName(font());
    button->setTitleFontSize(30);
    // White, so that `paintWithin` counts the title's pixels.
    button->setTitleColor(Color3B(255, 255, 255));
    button->setTitleText("一个很长很长的标题");
    EXPECT_GT(screen->getSubtreeExtent().box.size.width, picture.size.width + 50.f);
    paintsInside("a long title");
    button->enableTitleShadow(Color4B(0, 255, 0, 255), Size(0, -50));
    // The shadow drops by 50, but the title's lower edge need not match the picture's, so only 20
    // of it is demanded.
    EXPECT_LT(screen->getSubtreeExtent().box.getMinY(), picture.getMinY() - 20.f);
    paintsInside("a title with its shadow far below");
    // Cleared, the title goes: the box is the picture's again.
    RefPtr<Label> title(button->getTitleRenderer());
    // The RefPtr taken above keeps the label alive once the button lets it go, so the checks that
    // follow can still use it.
    ASSERT_TRUE(title);
    // This link is how a renderer's changes reach the button, since the label is not its child and
    // has no parent to tell.
    EXPECT_EQ(title->getExtentOwner(), button);
    button->setTitleText("");
    // The link must go together with the title, or a label that outlives its use would go on
    // changing the box of a button that no longer draws it.
    EXPECT_EQ(title->getExtentOwner(), nullptr);
    EXPECT_FLOAT_EQ(screen->getSubtreeExtent().box.size.width, picture.size.width);
    title->setString("一个更长更长更长的标题");
    // The longer text changes only the detached label, so the screen's box must still have the
    // width of the picture.
    EXPECT_FLOAT_EQ(screen->getSubtreeExtent().box.size.width, picture.size.width);
}

}  // namespace
