// The intro: four shots in order, a touch skips one, a shot that ends by
// itself is followed the next frame; after the fourth the guide step 1 is
// saved and one tutorial run starts.
#include <gtest/gtest.h>

#include <cmath>

#include "app/AnimationTitlesScene.h"
#include "app/ShellTestSupport.h"
#include "engine/media/Audio.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/PlayScene.h"

namespace {

using namespace engine;

class AnimationTitlesSceneTest : public shelltest::ShellEnv {
protected:
    AnimationTitlesScene* start() {
        intro_ = RefPtr<AnimationTitlesScene>(AnimationTitlesScene::create());
        if (intro_) director()->runWithScene(intro_.get());
        return intro_.get();
    }
    std::string shotFile() const {
        SkeletonAnimation* shot = intro_->getCurrentShot();
        return shot ? shot->getSkeletonData()->getJsonFile() : "";
    }
    // The guide step as the store holds it.
    int savedGuideStep() {
        UserDataManager reloaded;
        reloaded.loadUserData(profile()->getUserKey());
        return reloaded.getGuideStep();
    }
    RefPtr<AnimationTitlesScene> intro_;
};

TEST_F(AnimationTitlesSceneTest, StartsOnTheFirstShotWithTheMenuMusic) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(intro_->getIndex(), 1);
    EXPECT_EQ(shotFile(), "spine/StartAnimation/Shot1.json");
    SkeletonAnimation* shot = intro_->getCurrentShot();
    EXPECT_EQ(shot->getPosition(), Vec2(640.f, 360.f));
    ASSERT_NE(shot->getCurrent(0), nullptr);
    EXPECT_EQ(shot->getCurrent(0)->animation, "animation");
    EXPECT_FALSE(shot->getCurrent(0)->loop);
    EXPECT_EQ(Audio::getInstance()->getMusicFile(), "music/ui.mp3");
    EXPECT_TRUE(Audio::getInstance()->isMusicLooping());
}

TEST_F(AnimationTitlesSceneTest, EachTouchSkipsAShotAndTheFourthLeavesForTheTutorialRunOnce) {
    ASSERT_NE(start(), nullptr);
    frames(1);
    for (int n = 2; n <= 4; ++n) {
        quickTap(Vec2(100.f, 100.f));
        EXPECT_EQ(shotFile(), "spine/StartAnimation/Shot" + std::to_string(n) + ".json");
    }
    ASSERT_EQ(profile()->getGuideStep(), 0);
    // The fourth and a fifth touch in one frame: one run.
    director()->queueTouchBegan(1, Vec2(100.f, 100.f));
    director()->queueTouchBegan(2, Vec2(200.f, 100.f));
    frames(1);
    EXPECT_EQ(intro_->getIndex(), 5);
    EXPECT_EQ(intro_->getCurrentShot(), nullptr);
    EXPECT_EQ(profile()->getGuideStep(), 1);
    EXPECT_EQ(savedGuideStep(), 1) << "saved at once";
    ASSERT_EQ(director()->getSceneStack().size(), 1u);
    auto* run = dynamic_cast<PlayScene*>(director()->getRunningScene());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getLevelCode(), 1101) << "the tutorial level";
    intro_->nextScene();
    EXPECT_EQ(director()->getRunningScene(), run) << "later triggers change nothing";
}

TEST_F(AnimationTitlesSceneTest, AShotThatPlaysOutIsFollowedTheNextFrame) {
    ASSERT_NE(start(), nullptr);
    const float length = intro_->getCurrentShot()->getCurrent(0)->duration;
    ASSERT_GT(length, 0.f);
    int n = 0;
    while (shotFile() == "spine/StartAnimation/Shot1.json" && n < 1000) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(shotFile(), "spine/StartAnimation/Shot2.json");
    // Ended in the action step of frame k, seen by the update of frame k + 1.
    EXPECT_EQ(n, static_cast<int>(std::ceil(length / apptest::kFrame - 1e-3)) + 1);
    frames(3 * (n + 1));
    EXPECT_NE(dynamic_cast<PlayScene*>(director()->getRunningScene()), nullptr) << "all four played out";
}

}  // namespace
