// The figures of a run that the frame's walk and the "nothing from disk,
// nothing from the heap" rules are about, each as a ratio or a count:
//
// - BM_TypicalRun: a normal level (the random pick of a new run past the
//   tutorial) for 600 s of frames, a jump tap every 0.75 s, the runner
//   invincible and taking every relay offer at once after a fall into a pit,
//   so that the run lasts; "x_real_time" is simulated seconds
//   per second, "files_opened_per_run" the files read during the frames,
//   "allocs_per_frame" the heap allocations per frame over frames
//   1800-3600 without a tap and "allocs_per_tap_frame" those of the frames
//   that deliver one (the host's queueing of the tap is not the frame's).
// - BM_OffscreenCoins/N: the dense, every-object-acting world with N more
//   coins parked one to four screens ahead (never reached): the frame's cost
//   must not grow with N.
#include <benchmark/benchmark.h>

#include <atomic>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "data/RoleConfigManager.h"
#include "data/SkillConfigManager.h"
#include "engine/platform/FileUtils.h"
#include "play/Coin.h"
#include "play/MapLayer.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "play/RunFlow.h"

#include "bench_world.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A player who takes each relay offer at once with the runner that fell, and
// keeps the new runner invincible: a typical run dies in a pit now and then,
// and without a flow the world would stand still from the first fall.
class TakeEveryRelay : public RunFlow {
public:
    void pauseRun() override {}
    void offerRelay(float, float) override {
        PlayScene* scene = PlayScene::CurScene;
        Player* fallen = scene ? scene->getMapLayer()->getPlayer() : nullptr;
        if (!fallen || !fallen->getRoleInfo()) return;
        scene->relayPlayer(fallen->getRoleInfo()->ID, fallen->getSkillInfo() ? fallen->getSkillInfo()->ID : 0);
        if (Player* runner = scene->getMapLayer()->getPlayer()) runner->setInvincible(1e6f);
        ++relays;
    }
    void showResult() override {}
    void showGuide(const Vec2&, float, const std::string&, std::function<void()>, bool) override {}
    long long relays = 0;
};

void BM_TypicalRun(benchmark::State& state) {
    benchbase::setUpGame();
    TakeEveryRelay flow;
    RunFlow::install(&flow);
    constexpr int kFrames = 600 * 60;
    constexpr int kTapEvery = 45;
    unsigned long long files = 0;
    long long steadyAllocs = 0, steadyFrames = 0, tapAllocs = 0, tapFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Director* director = Director::getInstance();
        PlayScene* scene = benchbase::runPlayScene();
        scene->getMapLayer()->getPlayer()->setInvincible(1e6f);
        director->mainLoop(kFrame);
        const unsigned long long filesBefore = FileUtils::getFilesOpened();
        state.ResumeTiming();
        for (int i = 1; i < kFrames; ++i) {
            const bool tap = i % kTapEvery == 0;
            if (tap) {
                // Queued as the host's input would be, before the frame counted.
                director->queueTouchBegan(1, Vec2(1000, 360));
                director->queueTouchEnded(1, Vec2(1000, 360));
            }
            const long long counted = benchbase::allocations();
            director->mainLoop(kFrame);
            if (i >= 1800 && i < 3600) {
                const long long made = benchbase::allocations() - counted;
                if (tap) {
                    tapAllocs += made;
                    ++tapFrames;
                } else {
                    steadyAllocs += made;
                    ++steadyFrames;
                }
            }
        }
        files += FileUtils::getFilesOpened() - filesBefore;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(kFrames) / 60.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["files_opened_per_run"] = static_cast<double>(files) / runs;
    state.counters["allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["allocs_per_tap_frame"] =
        tapFrames ? static_cast<double>(tapAllocs) / static_cast<double>(tapFrames) : 0.0;
    state.counters["relays_per_run"] = static_cast<double>(flow.relays) / runs;
    Director::getInstance()->reset();
    RunFlow::install(nullptr);
}
BENCHMARK(BM_TypicalRun)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OffscreenCoins(benchmark::State& state) {
    benchbase::setUpGame();
    MapLayer* world = benchbase::awakeWorld();
    // Coins parked ahead of the camera for the whole measurement, as a
    // segment's queued coins wait off the screen.
    const int coins = static_cast<int>(state.range(0));
    auto park = [&] {
        for (int i = 0; i < coins; ++i) {
            if (Coin* coin = Coin::create(1)) {
                coin->setPosition(world->getViewX() + 1e6f + 3.f * static_cast<float>(i), 300.f);
                world->addChild(coin, 10);
            }
        }
    };
    park();
    for (auto _ : state) Director::getInstance()->mainLoop(kFrame);
    // Commands of the last frame (the parked coins are never among them).
    state.counters["drawn"] = static_cast<double>(Director::getInstance()->getRenderList().size());
    state.counters["world_children"] = static_cast<double>(world->getChildrenCount());
    Director::getInstance()->reset();
}
BENCHMARK(BM_OffscreenCoins)->Arg(0)->Arg(64)->Arg(256)->Arg(1024)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
