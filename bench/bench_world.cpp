// The world step: one MapLayer::move at 60 frames a second over a 60-second
// run on the densest sample segment (snow_b2 chained behind itself: 64 coins,
// three coin patterns of each kind, five obstacles, three monsters and two props
// a segment), a whole headless run (every frame of the director with the
// play scene) against real time, and drawing one frame of that run screen
// into the off-screen picture (the window's drawing, without the display).
//
// The runner dashes for the whole minute so that it never falls into the
// segment's pits: every frame spawns, rams, collects and sweeps.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "data/DataManager.h"
#include "data/LevelConfigManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "engine/platform/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/platform/UserDefault.h"
#include "play/MapLayer.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "engine/video/VideoSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRunFrames = 60 * 60;

void setUpGame() {
    static bool done = false;
    if (done) return;
    done = true;
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(BENCH_RESOURCES);
    files->setSearchPaths({"ui"});
    const auto dir = std::filesystem::temp_directory_path() / ("bench_world_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    files->setWritablePath(dir.string() + "/");
    UserDefault::destroyInstance();
    Clock::useVirtual(1433116800.0);
    srand48(7);
    // The repeated segment is logged at every chaining; keep the output clean.
    setLogSink([](const std::string&, const std::string&) {});
    float progress = 0.f;
    for (int guard = 0; guard < 1000 && DataManager::initDataManager(progress) == 0; ++guard) {
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("run/ui_run.plist");
    DataManager::getInstance()->getUserDataManager()->setGuideStep(5, false);
}

_level& denseLevel() {
    static _level level = [] {
        _level l;
        l.code = 9999;
        l.startmap = "snow_b2";
        l.maps = {{"snow_b2"}, {"snow_b2"}, {"snow_b2"}, {"snow_b2"}, {"snow_b2"}, {"snow_b2"},
                  {"snow_b2"}, {"snow_b2"}, {"snow_b2"}, {"snow_b2"}, {"snow_b2"}, {"snow_b2"}};
        l.endmap1 = "snow_b2";
        l.endmap2 = "snow_b2";
        return l;
    }();
    return level;
}

// A world on the dense level whose start segment's objects are queued too
// (a start segment's never are), in a running scene.
MapLayer* denseWorld() {
    Director::getInstance()->reset();
    MapLayer* world = MapLayer::create(1201);
    Scene* scene = Scene::create();
    scene->addChild(world);
    Director::getInstance()->runWithScene(scene);
    world->clearMap();
    world->startLevel(&denseLevel());
    world->getPlayer()->dash(1000.f, 1.f, true);
    return world;
}

void BM_WorldMove(benchmark::State& state) {
    setUpGame();
    MapLayer* world = denseWorld();
    int frame = 0;
    for (auto _ : state) {
        world->move(kFrame);
        if (++frame == kRunFrames) {
            state.PauseTiming();
            AutoreleasePool::getInstance()->clear();
            world = denseWorld();
            frame = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(world->getMoveDistance());
    Director::getInstance()->reset();
}
// Five repetitions of the minute; the report's median is the figure.
BENCHMARK(BM_WorldMove)->Iterations(kRunFrames)->Repetitions(5);

// A 60-second run of the play scene through the director; "speedup" is the
// frames simulated per second divided by 60.
void BM_HeadlessRun(benchmark::State& state) {
    setUpGame();
    for (auto _ : state) {
        state.PauseTiming();
        Director* director = Director::getInstance();
        director->reset();
        DataManager::getInstance()->getRunOnceDataManager()->resetCount();
        PlayScene* scene = PlayScene::create();
        director->runWithScene(scene);
        scene->getMapLayer()->clearMap();
        scene->getMapLayer()->startLevel(&denseLevel());
        scene->getMapLayer()->getPlayer()->dash(1000.f, 1.f, true);
        state.ResumeTiming();
        for (int i = 0; i < kRunFrames; ++i) director->mainLoop(kFrame);
    }
    state.counters["speedup"] =
        benchmark::Counter(static_cast<double>(kRunFrames) / 60.0, benchmark::Counter::kIsIterationInvariantRate);
    Director::getInstance()->reset();
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two seconds into the dense run (the screen full of coins, obstacles and
// monsters), the frame's render list drawn again and again: the window must
// do this within 1/60 s with room to spare.
void BM_DrawRunFrame(benchmark::State& state) {
    setUpGame();
    Director* director = Director::getInstance();
    director->reset();
    DataManager::getInstance()->getRunOnceDataManager()->resetCount();
    PlayScene* scene = PlayScene::create();
    director->runWithScene(scene);
    scene->getMapLayer()->clearMap();
    scene->getMapLayer()->startLevel(&denseLevel());
    scene->getMapLayer()->getPlayer()->dash(1000.f, 1.f, true);
    for (int i = 0; i < 120; ++i) director->mainLoop(kFrame);
    OffscreenVideoSystem video(1280, 720);
    video.drawFrame(director->getRenderList());  // pictures and fonts decoded once, as in the window
    for (auto _ : state) video.drawFrame(director->getRenderList());
    state.counters["commands"] = static_cast<double>(director->getRenderList().size());
    director->reset();
}
BENCHMARK(BM_DrawRunFrame)->Unit(benchmark::kMillisecond);

}  // namespace
