// The loading scene's map module over the shared segment cache.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/InitModuleMap.h"
#include "common/GameWorld.h"
#include "play/MapCache.h"

namespace {

class InitModuleMapTest : public apptest::AppEnv {
protected:
    void SetUp() override {
        AppEnv::SetUp();
        gameworld::loadSharedData();
    }
};

TEST_F(InitModuleMapTest, LoadingModuleStepsTheSharedCache) {
    // The shared cache may have been filled by an earlier test; once done it stays done.
    InitModuleMap module(80.f);
    float progress = 0.f;
    int calls = 1;
    while (!module.Init(progress) && calls < 1000) ++calls;
    EXPECT_EQ(progress, 100.f);
    EXPECT_EQ(MapCache::getInstance()->getLoadState(), 3);
    EXPECT_LE(calls, static_cast<int>(3 + MapCache::getInstance()->getMapNameSet().size()));
    float again = 0.f;
    EXPECT_TRUE(module.Init(again));
}

}  // namespace
