// Every test runs on a fresh context: a gtest listener makes one when the
// program starts (what a suite's SetUpTestSuite sets up lives there), makes
// a fresh one over it for each test and destroys that one when the test
// ends, so no test sees what an earlier one left behind. Each test program
// makes the context of the floors it links: TEST_CONTEXT_HOST (the host's
// whole context), TEST_CONTEXT_PLAY
// (engine and the run's floor of the game context), TEST_CONTEXT_DATA
// (engine, the message bus and the data floor's services), TEST_CONTEXT_BUS
// (engine and the message bus), or the engine context alone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/context/EngineContext.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"

#if defined(TEST_CONTEXT_HOST)
#include "HostContext.h"
using TestContext = HostContext;
#elif defined(TEST_CONTEXT_PLAY) || defined(TEST_CONTEXT_DATA)
#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserRandomName.h"
#include "data/Util.h"
// The game context's members the data floor can see, in the same order (its
// hooks, the video switch here, come last).
struct DataFloorContext {
    engine::EngineContext engine;
    engine::ServiceSlot<CUiManage> bus{std::make_unique<CUiManage>()};
    engine::LazyServiceSlot<DataManager> data;
    engine::ServiceSlot<UserRandomName::State> names{std::make_unique<UserRandomName::State>()};
    engine::ServiceSlot<Util::Sounds> sounds{std::make_unique<Util::Sounds>()};
    engine::ServiceSlot<RunOnceDataManager::Hooks> adsAllowed{std::make_unique<RunOnceDataManager::Hooks>()};
};
#if defined(TEST_CONTEXT_PLAY)
#include "play/CBGLayer.h"
#include "play/Coin.h"
#include "play/CoinCache.h"
#include "play/CoinGroupConfig.h"
#include "play/EffectPool.h"
#include "play/MapCache.h"
#include "play/MapLayer.h"
#include "play/RunFlow.h"
// Then those of the run's floor.
struct TestContext : DataFloorContext {
    engine::ServiceSlot<MapCache> maps{std::make_unique<MapCache>()};
    engine::ServiceSlot<CoinGroupConfigCache> coinGroups{std::make_unique<CoinGroupConfigCache>()};
    engine::ServiceSlot<CoinCache> coins{std::make_unique<CoinCache>()};
    engine::ServiceSlot<EffectPool> effects{std::make_unique<EffectPool>()};
    engine::ServiceSlot<CBGLayer::Shared> backgrounds{std::make_unique<CBGLayer::Shared>()};
    engine::ServiceSlot<MapLayer::FloorColumn> floorColumn{std::make_unique<MapLayer::FloorColumn>()};
    engine::ServiceSlot<RunFlow::Installed> runFlow{std::make_unique<RunFlow::Installed>()};
    // The game's nodes go while the services they reach are still here.
    ~TestContext() { engine.drain(); }
};
#else
using TestContext = DataFloorContext;
#endif
#elif defined(TEST_CONTEXT_BUS)
#include "bus/CUiManage.h"
struct TestContext {
    engine::EngineContext engine;
    engine::ServiceSlot<CUiManage> bus{std::make_unique<CUiManage>()};
};
#else
using TestContext = engine::EngineContext;
#endif

namespace {

class FreshContextPerTest : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override { outside_ = std::make_unique<TestContext>(); }
    void OnTestStart(const ::testing::TestInfo&) override { test_ = std::make_unique<TestContext>(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // A sink a fixture left captures into the fixture, which is gone.
        engine::setLogSink(nullptr);
        test_.reset();
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { outside_.reset(); }

    std::unique_ptr<TestContext> outside_;
    std::unique_ptr<TestContext> test_;
};

// gtest owns and deletes the listener.
const bool registered = (::testing::UnitTest::GetInstance()->listeners().Append(new FreshContextPerTest), true);

}  // namespace
