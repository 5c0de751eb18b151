// Shared set-up of the menu screen tests: the build's resource tree with the
// sample tables and the menu sheets, the tables and profile loaded once into
// the test's registry, a virtual clock, captured log lines, and (on the
// test's fresh context) a bare menu scene (the popup manager's active scene)
// and the profile as first loaded, with known balances, for every test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ShellHooks.h"
#include "bus/CUiManage.h"
#include "kit/GuideScene.h"
#include "engine/core/Action.h"
#include "common/GameWorld.h"
#include "common/PopupRequests.h"
#include "common/TestProgram.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/media/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widget.h"
#include "ui/rewards/CFantuanLayout.h"

namespace uitest {

constexpr float kFrame = 1.0f / 60.0f;
// The test clock's start (Monday 2015-06-01 00:00 UTC).
constexpr int kStartClock = 1433116800;

inline const std::string& writableDir() {
    static const testprogram::ProgramTempDir dir("ui_tests_");
    return dir.str();
}

// Presses a widget's handler as a touch that ended on it.
template <class Handler>
void release(Handler&& handler, engine::Ref* sender) {
    handler(sender, engine::ui::Widget::TouchEventType::ENDED);
}

// Every label text under `node`, depth first.
inline void collectTexts(const engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) out.push_back(label->getString());
    for (const engine::Node* child : node->getChildren()) collectTexts(child, out);
}
inline std::vector<std::string> textsUnder(const engine::Node* node) {
    std::vector<std::string> out;
    collectTexts(node, out);
    return out;
}

// Counts the widget messages of one kind and keeps the last data pointer.
class MessageCounter : public engine::Ref {
public:
    explicit MessageCounter(WIDGET_MSG msg) : msg_(msg) {
        CUiManage::getInstance()->registerMessage(msg_, &MessageCounter::onMessage, this);
    }
    ~MessageCounter() override { CUiManage::getInstance()->unRegisterMessage(msg_, &MessageCounter::onMessage, this); }
    int onMessage(WIDGET_MSG, void* data) {
        ++count;
        last = data;
        return 0;
    }
    int count = 0;
    void* last = nullptr;

private:
    WIDGET_MSG msg_;
};

class ScreenEnv : public ::testing::Test {
protected:
    void SetUp() override {
        installShellHooks();
        testprogram::useTestFilesAndClock({"ui"}, writableDir());
        engine::setLogSink([this](const std::string&, const std::string& text) { logs_.push_back(text); });
        gameworld::loadSharedData();
        for (const char* sheet : {"startui.plist", "mainui.plist", "run/ui_run.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        CFantuanLayout::sCilcle_STime = -1;
        CFantuanLayout::sCur_STime = 0;

        resetProfile();

        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        CUiManage::getInstance()->setActiveScene(scene_);
        frames(1);
        engine::Audio::getInstance()->drainStarted();
    }

    static UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }
    // The profile as it was first loaded, with 1000 coins, 100 diamonds and 10 stamina.
    static void resetProfile() {
        static const std::string pristine = profile()->toRecordText();
        UserDataManager* user = profile();
        user->initFromString(pristine);
        user->setCoin(1000, false);
        user->setDiamond(100, false);
        setStamina(10);
    }
    static void setStamina(int n) { profile()->storeFantuan(n - profile()->getFantuan(), false); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
    }

    // Effects started since the last call, by file name.
    static std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& started : engine::Audio::getInstance()->drainStarted()) names.push_back(started.file);
        return names;
    }

    // The running scene's child of class T added last, or null.
    template <class T>
    static T* topOf(engine::Node* parent) {
        const auto& children = parent->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* found = dynamic_cast<T*>(*it)) return found;
        return nullptr;
    }
    template <class T>
    static int countOf(engine::Node* parent) {
        int n = 0;
        for (engine::Node* child : parent->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }

    int logsContaining(const std::string& needle) const { return testprogram::countContaining(logs_, needle); }

    // How many times popup `id` was built during the test.
    int opened(int id) const { return requests_.count(id); }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> logs_;
    popuprequests::PopupRequests requests_;
};

}  // namespace uitest
