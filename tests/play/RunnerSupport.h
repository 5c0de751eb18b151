// Shared set-up of the runner, controls and effects tests: the build's resource
// tree plus the fixture segments of tests/play/fixtures, the game's sample
// tables and profile loaded once into the shared registry, a virtual clock,
// captured log lines, and a fresh director and audio record for every test.
//
// RunnerStage is a bare scene that steps one world exactly as the play scene
// does (MapLayer::move in its per-frame update), on a fixture level whose
// segments are chosen by the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/GameWorld.h"
#include "common/TestProgram.h"
#include "data/DataManager.h"
#include "data/LevelConfigManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "engine/media/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/platform/UserDefault.h"
#include "play/MapLayer.h"
#include "play/Player.h"
#include "play/RunFlowFake.h"

namespace runnertest {

// An exactly representable frame time, so per-frame sums stay exact.
constexpr float kDt = 1.0f / 64.0f;
// Sample tuning: ground top edge 192, feet one pixel in and 16 px above the box bottom.
constexpr float kStandY = 175.f;

inline const std::string& writableDir() {
    static const testprogram::ProgramTempDir dir("play_runner_tests_");
    return dir.str();
}

// The scene a test runs: one world, stepped once per frame.
using RunnerStage = gameworld::WorldStage;

class RunnerEnv : public ::testing::Test {
protected:
    void SetUp() override {
        runFlow_.requests.clear();
        RunFlow::install(&runFlow_);
        engine::Director::getInstance()->reset();
        engine::Audio::getInstance()->reset();
        testprogram::useTestFilesAndClock({"ui", std::string(TEST_SOURCE_DIR) + "/play/fixtures/"}, writableDir());
        engine::setLogSink([this](const std::string&, const std::string& text) { logs_.push_back(text); });
        loadSharedData();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("run/ui_run.plist");
        DataManager::getInstance()->getRunOnceDataManager()->resetCount();
        // A new player's profile (in memory) past the tutorial.
        profile()->initDefaultUserData();
        profile()->setGuideStep(5, false);
    }

    void TearDown() override {
        RunFlow::install(nullptr);
        runFlow_.requests.clear();  // a guide's touch may hold the run
        testprogram::stopEngine();
        engine::FileUtils::getInstance()->setSearchPaths({"ui"});
    }

    static void loadSharedData() { gameworld::loadSharedData(); }

    static UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }
    static RunOnceDataManager* tallies() { return DataManager::getInstance()->getRunOnceDataManager(); }

    // The per-run counter of a task event, or -1 when the task table made no such key.
    static int taskCount(int type, int objectCode) {
        const auto& infos = tallies()->getOnceTaskInfos();
        auto it = infos.find(objectCode * 100 + type);
        return it == infos.end() ? -1 : it->second;
    }

    // Exactly `count` of a prop in the profile (in memory only).
    static void setStock(int prop, int count) {
        while (profile()->getPropNumber(prop) > 0) profile()->useGameTool(prop, false);
        if (count > 0) profile()->addGameTool(prop, count, false);
    }

    // A world on a fixture level: start segment `start`, then `chained` at
    // every chain position. The world's runner (the profile's role) starts at
    // (0, 720) as in a run.
    MapLayer* makeWorld(const std::string& start, const std::string& chained) {
        level_.code = 9901;
        level_.type = 1;
        level_.level = 1;
        level_.startmap = start;
        level_.maps = {{chained}, {chained}, {chained}};
        level_.endmap1 = chained;
        level_.endmap2 = chained;
        MapLayer* world = MapLayer::create(1201);
        if (!world) return nullptr;
        world->clearMap();
        world->startLevel(&level_);
        return world;
    }

    // Runs the world of `start` in a stage; returns the stage's world.
    MapLayer* runWorld(const std::string& start, const std::string& chained = "runner_flat") {
        MapLayer* world = makeWorld(start, chained);
        if (!world) return nullptr;
        stage_ = RunnerStage::create(world);
        engine::Director::getInstance()->runWithScene(stage_);
        return world;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kDt);
    }

    // Frames until the runner is in `state` (at most `limit`); the frames run.
    static int framesUntilState(Player* runner, int state, int limit = 400) {
        int n = 0;
        while (runner->getState() != state && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    int soundsPlayed(const std::string& file) const {
        int n = 0;
        for (const auto& started : engine::Audio::getInstance()->peekStarted())
            if (started.file == file) ++n;
        return n;
    }

    int logsContaining(const std::string& needle) const { return testprogram::countContaining(logs_, needle); }

    _level level_;
    RunnerStage* stage_ = nullptr;
    std::vector<std::string> logs_;
    // What the run asked of the scenes above it.
    RunFlowFake runFlow_;
};

}  // namespace runnertest
