// The world step: one MapLayer::move at 60 frames a second over a 60-second
// run on the densest sample segment (snow_b2 chained behind itself: 64 coins,
// three coin patterns of each kind, five obstacles, three monsters and two props
// a segment), a whole headless run (every frame of the director with the
// play scene) against real time, and drawing one frame of that run screen
// into the off-screen picture (the window's drawing, without the display).
//
// The runner dashes for the whole minute so that it never falls into the
// segment's pits: every frame spawns, rams, collects and sweeps. A second
// world (BM_WorldMoveAwake) has every object kind acting at once: the same
// objects on a segment without pits, the runner invincible under a lasting
// magnet, coins flying, monsters following and obstacles awake.
//
// Heap allocations are counted by replacing the global operator new; a
// "steady" frame is one in which nothing is queued and nothing enters or
// leaves the world.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <unistd.h>

#include "app/InitScene.h"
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
#include "play/Monster.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "engine/video/VideoSystem.h"

#include "bench_world.h"

using namespace engine;

// Every heap allocation of the process, so a frame's allocations can be counted.
// GCC inlines the replaced delete below into library code and takes its free()
// for a mismatch with new, which here is malloc() too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<long long> g_allocations{0};

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

long long benchbase::allocations() { return g_allocations.load(); }

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRunFrames = 60 * 60;
}  // namespace

namespace {
std::filesystem::path gameWritableDir() {
    return std::filesystem::temp_directory_path() / ("bench_world_" + std::to_string(::getpid()));
}
bool g_gameSetUp = false;
}  // namespace

void benchbase::setUpGame() {
    if (g_gameSetUp) return;
    g_gameSetUp = true;
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(BENCH_RESOURCES);
    files->setSearchPaths({"ui"});
    const auto dir = gameWritableDir();
    std::filesystem::create_directories(dir);
    files->setWritablePath(dir.string() + "/");
    UserDefault::destroyInstance();
    Clock::useVirtual(1433116800.0);
    srand48(7);
    // The repeated segment is logged at every chaining; keep the output clean.
    setLogSink([](const std::string&, const std::string&) {});
    // What the game loads before any run: the loading scene's tables, map
    // segments, sounds and sheets.
    Director* director = Director::getInstance();
    InitScene* loading = InitScene::create();
    director->runWithScene(loading);
    for (int guard = 0; guard < 10000 && !loading->isLoaded(); ++guard) director->mainLoop(kFrame);
    director->reset();
    DataManager::getInstance()->getUserDataManager()->setGuideStep(5, false);
}

void benchbase::tearDownGame() {
    if (!g_gameSetUp) return;
    std::error_code ec;
    std::filesystem::remove_all(gameWritableDir(), ec);
}

namespace {
using benchbase::setUpGame;

// The dense segment without pits, chained behind itself.
_level& awakeLevel() {
    static _level level = [] {
        _level l;
        l.code = 9998;
        l.startmap = "test_dense";
        for (int i = 0; i < 12; ++i) l.maps.push_back({"test_dense"});
        l.endmap1 = "test_dense";
        l.endmap2 = "test_dense";
        return l;
    }();
    return level;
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

size_t objectCount(const MapLayer* world) {
    return world->getWaitCoins().size() + world->getCoins().size() + world->getObstacles().size() +
           world->getMonsters().size() + world->getProps().size() + world->getAttacks().size() +
           world->getChildrenCount();
}

// Counts the heap allocations of steady frames: nothing queued to spawn and
// nothing entering or leaving the world (a collected or passed coin leaves).
class SteadyFrames {
public:
    void begin(const MapLayer* world) {
        before_ = g_allocations.load();
        objects_ = objectCount(world);
    }
    void end(const MapLayer* world) {
        if (world->hasMapObject() || objectCount(world) != objects_) return;
        allocations_ += g_allocations.load() - before_;
        ++frames_;
    }
    void report(benchmark::State& state) const {
        state.counters["steady_frames"] = static_cast<double>(frames_);
        state.counters["steady_allocs_per_frame"] =
            frames_ ? static_cast<double>(allocations_) / static_cast<double>(frames_) : 0.0;
    }

private:
    long long before_ = 0;
    size_t objects_ = 0;
    long long allocations_ = 0;
    long long frames_ = 0;
};

void BM_WorldMove(benchmark::State& state) {
    setUpGame();
    MapLayer* world = denseWorld();
    SteadyFrames steady;
    int frame = 0;
    for (auto _ : state) {
        steady.begin(world);
        world->move(kFrame);
        steady.end(world);
        if (++frame == kRunFrames) {
            state.PauseTiming();
            AutoreleasePool::getInstance()->clear();
            world = denseWorld();
            frame = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(world->getMoveDistance());
    steady.report(state);
    Director::getInstance()->reset();
}
// Five repetitions of the minute; the report's median is the figure.
BENCHMARK(BM_WorldMove)->Iterations(kRunFrames)->Repetitions(5);

}  // namespace

// A play scene on the pitless dense level, the runner invincible under a
// magnet that never ends, so that every object kind acts at once.
PlayScene* benchbase::runPlayScene() {
    Director::getInstance()->reset();
    DataManager::getInstance()->getRunOnceDataManager()->resetCount();
    PlayScene* scene = PlayScene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

MapLayer* benchbase::awakeWorld() {
    MapLayer* world = runPlayScene()->getMapLayer();
    world->clearMap();
    world->startLevel(&awakeLevel());
    world->getPlayer()->setInvincible(1e6f);
    world->getPlayer()->setAttract(1e6f, false, true);
    return world;
}

namespace {
using benchbase::awakeWorld;

// Every object kind acting at once: a whole director frame of the play scene
// (the world step and the monsters', props' and effects' own updates).
void BM_WorldMoveAwake(benchmark::State& state) {
    setUpGame();
    MapLayer* world = awakeWorld();
    SteadyFrames steady;
    int frame = 0;
    long long following = 0;
    for (auto _ : state) {
        steady.begin(world);
        Director::getInstance()->mainLoop(kFrame);
        steady.end(world);
        for (CollisionBox* box : world->getMonsters())
            if (static_cast<Monster*>(box)->getState() == MonsterStateFollowing) ++following;
        if (++frame == kRunFrames) {
            state.PauseTiming();
            AutoreleasePool::getInstance()->clear();
            world = awakeWorld();
            frame = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(world->getMoveDistance());
    steady.report(state);
    state.counters["monster_following_frames"] = static_cast<double>(following);
    Director::getInstance()->reset();
}
BENCHMARK(BM_WorldMoveAwake)->Iterations(kRunFrames)->Repetitions(5);

// A 60-second run of the play scene through the director; "speedup" is the
// frames simulated per second divided by 60.
void BM_HeadlessRun(benchmark::State& state) {
    setUpGame();
    for (auto _ : state) {
        state.PauseTiming();
        Director* director = Director::getInstance();
        PlayScene* scene = benchbase::runPlayScene();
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
    const RenderList list = visitRunningScene();
    OffscreenVideoSystem video(1280, 720);
    video.drawFrame(list);  // pictures and fonts decoded once, as in the window
    for (auto _ : state) video.drawFrame(list);
    state.counters["commands"] = static_cast<double>(list.size());
    director->reset();
}
BENCHMARK(BM_DrawRunFrame)->Unit(benchmark::kMillisecond);

}  // namespace
