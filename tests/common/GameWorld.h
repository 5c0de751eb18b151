// Shared pieces of the tests that step a game world: the bare scene that
// steps one world as the play scene does, and loading the game's tables and
// profile into the shared registry.
#pragma once
#include <filesystem>
#include <string>

#include "common/TestProgram.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "play/MapLayer.h"

namespace gameworld {

// A scene that steps one world once per frame (MapLayer::move in its
// per-frame update), as the play scene does; stepping can be paused.
class WorldStage : public engine::Scene {
public:
    static WorldStage* create(MapLayer* world) {
        auto* stage = new WorldStage();
        stage->init();
        stage->world_ = world;
        stage->addChild(world, 10);
        stage->scheduleUpdate();
        stage->autorelease();
        return stage;
    }
    void update(float dt) override {
        engine::Scene::update(dt);
        if (stepping_) world_->move(dt);
    }
    MapLayer* world() const { return world_; }
    void setStepping(bool on) { stepping_ = on; }

private:
    MapLayer* world_ = nullptr;
    bool stepping_ = true;
};

// Runs the registry's loading steps until it reports them done.
inline void loadSharedData() {
    float progress = 0.f;
    for (int guard = 0; guard < 1000 && DataManager::initDataManager(progress) == 0; ++guard) {}
}

// Saves a new player's profile at guide step 5 (past the tutorial) into `dataDir`, for a
// `runner` started on that folder; the writable folder is then `writableAfter`.
inline void seedProfilePastTutorial(const std::filesystem::path& dataDir, const std::filesystem::path& writableAfter) {
    std::filesystem::create_directories(dataDir);
    testprogram::useTestFilesAndClock({"ui"}, dataDir.string() + "/");
    loadSharedData();
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    user->initDefaultUserData();
    user->setGuideStep(5, true);
    // Closes the store, so the runner reads what was saved.
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(writableAfter.string() + "/");
}

}  // namespace gameworld
