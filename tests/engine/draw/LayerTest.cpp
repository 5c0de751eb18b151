// Colour and gradient layers, draw nodes, clipping nodes and progress timers.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/draw/DrawSupport.h"
#include "engine/core/Action.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "NodeInspector.h"

using namespace engine;

namespace {

class DrawLayerTest : public draw_test::DrawEnv {};

TEST_F(DrawLayerTest, ColourLayerHoldsColourSizeAndItsOwnOpacity) {
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 150));
    EXPECT_EQ(veil->getContentSize(), Size(1280, 720));
    EXPECT_EQ(veil->getColor4B(), Color4B(0, 0, 0, 150));
    LayerColor* panel = LayerColor::create(Color4B(10, 20, 30, 153), 520, 530);
    EXPECT_EQ(panel->getContentSize(), Size(520, 530));
    EXPECT_EQ(panel->getColor(), Color3B(10, 20, 30));
    EXPECT_TRUE(panel->isIgnoreAnchorPointForPosition());

    // Children of a translucent layer are not dimmed, and fading the layer leaves them alone.
    Sprite* child = Sprite::create("png_5x3.png");
    veil->addChild(child);
    veil->setOpacity(0);
    EXPECT_EQ(child->getOpacity(), 255);
    RenderList list;
    veil->visit(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.commands()[0].opacity, 0);
    EXPECT_EQ(list.commands()[1].opacity, 255);

    nlohmann::json dump = NodeInspector().state(*panel);
    EXPECT_EQ(dump["color"], nlohmann::json({10, 20, 30}));
    EXPECT_EQ(dump["opacity"], 153);
    EXPECT_EQ(LayerColor::create()->getColor4B(), Color4B(0, 0, 0, 0));
}

TEST_F(DrawLayerTest, GradientLayer) {
    LayerGradient* g = LayerGradient::create(Color4B(255, 255, 255, 255), Color4B(0, 0, 0, 255));
    g->setContentSize(Size(1280, 720));
    g->setStartColor(Color3B(1, 2, 3));
    g->setEndColor(Color3B(4, 5, 6));
    g->setEndOpacity(7);
    EXPECT_EQ(g->getStartColor(), Color3B(1, 2, 3));
    EXPECT_EQ(g->getEndColor(), Color3B(4, 5, 6));
    EXPECT_EQ(g->getStartOpacity(), 255);
    EXPECT_EQ(g->getEndOpacity(), 7);
    EXPECT_EQ(g->getVector(), Vec2(0, -1));
    nlohmann::json dump = NodeInspector().state(*g);
    EXPECT_EQ(dump["endColor"], nlohmann::json({4, 5, 6}));
    EXPECT_EQ(dump["class"], "LayerGradient");
}

TEST_F(DrawLayerTest, DrawNodeRecordsPrimitivesUntilCleared) {
    DrawNode* d = DrawNode::create();
    const Vec2 box[4] = {{0, -34}, {100, -34}, {100, 34}, {0, 34}};
    d->drawPolygon(box, 4, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0));
    d->drawSolidCircle(Vec2(300, 300), 50, 0, 36, Color4F(1, 1, 1, 1));
    d->drawPolygon(box, 2, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0));  // too few points: nothing
    ASSERT_EQ(d->getPrimitives().size(), 2u);
    const auto& poly = d->getPrimitives()[0];
    EXPECT_EQ(poly.kind, DrawNode::Primitive::Kind::POLYGON);
    EXPECT_EQ(poly.points.size(), 4u);
    const auto& circle = d->getPrimitives()[1];
    EXPECT_EQ(circle.kind, DrawNode::Primitive::Kind::SOLID_CIRCLE);
    EXPECT_EQ(circle.points.size(), 36u);
    EXPECT_EQ(circle.radius, 50.f);
    EXPECT_NEAR(circle.points[0].x, 350.f, 1e-3);
    EXPECT_NEAR(circle.points[9].y, 350.f, 1e-3);  // a quarter turn, anticlockwise

    struct Probe {
        Vec2 p;
        bool inside;
    } probes[] = {{{50, 0}, true},    {{100, 34}, true},   {{101, 0}, false}, {{300, 300}, true},
                  {{300, 349}, true}, {{300, 351}, false}, {{200, 0}, false}};
    for (const Probe& pr : probes) EXPECT_EQ(d->containsPoint(pr.p), pr.inside) << pr.p.x << "," << pr.p.y;

    d->clear();
    EXPECT_TRUE(d->getPrimitives().empty());
    EXPECT_FALSE(d->containsPoint(Vec2(50, 0)));
    d->drawSolidRect(Vec2(0, -34), Vec2(40, 34), Color4F(1, 1, 1, 1));
    EXPECT_TRUE(d->containsPoint(Vec2(20, 0)));
    EXPECT_FALSE(d->containsPoint(Vec2(50, 0)));
}

TEST_F(DrawLayerTest, ClippingNodeNormalAndInverted) {
    Scene* scene = runScene();
    DrawNode* hole = DrawNode::create();
    hole->drawSolidCircle(Vec2(0, 0), 100, 0, 36, Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(hole);
    clip->setPosition(640, 360);
    scene->addChild(clip);
    EXPECT_EQ(clip->getStencil(), hole);
    EXPECT_EQ(hole->getParent(), nullptr);  // not a child
    EXPECT_TRUE(hole->isRunning());         // but it runs with the clipping node

    EXPECT_TRUE(clip->isPointInStencil(Vec2(640, 360)));
    EXPECT_TRUE(clip->isPointVisible(Vec2(700, 360)));
    EXPECT_FALSE(clip->isPointVisible(Vec2(800, 360)));
    clip->setInverted(true);
    EXPECT_FALSE(clip->isPointVisible(Vec2(700, 360)));
    EXPECT_TRUE(clip->isPointVisible(Vec2(800, 360)));
    // The stencil moves with the clipping node.
    clip->setPosition(100, 100);
    EXPECT_TRUE(clip->isPointInStencil(Vec2(150, 100)));
    EXPECT_FALSE(clip->isPointInStencil(Vec2(640, 360)));

    clip->setAlphaThreshold(2.f);
    EXPECT_EQ(clip->getAlphaThreshold(), 1.f);
    clip->setAlphaThreshold(0.05f);
    nlohmann::json dump = NodeInspector().state(*clip);
    EXPECT_EQ(dump["inverted"], true);
    EXPECT_EQ(dump["stencil"], "DrawNode");
    EXPECT_NEAR(dump["alphaThreshold"].get<double>(), 0.05, 1e-6);

    // A plain node as the stencil clips to its content rectangle.
    Node* bar = Node::create();
    bar->setContentSize(Size(50, 10));
    clip->setStencil(bar);
    clip->setInverted(false);
    EXPECT_FALSE(hole->isRunning());
    EXPECT_TRUE(clip->isPointVisible(Vec2(125, 105)));
    EXPECT_FALSE(clip->isPointVisible(Vec2(125, 115)));

    // Removal stops the stencil too.
    clip->removeFromParent();
    EXPECT_FALSE(bar->isRunning());
}

TEST_F(DrawLayerTest, StencilActionsRunWhileTheClippingNodeRuns) {
    Scene* scene = runScene();
    DrawNode* stencil = DrawNode::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    scene->addChild(clip);
    stencil->runAction(MoveBy::create(0.f, Vec2(10, 0)));
    frame();
    EXPECT_EQ(stencil->getPosition(), Vec2(10, 0));
}

class DrawProgressTest : public draw_test::DrawEnv {};

TEST_F(DrawProgressTest, PercentageIsClamped) {
    ProgressTimer* ring = ProgressTimer::create(Sprite::createWithSpriteFrameName("c_upright.png"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getContentSize(), Size(16, 8));
    EXPECT_EQ(ring->getType(), ProgressTimer::Type::RADIAL);
    struct Case {
        float in, out;
    } cases[] = {{0, 0}, {37.5f, 37.5f}, {100, 100}, {150, 100}, {-5, 0}, {NAN, 0}, {INFINITY, 100}, {-INFINITY, 0}};
    for (const Case& c : cases) {
        ring->setPercentage(c.in);
        EXPECT_EQ(ring->getPercentage(), c.out) << c.in;
    }
    ring->setPercentage(25);
    EXPECT_FLOAT_EQ(ring->getSweepDegrees(), 90.f);
    ring->setReverseDirection(true);
    EXPECT_FLOAT_EQ(ring->getSweepDegrees(), -90.f);
    nlohmann::json dump = NodeInspector().state(*ring);
    EXPECT_EQ(dump["percentage"], 25.0);
    EXPECT_EQ(dump["type"], "radial");
    EXPECT_EQ(dump["frame"], "c_upright.png");
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(DrawProgressTest, BarFillsFromTheMidpointAlongTheChangeRate) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("sheets/sheet_a.png"));  // 64 x 32
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    struct Case {
        float percent;
        Rect shown;
    } fromLeft[] = {
        {0, Rect(0, 0, 0, 32)}, {25, Rect(0, 0, 16, 32)}, {100, Rect(0, 0, 64, 32)}, {130, Rect(0, 0, 64, 32)}};
    for (const Case& c : fromLeft) {
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->getBarRect(), c.shown) << c.percent;
    }
    // From the right, and from the middle both ways.
    bar->setMidpoint(Vec2(1, 0));
    bar->setPercentage(25);
    EXPECT_EQ(bar->getBarRect(), Rect(48, 0, 16, 32));
    bar->setMidpoint(Vec2(0.5f, 0.5f));
    bar->setBarChangeRate(Vec2(1, 1));
    bar->setPercentage(50);
    EXPECT_EQ(bar->getBarRect(), Rect(16, 8, 32, 16));
    // Out-of-range settings are clamped.
    bar->setMidpoint(Vec2(-1, 2));
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 1));
    bar->setBarChangeRate(Vec2(3, -1));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
}

}  // namespace
