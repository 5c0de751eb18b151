// The world step: one MapLayer::move at 60 frames a second over a 60-second
// run on the densest sample segment (snow_b2 chained behind itself: 64 coins,
// three coin patterns of each kind, five obstacles, three monsters and two props
// a segment), and a whole headless run (every frame of the director with the
// play scene) against real time.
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

using namespace engine;

// Every heap allocation of the process, so a frame's allocations can be counted.
std::atomic<long long> g_allocations{0};

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

// A scene that steps its world once per frame, as the play scene does.
class WorldStage : public Scene {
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
        Scene::update(dt);
        world_->move(dt);
    }

private:
    MapLayer* world_ = nullptr;
};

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

void BM_WorldMove(benchmark::State& state) {
    setUpGame();
    MapLayer* world = denseWorld();
    int frame = 0;
    long long allocations = 0;
    long long steadyFrames = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        const size_t objectsBefore = objectCount(world);
        world->move(kFrame);
        // Steady frames: nothing queued to spawn and nothing enters or leaves
        // the world (a collected or passed coin leaves the layer).
        if (!world->hasMapObject() && objectCount(world) == objectsBefore) {
            allocations += g_allocations.load() - before;
            ++steadyFrames;
        }
        if (++frame == kRunFrames) {
            state.PauseTiming();
            AutoreleasePool::getInstance()->clear();
            world = denseWorld();
            frame = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(world->getMoveDistance());
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["steady_allocs_per_frame"] =
        steadyFrames ? static_cast<double>(allocations) / static_cast<double>(steadyFrames) : 0.0;
    Director::getInstance()->reset();
}
// Five repetitions of the minute; the report's median is the figure.
BENCHMARK(BM_WorldMove)->Iterations(kRunFrames)->Repetitions(5);

// Every object kind acting at once: the runner runs (invincible, under a
// magnet that never ends) through the pitless dense segment, so coins fly to
// it, monsters wake, follow and fly past, obstacles wake and are touched.
// "steady" frames are those in which nothing is queued and nothing enters or
// leaves the world; they must not allocate.
void BM_WorldMoveAwake(benchmark::State& state) {
    setUpGame();
    auto awakeWorld = [] {
        Director::getInstance()->reset();
        MapLayer* world = MapLayer::create(1201);
        Director::getInstance()->runWithScene(WorldStage::create(world));
        world->clearMap();
        world->startLevel(&awakeLevel());
        world->getPlayer()->setInvincible(1e6f);
        world->getPlayer()->setAttract(1e6f, false, true);
        return world;
    };
    MapLayer* world = awakeWorld();
    Director* director = Director::getInstance();
    int frame = 0;
    long long allocations = 0, steadyFrames = 0, following = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        const size_t objectsBefore = objectCount(world);
        director->mainLoop(kFrame);
        if (!world->hasMapObject() && objectCount(world) == objectsBefore) {
            allocations += g_allocations.load() - before;
            ++steadyFrames;
        }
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
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["steady_allocs_per_frame"] =
        steadyFrames ? static_cast<double>(allocations) / static_cast<double>(steadyFrames) : 0.0;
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

}  // namespace
