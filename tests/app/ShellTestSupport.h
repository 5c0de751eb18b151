// Shared set-up of the shell screen tests (settlement, tips, intro,
// spotlight, currency and head bars): the application test world plus the
// tables and a new player's profile in the test's registry, the sheets the
// screens draw from, and touches delivered through the director.
#pragma once
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "kit/CGroupUpTip.h"
#include "kit/MyJNI.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "common/GameWorld.h"
#include "data/DataManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"

namespace shelltest {

class ShellEnv : public apptest::AppEnv {
protected:
    void SetUp() override {
        AppEnv::SetUp();
        gameworld::loadSharedData();
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (const char* sheet : {"endui.plist", "mainui.plist", "guide/ui_guide.plist"})
            frames->addSpriteFramesWithFile(sheet);
        // A new player (the guide step only rises), saved, and no run counted yet.
        profile()->initDefaultUserData();
        profile()->save();
        tallies()->resetCount();
        CGroupUpTip::SnShowPay = 0;
        // The host's video method and the share client count what the screens ask of them.
        MyJNI::setHostMethods({nullptr, [this] { ++videosAsked_; }});
        SDKDelegateUmengMobClick::ShareClient share;
        share.openShare = [this](const std::string&, const std::string&,
                                 SDKDelegateUmengMobClick::ShareClient::Result) { ++sharesOpened_; };
        SDKDelegateUmengMobClick::setShareClient(std::move(share));
    }
    void TearDown() override {
        MyJNI::setHostMethods({});
        AppEnv::TearDown();
    }

    int videosAsked_ = 0;
    int sharesOpened_ = 0;

    static UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }
    static RunOnceDataManager* tallies() { return DataManager::getInstance()->getRunOnceDataManager(); }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // Rewrites one number of the profile through its own record text:
    // Section 2 holds randNum, fantuan, group, runTime, the name, ... (the
    // load repairs what disagrees with the rest, e.g. the player's rank).
    static void setRecordNumber(int section, int index, int value) {
        std::vector<std::string> sections = Util::spilt(profile()->toRecordText(), "#");
        std::vector<std::string> items = Util::spilt(sections.at(section), "+");
        items.at(index) = std::to_string(value);
        sections[section] = join(items, '+');
        ASSERT_TRUE(profile()->initFromString(join(sections, '#')));
    }
    static constexpr int kSectionCounters = 2;
    static constexpr int kGroupAt = 2;
    static constexpr int kRunTimeAt = 3;

    static std::string join(const std::vector<std::string>& items, char sep) {
        std::string out;
        for (size_t i = 0; i < items.size(); ++i) out += (i ? std::string(1, sep) : "") + items[i];
        return out;
    }

    // A bare scene that is running from the next frame on.
    static engine::Scene* runBareScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }

    // A touch that begins in one frame and ends in the next.
    static void tap(const engine::Vec2& at) {
        director()->queueTouchBegan(1, at);
        frames(1);
        director()->queueTouchEnded(1, at);
        frames(1);
    }
    // Begins and ends in the same frame.
    static void quickTap(const engine::Vec2& at) {
        director()->queueTouchBegan(1, at);
        director()->queueTouchEnded(1, at);
        frames(1);
    }
};

}  // namespace shelltest
