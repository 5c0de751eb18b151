// The HUD's bars: the life bar's slide, sizes and clamp; the energy ring's
// full charge, the skill's drain and the relay's reset; the bonus ring.
// Stepped at the host's 1/60 s inside a running scene.
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/media/Audio.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/EnergyBar.h"
#include "play/IncentiveBar.h"
#include "play/LifeBar.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

// Drives the three HUD bars through their setters, steps frames and reads the result back through
// getters. A bar whose slide, move or drain is under test goes through onStage first, since it
// only steps inside a running scene; tests that read what a setter does at once create the bar
// alone. Timed checks come in pairs, one just before the expected end and one just after, so a
// change of speed or duration fails on one side or the other.
class HudBarsTest : public WorldEnv {
protected:
    // The node in a running scene, so its updates and actions step.
    template <class T>
    T* onStage(T* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        return node;
    }
};

TEST_F(HudBarsTest, LifeBarSlidesAtTenOrAHundredPointsASecondAndStopsOnTheTarget) {
    struct Case {
        const char* name;
        int maxLife;
        int life;
        bool fast;
        // Distance over speed times 60: from the starting 100 down to 80 at 10 points a second is
        // 20 / 10 * 60 = 120, and the fast fall to 0 at 100 a second is 100 / 100 * 60 = 60.
        int frames;  // to reach the target at 1/60 s
    } cases[] = {
        {"at rest", 100, 100, false, 0},
        {"down to 80", 100, 80, false, 120},  // 2 s
        {"death, fast", 100, 0, true, 60},    // 1 s
        {"up from 100 to 120", 150, 120, false, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // onStage runs a new scene for each case, so the director is reset before it.
        Director::getInstance()->reset();
        LifeBar* bar = onStage(LifeBar::create());
        bar->setMaxLife(c.maxLife);
        EXPECT_EQ(bar->getShownLife(), 100.f) << "a new maximum restarts the bar at 100";
        bar->setLife(c.life, c.fast);
        // The case at rest has 0 frames and nothing to slide, so it skips the early check, which
        // would otherwise ask for -1 frames.
        if (c.frames > 1) {
            hostFrames(c.frames - 1);
            EXPECT_NE(bar->getShownLife(), static_cast<float>(c.life)) << "still sliding a frame early";
            // One frame before the end a single step may remain: 10 / 60 = 0.167 points, or 100 /
            // 60 = 1.667 when fast. The tolerances sit just above those.
            EXPECT_NEAR(bar->getShownLife(), static_cast<float>(c.life), c.fast ? 1.7f : 0.17f);
        }
        // One frame for the last step and one to spare for rounding in the summed steps. The 30
        // after it show that the bar then stays put.
        hostFrames(2);
        EXPECT_EQ(bar->getShownLife(), static_cast<float>(c.life)) << "the step never overshoots";
        hostFrames(30);
        EXPECT_EQ(bar->getShownLife(), static_cast<float>(c.life));
        // The stencil shows lifewidth (2) units a point.
        const auto& shapes = bar->getStencil()->getPrimitives();
        ASSERT_EQ(shapes.size(), 1u);
        // points[2] is the corner opposite points[0], so its x is the visible width: a life of 80
        // gives 160.
        EXPECT_FLOAT_EQ(shapes[0].points[2].x, 2.f * static_cast<float>(c.life));
        EXPECT_EQ(shapes[0].points[0], Vec2(0.f, -34.f));
        EXPECT_EQ(shapes[0].points[2].y, 34.f);
    }
}

TEST_F(HudBarsTest, LifeBarMaximumIsAtLeastOneAndASmallMaximumShowsFullFromTheStart) {
    // 0 and -5 are raised to 1, and 1 is the smallest value kept as it is. One point at 2 units
    // gives the width of 2.
    for (int n : {0, -5, 1}) {
        SCOPED_TRACE(n);
        LifeBar* bar = LifeBar::create();
        bar->setMaxLife(n);
        EXPECT_EQ(bar->getMaxLife(), 1.f);
        EXPECT_EQ(bar->getFullWidth(), 2.f);
        EXPECT_EQ(bar->getSlot()->getContentSize(), Size(2.f, 29.f));
    }
    // A maximum of 60: shown starts at 100, so the visible part covers the
    // whole bar (and more) until the shown value falls below 60.
    LifeBar* bar = onStage(LifeBar::create());
    bar->setMaxLife(60);
    bar->setLife(60, false);
    hostFrames(1);
    EXPECT_GT(bar->getShownWidth(), bar->getFullWidth());
    // From 100 to 60 at 10 points a second takes 4 s, or 240 frames. With the frame above, 242
    // have passed.
    hostFrames(241);
    EXPECT_EQ(bar->getShownLife(), 60.f);
    EXPECT_EQ(bar->getShownWidth(), bar->getFullWidth());
    // 60 points at 2 units end the visible part at x 120, so the two probes lie one unit either
    // side of that edge.
    EXPECT_TRUE(bar->getClip()->isPointVisible(bar->convertToWorldSpace(Vec2(119.f, 0.f))));
    EXPECT_FALSE(bar->getClip()->isPointVisible(bar->convertToWorldSpace(Vec2(121.f, 0.f))));
}

TEST_F(HudBarsTest, EnergyFullAnnouncesOnceAndLowersTheBar) {
    EnergyBar* bar = onStage(EnergyBar::create());
    bar->setPosition(EnergyBar::kRestPosition);
    bar->setMaxEnergy(100.f);
    bar->setEnergy(99.f);
    EXPECT_FLOAT_EQ(bar->getRingPercentage(), 99.f);
    EXPECT_FALSE(bar->isFull());
    bar->setEnergy(100.f);
    EXPECT_TRUE(bar->isFull());
    EXPECT_TRUE(bar->getFullEffect()->isVisible());
    EXPECT_EQ(bar->getFullEffect()->getCurrent(0)->animation, "active");
    EXPECT_EQ(soundsPlayed("sound/nengliang.wav"), 1);
    hostFrames(12);
    EXPECT_GT(bar->getPositionY(), 440.f) << "moving down over 0.4 s";
    // The 0.4 s move takes 24 frames. The first wait stops halfway through it, and this one brings
    // the total to 26, so the position can be compared exactly.
    hostFrames(14);
    EXPECT_EQ(bar->getPosition(), EnergyBar::kFullPosition);
    // 150 of 100 is held at 100 % on the ring. The bar is already full, so the announcement is not
    // repeated.
    bar->setEnergy(150.f);
    EXPECT_EQ(bar->getRingPercentage(), 100.f);
    EXPECT_EQ(soundsPlayed("sound/nengliang.wav"), 1) << "once per charge";
}

TEST_F(HudBarsTest, SkillDrainsTheRingOverItsTimeThenTheBarRises) {
    EnergyBar* bar = onStage(EnergyBar::create());
    bar->setPosition(EnergyBar::kRestPosition);
    bar->setMaxEnergy(100.f);
    bar->setEnergy(100.f);
    // Lets the 24-frame move down finish, so that the position check during the drain is exact.
    hostFrames(30);
    bar->clearEnergy(5.f);
    EXPECT_EQ(bar->getRingPercentage(), 100.f);
    EXPECT_TRUE(bar->isDraining());
    // The energy drops to 0 at once while the ring still shows 100. From here the ring follows the
    // skill's time and not the energy.
    EXPECT_EQ(bar->getEnergy(), 0.f);
    hostFrames(150);  // 2.5 s
    EXPECT_NEAR(bar->getRingPercentage(), 50.f, 0.5f);
    EXPECT_TRUE(bar->getFullEffect()->isVisible()) << "the effect plays while the skill runs";
    EXPECT_EQ(bar->getPosition(), EnergyBar::kFullPosition);
    // 299 of the drain's 300 frames are now gone, so it must still be running. The next two carry
    // it past the end.
    hostFrames(149);
    EXPECT_TRUE(bar->isDraining());
    hostFrames(2);
    EXPECT_FALSE(bar->isDraining());
    EXPECT_EQ(bar->getRingPercentage(), 0.f);
    EXPECT_FALSE(bar->getFullEffect()->isVisible());
    EXPECT_FALSE(bar->isFull());
    hostFrames(26);
    EXPECT_EQ(bar->getPosition(), EnergyBar::kRestPosition);
    // Charging again announces again.
    bar->setEnergy(100.f);
    EXPECT_EQ(soundsPlayed("sound/nengliang.wav"), 2);
}

TEST_F(HudBarsTest, RelayPutsTheBarBackAtOnceEvenMidMoveAndTheNextFrameEndsTheDrain) {
    EnergyBar* bar = onStage(EnergyBar::create());
    bar->setPosition(EnergyBar::kRestPosition);
    bar->setMaxEnergy(100.f);
    bar->setEnergy(100.f);
    hostFrames(10);  // the move down is still running
    bar->clearEnergy(5.f);
    // Without a time the call cuts the running drain short. Position, effect and full flag change
    // inside the call, while the ring and the draining flag wait for the next frame.
    bar->clearEnergy();
    EXPECT_EQ(bar->getPosition(), EnergyBar::kRestPosition);
    EXPECT_FALSE(bar->getFullEffect()->isVisible());
    EXPECT_FALSE(bar->isFull());
    EXPECT_TRUE(bar->isDraining()) << "left to the next frame";
    EXPECT_EQ(bar->getRingPercentage(), 100.f);
    hostFrames(1);
    EXPECT_FALSE(bar->isDraining());
    EXPECT_EQ(bar->getRingPercentage(), 0.f);
    // The interrupted move had 14 of its 24 frames left, so one that was still running would have
    // shown itself by now.
    hostFrames(30);
    EXPECT_EQ(bar->getPosition(), EnergyBar::kRestPosition) << "the stopped move does not carry it off";
}

TEST_F(HudBarsTest, EnergyBarShowsTheSkillIconAboveTheRing) {
    EnergyBar* bar = EnergyBar::create();
    bar->setSkill(1003);
    ASSERT_NE(bar->getSkillIcon(), nullptr);
    EXPECT_EQ(bar->getSkillIcon()->getFrameName(), "skill_1003.png");
    EXPECT_EQ(bar->getChildren().back(), bar->getSkillIcon());
    bar->setSkill(1004);
    EXPECT_EQ(bar->getSkillIcon()->getFrameName(), "skill_1004.png");
    // A second icon added without removing the first would make 6 children.
    EXPECT_EQ(bar->getChildren().size(), 5u) << "the old icon went";
    bar->setMaxEnergy(0.f);
    EXPECT_EQ(bar->getMaxEnergy(), 1.f);
}

TEST_F(HudBarsTest, BonusRingRunsFromHalfToWholeAndIsClampedWhereDrawn) {
    struct Case {
        float progress;
        // The ring is 50 + progress / 2, held to 0..100: 50 gives 75, and 140 gives 120, cut to
        // 100. The limit applies to the ring and not to the progress, so -100 gives 0 and not 50.
        // NAN must also come out as 0.
        float ring;
    } cases[] = {{0.f, 50.f}, {50.f, 75.f}, {100.f, 100.f}, {140.f, 100.f}, {-100.f, 0.f}, {NAN, 0.f}};
    IncentiveBar* bar = IncentiveBar::create();
    ASSERT_NE(bar->getRing(), nullptr);
    EXPECT_EQ(bar->getRing()->getType(), ProgressTimer::Type::RADIAL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        bar->setProgress(c.progress);
        EXPECT_EQ(bar->getRingPercentage(), c.ring);
    }
}

}  // namespace
