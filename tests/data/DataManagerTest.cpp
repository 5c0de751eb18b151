/*
 * Drives the loading queue of DataManager one call at a time and checks which managers exist, what
 * progress and state it reports, and that a first start saves a profile. One list of step codes
 * and getters serves the queue tests, and its order is the expected queue order. The first call
 * builds the queue, the next 22 run one step each, call 24 ends the table phase, call 25 reads the
 * save record, and later calls return 1. The fixture swaps the writable path and drops the
 * UserDefault singleton around its tests, because both are process-wide.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DataTestSupport.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "engine/platform/UserDefault.h"

namespace {

// The registry under test reads the shipped tables; its profile is saved in a
// private writable folder.
class LoadingQueueTest : public ::testing::Test {
protected:
    // The registry_ member is already constructed when SetUp runs, so the private folder is in
    // place before the first loadResTick but not before the constructor. The old path has to be
    // read before it is replaced, since TearDown puts it back.
    void SetUp() override {
        datatest::useGameResources();
        oldWritable_ = engine::FileUtils::getInstance()->getWritablePath();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(store_.path());
    }
    // The order matters: the registry goes while the private path is still set, then the singleton
    // holding this test's values, and the old path comes back last.
    void TearDown() override {
        registry_.reset();  // saves the profile into the private store
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(oldWritable_);
    }

    // Declared first and so destroyed last: the folder outlives the registry that saves into it.
    datatest::TempDir store_;
    std::string oldWritable_;
    std::unique_ptr<DataManager> registry_ = std::make_unique<DataManager>();
};

// The getter that each queued step fills, in queue order.
std::vector<std::pair<int, std::function<const void*(const DataManager&)>>> stepsInOrder() {
    // Returning const void* lets getters of unrelated manager types share one signature; the tests
    // only compare the result with null.
    return {
        {LOAD_ROLE, [](const DataManager& d) -> const void* { return d.getRoleConfigManager(); }},
        {LOAD_ROLE_UP, [](const DataManager& d) -> const void* { return d.getRoleUpManager(); }},
        {LOAD_USER, [](const DataManager& d) -> const void* { return d.getUserDataManager(); }},
        {LOAD_MONSTER, [](const DataManager& d) -> const void* { return d.getMonsterConfigManager(); }},
        {LOAD_RUN_ONCE, [](const DataManager& d) -> const void* { return d.getRunOnceDataManager(); }},
        {LOAD_LEVEL, [](const DataManager& d) -> const void* { return d.getLevelConfigManager(); }},
        {LOAD_GLOBAL, [](const DataManager& d) -> const void* { return d.getGlobalConfigManager(); }},
        {LOAD_OBSTACLE, [](const DataManager& d) -> const void* { return d.getObstacleConfigManager(); }},
        {LOAD_ENEMY, [](const DataManager& d) -> const void* { return d.getEnemyConfigManager(); }},
        {LOAD_PROP, [](const DataManager& d) -> const void* { return d.getPropConfigManager(); }},
        {LOAD_SHOP, [](const DataManager& d) -> const void* { return d.getShopConfigManager(); }},
        {LOAD_SIGN_IN, [](const DataManager& d) -> const void* { return d.getSignInConfigManager(); }},
        {LOAD_SKILL, [](const DataManager& d) -> const void* { return d.getSkillConfigManager(); }},
        {LOAD_TASK, [](const DataManager& d) -> const void* { return d.getTaskConfigManager(); }},
        {LOAD_SKILL_UP, [](const DataManager& d) -> const void* { return d.getSkillUpConfigManager(); }},
        {LOAD_COIN, [](const DataManager& d) -> const void* { return d.getCoinConfigManager(); }},
        {LOAD_AWARD, [](const DataManager& d) -> const void* { return d.getAwardConfigManager(); }},
        {LOAD_PAPER, [](const DataManager& d) -> const void* { return d.getPaperConfigManager(); }},
        {LOAD_GROUP, [](const DataManager& d) -> const void* { return d.getGroupConfigManager(); }},
        {LOAD_GROUP_AWARD, [](const DataManager& d) -> const void* { return d.getGroupAwardConfigManager(); }},
        {LOAD_AHASH, [](const DataManager& d) -> const void* { return d.getAHashConfigManager(); }},
        {LOAD_PACK_PAY, [](const DataManager& d) -> const void* { return d.getPackPayConfigManager(); }},
    };
}

TEST_F(LoadingQueueTest, EveryGetterIsNullBeforeLoading) {
    for (const auto& [code, getter] : stepsInOrder()) EXPECT_EQ(getter(*registry_), nullptr) << code;
    EXPECT_EQ(registry_->getTotalResCount(), 0u);
    EXPECT_EQ(registry_->getLoadState(), 0);
}

TEST_F(LoadingQueueTest, OneStepPerCallInQueueOrder) {
    const auto steps = stepsInOrder();
    ASSERT_EQ(steps.size(), 22u);
    // Starts outside the real range, so the 5 expected below must have been written by the first
    // call, which runs no step yet.
    float progress = -1.f;
    ASSERT_EQ(registry_->loadResTick(progress), 0);
    EXPECT_FLOAT_EQ(progress, 5.0f);
    EXPECT_EQ(registry_->getTotalResCount(), 22u);
    for (const auto& [code, getter] : steps) EXPECT_EQ(getter(*registry_), nullptr) << code;

    float last = progress;
    for (size_t done = 1; done <= steps.size(); ++done) {
        ASSERT_EQ(registry_->loadResTick(progress), 0);
        // Exactly the first `done` steps have run.
        for (size_t i = 0; i < steps.size(); ++i) {
            // Checks both sides at once: with done = 3, getters 0 to 2 must be set and getters 3
            // to 21 must still be null.
            EXPECT_EQ(steps[i].second(*registry_) != nullptr, i < done)
                << "after step " << done << ", code " << steps[i].first;
        }
        // The 22 steps share the span from 5 to 90, so step 1 gives 85 / 22 + 5, about 8.86. Steps
        // 11 and 22 give 47.5 and 90, which a float holds exactly, so those two are compared
        // without a tolerance below.
        EXPECT_NEAR(progress, done * 85.0 / 22.0 + 5.0, 1e-4) << done;
        EXPECT_GT(progress, last);
        last = progress;
        if (done == 11) {
            EXPECT_EQ(progress, 47.5f);
        }
        if (done == 22) {
            EXPECT_EQ(progress, 90.0f);
        }
    }
}

TEST_F(LoadingQueueTest, TwentySixCallsLoadEverything) {
    float progress = 0.f;
    for (int call = 1; call <= 23; ++call) ASSERT_EQ(registry_->loadResTick(progress), 0) << call;
    EXPECT_EQ(progress, 90.0f);
    EXPECT_EQ(registry_->getLoadState(), 1);

    ASSERT_EQ(registry_->loadResTick(progress), 0);  // call 24: tables done
    EXPECT_EQ(progress, 90.0f);
    EXPECT_EQ(registry_->getLoadState(), 2);
    ASSERT_NE(registry_->getUserDataManager(), nullptr);
    // The LOAD_USER step creates this manager, but its record is read one call after the table
    // phase ends, so non-null does not yet mean loaded.
    EXPECT_FALSE(registry_->getUserDataManager()->isLoaded());

    ASSERT_EQ(registry_->loadResTick(progress), 0);  // call 25: the save record
    EXPECT_EQ(progress, 100.0f);
    EXPECT_TRUE(registry_->getUserDataManager()->isLoaded());
    EXPECT_EQ(registry_->getUserDataManager()->getUserKey(), "defaultuser");
    // A first start builds and saves a new profile.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getStringForKey("defaultuser").empty());

    progress = -7.f;
    EXPECT_EQ(registry_->loadResTick(progress), 1);  // call 26 and later: done, progress untouched
    EXPECT_EQ(registry_->loadResTick(progress), 1);
    EXPECT_EQ(progress, -7.f);
    EXPECT_EQ(registry_->getLoadState(), 3);

    for (const auto& [code, getter] : stepsInOrder()) EXPECT_NE(getter(*registry_), nullptr) << code;
    EXPECT_EQ(registry_->getTotalResCount(), 22u);
}

TEST_F(LoadingQueueTest, MissingTablesStillGiveManagers) {
    engine::FileUtils::getInstance()->setSearchPaths({"no_such_folder"});
    float progress = 0.f;
    int calls = 0;
    while (registry_->loadResTick(progress) == 0 && calls < 100) ++calls;
    // Call 26 returns 1 and ends the loop uncounted, which leaves 25. The bound of 100 stops the
    // loop if the queue never finishes.
    EXPECT_EQ(calls, 25);
    for (const auto& [code, getter] : stepsInOrder()) EXPECT_NE(getter(*registry_), nullptr) << code;
}

// Needs no fixture: only the pointers are compared and nothing is loaded.
TEST(DataManagerInstance, IsOnePerProcess) {
    EXPECT_EQ(DataManager::getInstance(), DataManager::getInstance());
    EXPECT_NE(DataManager::getInstance(), nullptr);
}

}  // namespace
