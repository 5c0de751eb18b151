// The tutorial spotlight: pushed one frame after it is asked for, over a
// screenshot; a hole with a strict edge; the hit action once, before the pop.
#include <gtest/gtest.h>

#include "kit/GuideScene.h"
#include "app/ShellTestSupport.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/Layer.h"
#include "engine/draw/Sprite.h"

namespace {

using namespace engine;

// base_ is the scene the spotlight covers. The tests compare it with the running scene to tell
// whether the spotlight is still up or has been popped.
class GuideSceneTest : public shelltest::ShellEnv {
protected:
    // A spotlight over a bare scene, shown and running.
    GuideScene* openSpotlight(Vec2 centre, float radius, GuideScene::HitAction hit, bool hand = false,
                              const std::string& hint = "") {
        base_ = runBareScene();
        // showGuide() does nothing without a running scene, so the base scene gets a frame before
        // the spotlight is asked for.
        frames(1);
        GuideScene::showGuide(centre, radius, hint, std::move(hit), hand, nullptr);
        // The push waits for the next frame. The cast then gives null if no spotlight is on top,
        // which is why callers assert the result before using it.
        frames(1);
        return dynamic_cast<GuideScene*>(director()->getRunningScene());
    }
    Scene* base_ = nullptr;
};

TEST_F(GuideSceneTest, AskedForInAFrameItCoversTheRunningSceneFromTheNext) {
    Scene* base = runBareScene();
    frames(1);
    int asked = 0;
    // An interval of 0 calls this in each frame the scene is updated; the counter lets only the
    // first call ask, so a single spotlight is pushed.
    base->schedule(
        [&](float) {
            if (asked++ == 0) GuideScene::showGuide(Vec2(640.f, 360.f), 100.f, "", nullptr, false, nullptr);
        },
        0.f, "ask");
    frames(1);  // frame N: asked during the update
    EXPECT_EQ(director()->getRunningScene(), base) << "still the scene of frame N";
    frames(1);  // frame N + 1
    auto* guide = dynamic_cast<GuideScene*>(director()->getRunningScene());
    ASSERT_NE(guide, nullptr);
    // The spotlight is pushed over the base scene and does not replace it: index 0 is the base and
    // index 1 the spotlight, so a pop can bring the base back.
    ASSERT_EQ(director()->getSceneStack().size(), 2u);
    EXPECT_EQ(director()->getSceneStack()[0], base) << "the covered scene stays alive below";

    // The screenshot at depth 0 under the spotlight's layer at depth 10.
    Sprite* shot = nullptr;
    for (Node* child : guide->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) shot = s;
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPosition(), Vec2(640.f, 360.f));
    EXPECT_EQ(shot->getLocalZOrder(), 0);
    EXPECT_EQ(guide->getGuideLayer()->getLocalZOrder(), 10);
}

TEST_F(GuideSceneTest, TheVeilHasAHoleOfTheRadius) {
    GuideScene* guide = openSpotlight(Vec2(220.f, 355.f), 150.f, nullptr, true, "ui_guide_20.png");
    ASSERT_NE(guide, nullptr);
    ClippingNode* clip = nullptr;
    Sprite* hint = nullptr;
    // The veil and the hint have no names to look them up by, so they are found by type among the
    // layer's direct children.
    for (Node* child : guide->getGuideLayer()->getChildren()) {
        if (auto* c = dynamic_cast<ClippingNode*>(child)) clip = c;
        if (auto* s = dynamic_cast<Sprite*>(child)) hint = s;
    }
    ASSERT_NE(clip, nullptr);
    // An inverted clip draws its content where the stencil is not. The stencil's shape therefore
    // becomes the hole: the centre is bare, and (220, 520), 165 above it and outside the radius of
    // 150, is veiled.
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FALSE(clip->isPointVisible(Vec2(220.f, 355.f))) << "no veil in the hole";
    EXPECT_TRUE(clip->isPointVisible(Vec2(220.f, 520.f))) << "veil outside it";
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), Vec2(640.f, 550.f));
    EXPECT_EQ(logsContaining("missing"), 0) << "the hint and the hand are supplied";
}

TEST_F(GuideSceneTest, OnlyATouchStrictlyInsideTheHoleHits) {
    struct Case {
        Vec2 at;
        bool hits;
    };
    // The test is distance < radius. At a radius of 150, y 504 is 149 away and hits, y 505 is
    // exactly 150 and misses, and x 371 is 151 away.
    const Case cases[] = {
        {Vec2(220.f, 504.f), true},   // 149 from the centre
        {Vec2(220.f, 505.f), false},  // on the edge
        {Vec2(371.f, 355.f), false},  // outside
        {Vec2(220.f, 355.f), true},   // the centre
    };
    for (const Case& c : cases) {
        int hits = 0;
        GuideScene* guide = openSpotlight(Vec2(220.f, 355.f), 150.f, [&] { ++hits; });
        ASSERT_NE(guide, nullptr);
        tap(c.at);
        EXPECT_EQ(hits, c.hits ? 1 : 0) << c.at.x << "," << c.at.y;
        // A hit pops the spotlight within the frame of the tap, so the base scene runs again;
        // after a miss the spotlight stays on top.
        EXPECT_EQ(director()->getRunningScene() == guide, !c.hits) << "a miss is taken and changes nothing";
        EXPECT_EQ(director()->getRunningScene() == base_, c.hits);
        // Each case opens its own scenes. Without the reset, the spotlight that a miss leaves up
        // would still be on the stack for the next case.
        director()->reset();
    }
}

TEST_F(GuideSceneTest, TheHitActionRunsOnceBeforeThePopEvenForTwoTouchesInAFrame) {
    int hits = 0;
    bool spotlightOnTopWhenHit = false;
    GuideScene* guide = nullptr;
    // guide is captured by reference because the action is built before openSpotlight() returns
    // the pointer; it is set by the time a touch can run the action.
    guide = openSpotlight(Vec2(640.f, 360.f), 100.f, [&] {
        ++hits;
        spotlightOnTopWhenHit = director()->getSceneStack().back() == guide;
    });
    ASSERT_NE(guide, nullptr);
    // Both touches lie in the hole, 0 and 10 from the centre, and are handled in the same frame.
    // The second must neither run the action again nor pop again, as a second pop would take the
    // base scene too.
    director()->queueTouchBegan(1, Vec2(640.f, 360.f));
    director()->queueTouchBegan(2, Vec2(650.f, 360.f));
    frames(1);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(spotlightOnTopWhenHit);
    ASSERT_EQ(director()->getSceneStack().size(), 1u) << "popped once, the covered scene stays";
    EXPECT_EQ(director()->getRunningScene(), base_);
}

TEST_F(GuideSceneTest, WithoutARunningSceneNothingIsShown) {
    GuideScene::showGuide(Vec2(640.f, 360.f), 100.f, "", nullptr, false, nullptr);
    // The request is dropped with a single log line; it is not kept for a scene that starts later.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(logsContaining("no running scene"), 1);
}

}  // namespace
