/*
 * Checks how long a skeletal effect node lives in a running scene: when it counts as over and when
 * it leaves its parent. The tests add an effect to the scene the fixture has started, step the
 * director in 1/64 s frames, and watch the skeleton's track 0, isOver and the scene's children. An
 * empty track makes the effect over, and the next frame removes it. An effect without a skeleton
 * stays, even after stop.
 */
#include <gtest/gtest.h>

#include "RunnerSupport.h"
#include "engine/core/Scene.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/ShowEffectSpine.h"

namespace {

using namespace engine;

class ShowEffectSpineTest : public runnertest::RunnerEnv {
protected:
    void SetUp() override {
        // The base set-up comes first because it resets the director, which would undo a scene
        // started before it.
        RunnerEnv::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }

    ShowEffectSpine* addEffect(const char* name, bool loop, const char* animation = "animation") {
        const std::string json = std::string("spine/effect/") + name + ".json";
        const std::string atlas = std::string("spine/effect/") + name + ".atlas";
        ShowEffectSpine* effect = ShowEffectSpine::create(json.c_str(), atlas.c_str(), animation, loop);
        if (effect) scene_->addChild(effect);
        return effect;
    }

    // Compares addresses only and never reads through the node.
    bool inScene(const Node* node) const {
        for (Node* child : scene_->getChildren())
            if (child == node) return true;
        return false;
    }

    Scene* scene_ = nullptr;
};

TEST_F(ShowEffectSpineTest, OneShotIsRemovedInTheFrameAfterItsAnimationEnds) {
    // The reference keeps the effect alive after the scene drops it, so its state and parent can
    // still be checked.
    RefPtr<ShowEffectSpine> effect(addEffect("JumpSecond", false));
    ASSERT_TRUE(effect);
    ASSERT_NE(effect->getSkeleton(), nullptr);
    ASSERT_NE(effect->getSkeleton()->getCurrent(0), nullptr);
    EXPECT_EQ(effect->getSkeleton()->getCurrent(0)->animation, "animation");
    EXPECT_FALSE(effect->getSkeleton()->getCurrent(0)->loop);

    int frame = 0;
    while (effect->getSkeleton()->getCurrent(0) != nullptr && frame < 600) {
        EXPECT_FALSE(effect->isOver());
        runnertest::RunnerEnv::frames(1);
        ++frame;
    }
    // The half-second burst ends after about 30 frames.
    EXPECT_GE(frame, 29);
    // Half a second is 32 frames of 1/64 s.
    EXPECT_LE(frame, 32);
    EXPECT_TRUE(effect->isOver());
    EXPECT_TRUE(inScene(effect.get())) << "still there in the frame its animation ended";
    runnertest::RunnerEnv::frames(1);
    EXPECT_FALSE(inScene(effect.get()));
    EXPECT_EQ(effect->getParent(), nullptr);
}

TEST_F(ShowEffectSpineTest, LoopingStaysUntilStoppedThenGoesWithTheNextFrame) {
    RefPtr<ShowEffectSpine> effect(addEffect("Halo", true));
    ASSERT_TRUE(effect);
    runnertest::RunnerEnv::frames(600);  // five turns of the halo
    EXPECT_TRUE(inScene(effect.get()));
    EXPECT_FALSE(effect->isOver());
    // Stopping makes the effect over at once, but its removal still waits for a frame.
    effect->stop();
    EXPECT_TRUE(effect->isOver());
    EXPECT_TRUE(inScene(effect.get()));
    runnertest::RunnerEnv::frames(1);
    EXPECT_FALSE(inScene(effect.get()));
}

TEST_F(ShowEffectSpineTest, MissingSkeletonShowsNothingAndIsNeverOver) {
    RefPtr<ShowEffectSpine> effect(addEffect("NoSuchEffect", false));
    ASSERT_TRUE(effect) << "a missing file still gives an effect node";
    EXPECT_EQ(effect->getSkeleton(), nullptr);
    EXPECT_EQ(effect->getChildrenCount(), 0u);
    runnertest::RunnerEnv::frames(120);
    EXPECT_FALSE(effect->isOver());
    effect->stop();  // nothing to stop; must not crash or end it
    runnertest::RunnerEnv::frames(1);
    EXPECT_TRUE(inScene(effect.get()));
    // The name is in both the json and the atlas path, yet a single log line may mention it.
    EXPECT_EQ(logsContaining("NoSuchEffect"), 1);
}

TEST_F(ShowEffectSpineTest, UnknownAnimationLeavesTheTrackEmptySoTheEffectGoes) {
    RefPtr<ShowEffectSpine> effect(addEffect("JumpSecond", false, "no_such_animation"));
    ASSERT_TRUE(effect);
    ASSERT_NE(effect->getSkeleton(), nullptr);
    // Over before any frame has run: a skeleton with nothing on its track reads the same as one
    // that has finished.
    EXPECT_TRUE(effect->isOver());
    runnertest::RunnerEnv::frames(1);
    EXPECT_FALSE(inScene(effect.get()));
}

TEST_F(ShowEffectSpineTest, SkeletonSitsAtTheEffectsOriginAndGoesWithItsParent) {
    // A plain pointer, unlike in the other tests: a RefPtr would keep the effect, and with it the
    // skeleton's second reference, alive past the removal. It must not be used after
    // removeAllChildren.
    ShowEffectSpine* effect = addEffect("Halo", true);
    ASSERT_NE(effect, nullptr);
    effect->setPosition(640.f, 400.f);
    ASSERT_EQ(effect->getChildrenCount(), 1u);
    EXPECT_EQ(effect->getChildren()[0], effect->getSkeleton());
    EXPECT_EQ(effect->getSkeleton()->getPosition(), Vec2(0.f, 0.f));
    RefPtr<SkeletonAnimation> skeleton(effect->getSkeleton());
    scene_->removeAllChildren();
    runnertest::RunnerEnv::frames(1);
    // Only the test still holds the skeleton: the effect released it when it died.
    EXPECT_EQ(skeleton->getReferenceCount(), 1u);
}

}  // namespace
