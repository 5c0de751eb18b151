// What a node says it can paint (getDrawExtent) holds for what the software
// backend paints: a sprite drawn alone leaves every pixel outside its box's
// image untouched, in every pose the culling walk relies on.
#include <algorithm>
#include <string>

#include "engine/draw/DrawSupport.h"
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
            // The box's image on the screen.
            const AffineTransform& t = list.commands()[0].transform;
            const Rect& b = extent.box;
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (const Vec2& p : {Vec2(b.getMinX(), b.getMinY()), Vec2(b.getMaxX(), b.getMinY()),
                                  Vec2(b.getMinX(), b.getMaxY()), Vec2(b.getMaxX(), b.getMaxY())}) {
                const Vec2 w = t.apply(p);
                minX = std::min(minX, w.x);
                maxX = std::max(maxX, w.x);
                minY = std::min(minY, w.y);
                maxY = std::max(maxY, w.y);
            }
            OffscreenVideoSystem video(kW, kH);
            video.drawFrame(list);
            const Image& img = *video.lastFrame();
            int painted = 0, outside = 0;
            std::string firstOutside;
            for (int row = 0; row < kH; ++row) {
                for (int x = 0; x < kW; ++x) {
                    const uint8_t* p = img.pixel(x, row);
                    if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                    ++painted;
                    // The pixel's square in design units (y up) must touch the box's image.
                    const float y = static_cast<float>(kH - 1 - row);
                    if (x + 1 < minX || x > maxX || y + 1 < minY || y > maxY) {
                        if (outside++ == 0)
                            firstOutside = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    }
                }
            }
            EXPECT_GT(painted, 0) << pose.name << (placeholder ? " (placeholder)" : "");
            EXPECT_EQ(outside, 0) << pose.name << (placeholder ? " (placeholder)" : "") << ": " << firstOutside
                                  << " outside x " << minX << ".." << maxX << ", y " << minY << ".." << maxY;
        }
    }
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
