// The screen tests' world: the game's own tables in the registry of the
// test's fresh context, a new-player profile for every test, a plain
// scene that is both running and the popup manager's active scene, a
// recorder of start-screen refreshes, and taps delivered at a widget's
// centre through the director's input queue.
#pragma once
#include <string>
#include <vector>

#include "app/ShellHooks.h"
#include "app/AppTestSupport.h"
#include "bus/CUiManage.h"
#include "common/GameWorld.h"
#include "common/NodeTreeText.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/media/Audio.h"
#include "engine/ui/Widget.h"
#include "data/ProfileTestSupport.h"

namespace uitest {

class UiTest : public apptest::AppEnv {
protected:
    void SetUp() override {
        installShellHooks();
        AppEnv::SetUp();
        gameworld::loadSharedData();
        for (const char* sheet : {"roleupui.plist", "skillui.plist", "guide/ui_guide.plist", "mainui.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        user().initDefaultUserData();
        user().save();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_.get());
        CUiManage::getInstance()->setActiveScene(scene_.get());
        recorder = std::make_unique<profiletest::Recorder>();
        engine::Audio::getInstance()->drainStarted();
    }

    static UserDataManager& user() { return *DataManager::getInstance()->getUserDataManager(); }
    engine::Scene* scene() const { return scene_.get(); }

    // A touch that begins and ends at the widget's centre, then one frame.
    static void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    static void tapAt(const engine::Vec2& point) {
        static int touchId = 100;
        auto* director = engine::Director::getInstance();
        director->queueTouchBegan(++touchId, point);
        director->queueTouchEnded(touchId, point);
        frames(1);
    }

    // The sound names started since the last call ("sound/key", ...).
    static std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& s : engine::Audio::getInstance()->drainStarted()) {
            std::string file = s.file;
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0) file.resize(file.size() - 4);
            names.push_back(file);
        }
        return names;
    }
    static int count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // The node's subtree as dump text (texts, frame names, digit strings).
    static std::string treeText(const engine::Node* node) { return nodeTreeText(*node); }
    static bool shows(const engine::Node* node, const std::string& text) {
        return treeText(node).find(text) != std::string::npos;
    }

    // The node shows the coin or diamond icon named (none when empty) and the
    // amount as a digit string (none when empty).
    static void expectPrice(const engine::Node* node, const std::string& icon, const std::string& amount) {
        const std::string tree = treeText(node);
        for (const char* each : {"jinbi_01.png", "zuanshi_01.png"})
            EXPECT_EQ(tree.find("\"" + std::string(each) + "\"") != std::string::npos, icon == each) << each;
        if (!amount.empty()) {
            EXPECT_NE(tree.find("\"" + amount + "\""), std::string::npos) << tree;
        }
    }

    template <class T>
    T* popup(int tag) const {
        return dynamic_cast<T*>(scene_->getChildByTag(tag));
    }
    // The children of the running scene of one class.
    template <class T>
    std::vector<T*> childrenOf() const {
        std::vector<T*> out;
        for (auto* child : scene_->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
        return out;
    }

    std::unique_ptr<profiletest::Recorder> recorder;

private:
    engine::RefPtr<engine::Scene> scene_;
};

}  // namespace uitest
