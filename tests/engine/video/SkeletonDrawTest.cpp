// A skeleton drawn off-screen part by part: the fixture figure (spine/figure.*
// of the media tests: a red square on the hip, a turned three-coloured strip
// along the arm, a half-clear red square on the hand) in its setup pose and
// half way through its swing, checked pixel by pixel at hand-computed points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/media/MediaSupport.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonData.h"
#include "engine/video/VideoSystem.h"

using namespace engine;

namespace {

constexpr int kSize = 160;

class SkeletonDrawTest : public media_test::MediaAssetsTest {
protected:
    void SetUp() override {
        MediaAssetsTest::SetUp();
        figure =
            RefPtr<SkeletonAnimation>(SkeletonAnimation::createWithJsonFile("spine/figure.json", "spine/figure.atlas"));
        ASSERT_TRUE(figure) << logs.joined();
    }
    void TearDown() override {
        figure = nullptr;
        SkeletonData::purgeCache();
        MediaAssetsTest::TearDown();
    }

    void draw() {
        RefPtr<Scene> scene(Scene::create());
        scene->addChild(figure.get());
        RenderList list;
        scene->visit(list);
        video.drawFrame(list);
        scene->removeAllChildren();
    }

    // The pixel at a design point (origin lower-left; the canvas is cleared to black).
    Color3B at(float x, float y) const {
        const uint8_t* p = video.lastFrame()->pixel(static_cast<int>(x), kSize - 1 - static_cast<int>(y));
        return {p[0], p[1], p[2]};
    }

    RefPtr<SkeletonAnimation> figure;
    OffscreenVideoSystem video{kSize, kSize};
};

const Color3B kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

TEST_F(SkeletonDrawTest, SetupPoseDrawsEachRegionAtItsBoneTheRotatedOneUpright) {
    draw();
    EXPECT_EQ(at(40, 30), kRed);    // the hip's square
    EXPECT_EQ(at(20, 30), kBlack);  // nothing left of it
    // The strip from the arm (60, 30) to 90: green, then white over black, then blue.
    EXPECT_EQ(at(62, 30), kGreen);
    EXPECT_EQ(at(75, 33), kWhite);
    EXPECT_EQ(at(75, 27), kBlack);
    EXPECT_EQ(at(88, 30), kBlue);
    EXPECT_EQ(at(75, 37), kBlack);  // above the strip
    // The hand's square at (100, 30), half clear over black.
    const Color3B tip = at(100, 30);
    EXPECT_NEAR(tip.r, 128, 8);
    EXPECT_EQ(tip.g, 0);
}

TEST_F(SkeletonDrawTest, HalfWayThroughTheSwingThePartsHaveMovedWithTheirBones) {
    figure->setAnimation(0, "swing", false);
    for (int i = 0; i < 30; ++i) figure->advance(1.f / 60.f);  // 0.5 s: hip at 45 degrees, arm scaled 1.5
    draw();
    EXPECT_EQ(at(40, 30), kRed);
    EXPECT_EQ(at(88, 30), kBlack);  // where the strip was
    // Along the arm from (57.7, 47.7) at 45 degrees.
    EXPECT_EQ(at(63, 53), kGreen);
    EXPECT_EQ(at(71.5f, 65.7f), kWhite);
    EXPECT_EQ(at(75.7f, 61.5f), kBlack);
    EXPECT_EQ(at(84.2f, 74.2f), kBlue);
    EXPECT_NEAR(at(100, 90).r, 128, 8);  // the hand, upright, at (100.1, 90.1)
}

TEST_F(SkeletonDrawTest, TheNodesTintAndOpacityMultiplyEachPart) {
    figure->setColor(Color3B(0, 255, 0));
    draw();
    EXPECT_EQ(at(75, 33), kGreen);  // white through a green tint
    EXPECT_EQ(at(40, 30), kBlack);  // red through it
    figure->setOpacity(0);
    draw();
    EXPECT_EQ(at(62, 30), kBlack);
}

}  // namespace
