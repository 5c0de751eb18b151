// Shared set-up of the world tests: the build's resource tree (sample tables
// and segments), the tables and profile loaded once into the shared registry,
// a virtual clock, a fixed random seed, captured log lines, and a fresh
// director and audio record for every test.
//
// WorldStage is a bare scene that steps one world as the play scene does;
// PlayScene itself is used where the HUD and the black switch layer matter.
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

namespace worldtest {

// Exactly representable, so per-frame sums stay exact.
constexpr float kDt = 1.0f / 64.0f;
// The host's frame, for the tests where a frame edge matters.
constexpr float kHostDt = 1.0f / 60.0f;
// Sample segments: 64 px tiles, 40 x 12, ground top edge 192.
constexpr float kSegmentWidth = 2560.f;
constexpr float kStandY = 175.f;

inline const std::string& writableDir() {
    static const testprogram::ProgramTempDir dir("play_world_tests_");
    return dir.str();
}

// A scene that steps one world once per frame, as the play scene does.
using WorldStage = gameworld::WorldStage;

class WorldEnv : public ::testing::Test {
protected:
    void SetUp() override {
        runFlow_.requests.clear();
        RunFlow::install(&runFlow_);
        engine::Director::getInstance()->reset();
        engine::Audio::getInstance()->reset();
        testprogram::useTestFilesAndClock({"ui"}, writableDir());
        engine::setLogSink([this](const std::string&, const std::string& text) { logs_.push_back(text); });
        gameworld::loadSharedData();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("run/ui_run.plist");
        tallies()->resetCount();
        // Past the tutorial unless a test says otherwise.
        profile()->setGuideStep(5, false);
        // The process-wide floor column as at program start (tests that need
        // the carried value set it themselves).
        MapLayer::setLastFloorColumn(0);
    }

    void TearDown() override { testprogram::stopEngine(); }

    static UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }
    static RunOnceDataManager* tallies() { return DataManager::getInstance()->getRunOnceDataManager(); }
    static _level* levelRow(int code) {
        return DataManager::getInstance()->getLevelConfigManager()->getLevelInfo(code);
    }

    // A world of `levelCode` in a bare stage that is the running scene.
    MapLayer* runWorld(int levelCode) {
        MapLayer* world = MapLayer::create(levelCode);
        if (!world) return nullptr;
        stage_ = WorldStage::create(world);
        engine::Director::getInstance()->runWithScene(stage_);
        return world;
    }

    // A world whose start segment is forest_start and whose only chain
    // position is `chained`; the runner waits (no frame has run).
    MapLayer* worldChaining(const std::string& chained) {
        MapLayer* world = runWorld(1201);
        if (!world) return nullptr;
        chainLevel_.code = 9901;
        chainLevel_.startmap = "forest_start";
        chainLevel_.maps = {{chained}};
        chainLevel_.endmap1 = "forest_end1";
        chainLevel_.endmap2 = "forest_end2";
        world->clearMap();
        world->startLevel(&chainLevel_);
        return world;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kDt);
    }
    static void hostFrames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kHostDt);
    }

    // Effects started so far with that file ("sound/x.wav").
    static int soundsPlayed(const std::string& file) {
        int n = 0;
        for (const auto& started : engine::Audio::getInstance()->peekStarted()) n += started.file == file;
        return n;
    }

    int logsContaining(const std::string& needle) const { return testprogram::countContaining(logs_, needle); }

    WorldStage* stage_ = nullptr;
    _level chainLevel_;  // the level worldChaining starts (the world keeps a pointer to it)
    std::vector<std::string> logs_;
    // What the run asked of the scenes above it.
    RunFlowFake runFlow_;
};

}  // namespace worldtest
