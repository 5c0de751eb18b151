/*
 * Drives the loading scene frame by frame, from the children it builds to the scene it hands over
 * to. start() creates the scene and runs it, each frame then advances one loading module by one
 * step, and loadAll() repeats frames until isLoaded(). The data module comes first, followed by
 * maps and sounds, so tests that need the player's profile wait until the done weight reaches 20
 * before they touch it. The frame after loading picks the next scene from the guide step, so tests
 * change the profile between those two points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HostContext.h"
#include "AppTestSupport.h"
#include "app/AnimationTitlesScene.h"
#include "app/InitScene.h"
#include "app/MainScene.h"
#include "data/DataManager.h"
#include "play/MapLayer.h"
#include "play/PlayScene.h"
#include "data/UserDataManager.h"
#include "engine/media/Audio.h"
#include "engine/draw/Label.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "play/ShowEffectSpine.h"

namespace {

using namespace engine;

// Bar values such as 13.333 are rounded thirds, so they are compared within a thousandth. Exact
// values like 100 and the timer's are compared directly.
constexpr float kTolerance = 1e-3f;

// Holds a reference to the scene under test, so its label, bar and weights can still be read after
// the director has replaced it.
class InitSceneTest : public apptest::AppEnv {
protected:
    void SetUp() override {
        AppEnv::SetUp();
        // The sprite frame cache can still hold sheets from an earlier test, and the final
        // preparation test has to begin with none loaded.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }

    // Returns null when the scene cannot be created, which is why the tests assert on the result
    // before they use scene_.
    InitScene* start() {
        scene_ = RefPtr<InitScene>(InitScene::create());
        if (scene_) Director::getInstance()->runWithScene(scene_.get());
        return scene_.get();
    }
    float bar() const { return scene_->getProgressBar()->getPercent(); }

    // Frames until every module has finished (the frame of bar 100); returns how many.
    int loadAll(int limit = 400) {
        // If the limit is reached the loop just returns it, so tests that need a finished load
        // must check the bar, the scene or the count themselves.
        int n = 0;
        while (!scene_->isLoaded() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    // Null until the data module has created the profile, so callers run frames first and then
    // assert on it.
    static UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

    RefPtr<InitScene> scene_;
};

TEST_F(InitSceneTest, BuildsItsChildrenInOrder) {
    ASSERT_NE(start(), nullptr);
    const std::vector<Node*>& children = scene_->getChildren();
    ASSERT_EQ(children.size(), 6u);

    auto* back = dynamic_cast<Sprite*>(children[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getFileName(), "image/back/init.jpg");
    EXPECT_EQ(back->getPosition(), Vec2(640.f, 360.f));
    EXPECT_EQ(back->getContentSize(), Size(1280.f, 720.f));

    auto* slot = dynamic_cast<Sprite*>(children[1]);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getFileName(), "loading_slot.png");
    EXPECT_EQ(slot->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(slot->getPosition(), Vec2(0.f, 0.f));

    EXPECT_EQ(children[2], scene_->getTipLabel());
    Label* tip = scene_->getTipLabel();
    EXPECT_EQ(tip->getAnchorPoint(), Vec2(0.f, 0.5f));
    EXPECT_EQ(tip->getPosition(), Vec2(10.f, 30.f));
    const std::vector<std::string>& tips = InitScene::getTips();
    // Which tip shows first is not fixed, so the test accepts any text from the list.
    EXPECT_NE(std::find(tips.begin(), tips.end(), tip->getString()), tips.end());
    EXPECT_EQ(scene_->getTipTime(), 5.f);

    auto* loading = dynamic_cast<Label*>(children[3]);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getString(), "Loading...");
    EXPECT_EQ(loading->getAnchorPoint(), Vec2(1.f, 0.5f));
    EXPECT_EQ(loading->getPosition(), Vec2(1260.f, 30.f));

    ui::LoadingBar* progress = scene_->getProgressBar();
    EXPECT_EQ(children[4], progress);
    EXPECT_EQ(progress->getTextureName(), "loading_bar.png");
    EXPECT_TRUE(progress->isScale9Enabled());
    EXPECT_EQ(progress->getCapInsets().origin, Vec2(0.f, 0.f));
    EXPECT_EQ(progress->getCapInsets().size, Size(8.f, 8.f));
    EXPECT_EQ(progress->getContentSize(), Size(1330.f, 8.f));
    EXPECT_EQ(progress->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(progress->getPosition(), Vec2(0.f, 0.f));

    auto* halo = dynamic_cast<ShowEffectSpine*>(children[5]);
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->getPosition(), Vec2(640.f, 400.f));
    ASSERT_NE(halo->getSkeleton(), nullptr);
    // The halo has a running track only if its animation was started, so this is checked before
    // the name and loop flag are read through the pointer.
    ASSERT_NE(halo->getSkeleton()->getCurrent(0), nullptr);
    EXPECT_EQ(halo->getSkeleton()->getCurrent(0)->animation, "animation");
    EXPECT_TRUE(halo->getSkeleton()->getCurrent(0)->loop);
}

TEST_F(InitSceneTest, TheTwentyThreeTips) {
    const std::vector<std::string>& tips = InitScene::getTips();
    ASSERT_EQ(tips.size(), 23u);
    EXPECT_EQ(tips[0], "Tips:升级角色等级将增加角色自身的属性加成。");
    EXPECT_EQ(tips[6], "Tips:第二次接力后赠送第三次免费接力的机会哟！");
    EXPECT_EQ(tips[16], "Tips:SVIP尊贵用户领取月卡有150%的钻石奖励");
    EXPECT_EQ(tips[22], "Tips:据说角色和技能的一键满级超级划算哦，谁用谁知道！");
    // rfind with start position 0 can match only at the front, so this tests that each tip begins
    // with "Tips:".
    for (const std::string& t : tips) EXPECT_EQ(t.rfind("Tips:", 0), 0u) << t;
}

TEST_F(InitSceneTest, BarFollowsTheModulesWeights) {
    ASSERT_NE(start(), nullptr);
    // 150 is the sum of the module weights: 20 for data, 80 for maps and 50 for sounds. The bar
    // shows finished weight * 100 / 150.
    EXPECT_EQ(scene_->getTotalWeight(), 150.f);
    EXPECT_NEAR(bar(), 3.333f, kTolerance);

    // The data module: one registry step per frame, the bar within its 10 %.
    float last = bar();
    int dataFrames = 0;
    // Runs until the data module's whole weight is counted. That puts the bar at 20 * 100 / 150 =
    // 13.333, the upper bound checked in each frame.
    while (scene_->getDoneWeight() < 20.f && dataFrames < 100) {
        frames(1);
        ++dataFrames;
        EXPECT_GE(bar(), last) << "frame " << dataFrames;
        EXPECT_LE(bar(), 13.334f) << "frame " << dataFrames;
        last = bar();
    }
    ASSERT_EQ(scene_->getDoneWeight(), 20.f);
    EXPECT_NEAR(bar(), 13.333f, kTolerance);
    EXPECT_NE(DataManager::getInstance()->getPropConfigManager(), nullptr) << "every table is loaded";
    EXPECT_NE(profile(), nullptr);

    // The map module: one cache step per frame, the bar within its 53.3 %.
    int mapFrames = 0;
    // The map module ends at a done weight of 20 + 80 = 100, so the bar may climb to 100 * 100 /
    // 150 = 66.667 and no further.
    while (scene_->getDoneWeight() < 100.f && mapFrames < 1000) {
        frames(1);
        ++mapFrames;
        EXPECT_GE(bar(), last) << "map frame " << mapFrames;
        EXPECT_LE(bar(), 66.667f + kTolerance) << "map frame " << mapFrames;
        last = bar();
    }
    ASSERT_EQ(scene_->getDoneWeight(), 100.f);
    EXPECT_GT(mapFrames, 1) << "the sample maps load over several frames";
    EXPECT_NEAR(bar(), 66.667f, kTolerance);

    // The sound module's first step reads the list: its own 5 % of 50.
    frames(1);
    // 5 % of the sound module's 50 is 2.5, so the bar stands at 102.5 * 100 / 150 = 68.333 while
    // the done weight is still 100.
    EXPECT_NEAR(bar(), (100.f + 2.5f) * 100.f / 150.f, kTolerance);
    last = bar();
    while (!scene_->isLoaded()) {
        frames(1);
        EXPECT_GE(bar(), last);
        last = bar();
    }
    EXPECT_EQ(bar(), 100.f);
    EXPECT_EQ(scene_->getDoneWeight(), 150.f);
}

TEST_F(InitSceneTest, ExactlyOneModuleStepPerFrame) {
    // With the registry loaded already, its module finishes at its first call.
    float progress = 0.f;
    // Both caches are filled before the scene starts. Otherwise the frame count would depend on
    // the number of tables and maps, and on which tests ran earlier.
    for (int guard = 0; DataManager::initDataManager(progress) == 0 && guard < 100; ++guard) {}
    // And the process-wide map cache filled already, so its module too finishes at once.
    for (int guard = 0; !MapLayer::initMapCache(progress) && guard < 1000; ++guard) {}
    ASSERT_NE(start(), nullptr);
    // Data 1, map 1, sound: the reading, the 22 shipped names and the finishing call.
    EXPECT_EQ(loadAll(), 1 + 1 + 1 + 22 + 1);
    EXPECT_TRUE(Audio::getInstance()->isEffectPreloaded("sound/key.wav"));
}

TEST_F(InitSceneTest, TipChangesWhenTheTimerReachesZeroAndAFullFiveSecondsLater) {
    ASSERT_NE(start(), nullptr);
    Label* tip = scene_->getTipLabel();
    const std::vector<std::string>& tips = InitScene::getTips();
    auto isTip = [&](const std::string& s) { return std::find(tips.begin(), tips.end(), s) != tips.end(); };

    // The label is emptied before each step because a newly drawn tip could be the same as the old
    // one. Any text in it afterwards proves a change.
    tip->setString("");
    // update() is called directly with chosen times instead of through frames. All of them are
    // exact in binary, so the timer can be compared without a tolerance.
    scene_->update(2.5f);
    EXPECT_EQ(scene_->getTipTime(), 2.5f);
    EXPECT_EQ(tip->getString(), "") << "no change before the timer runs out";
    scene_->update(2.5f);  // exactly 0
    EXPECT_EQ(scene_->getTipTime(), 5.f);
    EXPECT_TRUE(isTip(tip->getString()));

    tip->setString("");
    scene_->update(4.75f);
    EXPECT_EQ(scene_->getTipTime(), 0.25f);
    EXPECT_EQ(tip->getString(), "");
    scene_->update(0.5f);  // 0.25 s past zero: the overshoot is dropped
    EXPECT_EQ(scene_->getTipTime(), 5.f);
    EXPECT_TRUE(isTip(tip->getString()));

    tip->setString("");
    // Had the 0.25 s overshoot been kept, the timer would have restarted at 4.75 and this step
    // would bring it to zero. It restarted at a full 5, so 0.25 is left and the label stays empty.
    scene_->update(4.75f);  // would be the next change if the overshoot were kept
    EXPECT_EQ(scene_->getTipTime(), 0.25f);
    EXPECT_EQ(tip->getString(), "");
}

TEST_F(InitSceneTest, TipsKeepChangingAfterLoading) {
    ASSERT_NE(start(), nullptr);
    loadAll();
    // The tip step comes before the finished check of every update.
    Label* tip = scene_->getTipLabel();
    tip->setString("");
    // The timer never holds more than 5 s, so a step of 5 s uses it up however far it had run
    // during loading.
    scene_->update(5.f);
    EXPECT_FALSE(tip->getString().empty()) << "a tip every 5 s for as long as the scene shows";
}

TEST_F(InitSceneTest, FinalPreparationLoadsTheSheetsAndTheJumpSkeleton) {
    ASSERT_NE(start(), nullptr);
    const char* sheets[] = {"run/ui_run.plist", "guide/ui_guide.plist", "relay/ui_relay.plist", "mainui.plist",
                            "roleupui.plist",   "shopui.plist",         "endui.plist",          "skillui.plist"};
    // Shows that none of the sheets is there beforehand, so the checks after loadAll() can credit
    // the scene with loading them.
    for (const char* sheet : sheets) EXPECT_FALSE(SpriteFrameCache::getInstance()->isSheetLoaded(sheet));
    loadAll();
    for (const char* sheet : sheets) EXPECT_TRUE(SpriteFrameCache::getInstance()->isSheetLoaded(sheet)) << sheet;
    for (const char* frame : {"ui_run_touyin.png", "ui_relay_mi.png", "ui_run_resume_normal.png"})
        EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
    EXPECT_NE(SkeletonData::load("spine/effect/JumpSecond.json", "spine/effect/JumpSecond.atlas"), nullptr);
    // A file that could not be loaded would leave a log line, so these two checks also catch
    // trouble with files the test does not name.
    EXPECT_EQ(logsContaining("missing"), 0);
    EXPECT_EQ(logsContaining("not found"), 0);
}

TEST_F(InitSceneTest, SoundSwitchesOfTheProfileSetTheVolumes) {
    // One row of the table: the profile's switch bits and the volumes they must lead to.
    struct Case {
        int flags;
        float music;
        float effects;
    };
    // Music hangs on bit 0x10 and effects on bit 0x01. The four rows cover each combination, so
    // 0x10 must give music at 1 and effects at 0.
    const std::vector<Case> cases = {{0x11, 1.f, 1.f}, {0x10, 1.f, 0.f}, {0x01, 0.f, 1.f}, {0x00, 0.f, 0.f}};
    for (const Case& c : cases) {
        // Each case on a fresh context of its own.
        const HostContext fresh;
        // The framework prepared only the outer context, so the fixture is set up again by hand
        // for the fresh one and torn down at the end of the case.
        SetUp();
        ASSERT_NE(start(), nullptr);
        // Once the data module is done the save record is in (it sets the switches too).
        while (scene_->getDoneWeight() < 20.f && !scene_->isLoaded()) frames(1);
        ASSERT_NE(profile(), nullptr);
        const int saved = profile()->getMusicFlag();
        // Set after the data module has finished, since loading the record would overwrite it, and
        // before the final preparation reads it. The false keeps this call from saving the change
        // at once.
        profile()->setMusicFlag(c.flags, false);
        // Half volume is neither of the expected results, so 0 or 1 afterwards must come from the
        // final preparation and not from the switches the record set earlier.
        Audio::getInstance()->setMusicVolume(0.5f);
        Audio::getInstance()->setEffectsVolume(0.5f);
        loadAll();
        EXPECT_EQ(Audio::getInstance()->getMusicVolume(), c.music) << "flags " << c.flags;
        EXPECT_EQ(Audio::getInstance()->getEffectsVolume(), c.effects) << "flags " << c.flags;
        profile()->setMusicFlag(saved, false);
        scene_ = nullptr;  // goes with this case's context
        TearDown();
    }
}

TEST_F(InitSceneTest, NextSceneIsChosenOneFrameAfterTheBarReachesOneHundred) {
    ASSERT_NE(start(), nullptr);
    while (scene_->getDoneWeight() < 20.f && !scene_->isLoaded()) frames(1);
    ASSERT_NE(profile(), nullptr);
    const int saved = profile()->getGuideStep();
    // Step 2 leads to the main scene. It has to be in place before loading ends, because the
    // choice is made in the very next frame.
    profile()->setGuideStep(2, false);

    loadAll();
    ASSERT_EQ(bar(), 100.f);
    // The frame that fills the bar must not switch scenes itself, so the full bar is shown for one
    // frame.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene_.get()) << "not in the frame the bar reached 100";
    frames(1);
    EXPECT_NE(dynamic_cast<MainScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(logsContaining("next scene not built yet"), 0);
    profile()->setGuideStep(saved, false);
}

TEST_F(InitSceneTest, ANewPlayerGoesToTheIntroOneFrameAfterOneHundred) {
    ASSERT_NE(start(), nullptr);
    while (scene_->getDoneWeight() < 20.f && !scene_->isLoaded()) frames(1);
    ASSERT_NE(profile(), nullptr);
    // The guide step only grows: start from a new player's profile.
    profile()->initDefaultUserData();
    // Makes sure the reset really gave step 0, the only step in the table at the end that leads to
    // the intro.
    ASSERT_EQ(profile()->getGuideStep(), 0);
    loadAll();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene_.get());
    frames(1);
    EXPECT_NE(dynamic_cast<AnimationTitlesScene*>(Director::getInstance()->getRunningScene()), nullptr);
    // Two more frames would reveal a loading scene that kept choosing: a second choice could push
    // another scene on the stack.
    frames(2);
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 1u) << "chosen once";
}

TEST_F(InitSceneTest, GuideStepOneStartsTheTutorialRunOneFrameAfterOneHundred) {
    ASSERT_NE(start(), nullptr);
    while (scene_->getDoneWeight() < 20.f && !scene_->isLoaded()) frames(1);
    ASSERT_NE(profile(), nullptr);
    // The guide step only grows: start from a new player's profile.
    profile()->initDefaultUserData();
    // From the new profile's 0 the step can still grow to 1, which selects the tutorial run.
    profile()->setGuideStep(1, false);

    loadAll();
    ASSERT_EQ(bar(), 100.f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene_.get());
    frames(1);
    EXPECT_NE(dynamic_cast<PlayScene*>(Director::getInstance()->getRunningScene()), nullptr);
    // The run must also have registered itself as the current play scene, since CurScene is how it
    // can be reached without asking the director.
    EXPECT_EQ(PlayScene::CurScene, Director::getInstance()->getRunningScene());
}

TEST_F(InitSceneTest, GuideStepPicksTheNextScene) {
    // Steps 0 and 1 have a scene of their own; 2, 3 and 11 all give the main scene, which shows
    // that later steps need no entry each. The function is static, so no scene has to be loaded.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "intro"}, {1, "tutorial run"}, {2, "main scene"}, {3, "main scene"}, {11, "main scene"}};
    for (const auto& [step, name] : cases) EXPECT_EQ(InitScene::nextSceneName(step), name) << step;
}

}  // namespace
