// The game context owns what the game's objects share while it lives: a fresh
// one starts as a new process would, whatever the one before it left, and the
// one below it finds its own state again when the fresh one goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "HostContext.h"
#include "app/RelayScene.h"
#include "app/UiPopupTable.h"
#include "common/TestProgram.h"
#include "data/DataManager.h"
#include "data/RunOnceDataManager.h"
#include "engine/core/Director.h"
#include "engine/media/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/platform/UserDefault.h"
#include "kit/CChangeName.h"
#include "kit/CHeadTabLayout.h"
#include "kit/MyJNI.h"
#include "play/MapLayer.h"
#include "play/RunFlow.h"

namespace {

// Does nothing in each method, because the test never runs a flow. It only needs an object whose
// address can be installed and recognised again.
struct NoFlow : RunFlow {
    void pauseRun() override {}
    void offerRelay(float, float) override {}
    void showResult() override {}
    void showGuide(const engine::Vec2&, float, const std::string&, std::function<void()>, bool) override {}
};

// A resource folder whose bad-word list holds one word.
class WordFolder {
public:
    // The process id keeps parallel test runs apart, and the word keeps two folders within one
    // test apart.
    explicit WordFolder(const std::string& word)
        : root_(std::filesystem::temp_directory_path() / ("bad_words_" + std::to_string(::getpid()) + "_" + word)) {
        std::filesystem::create_directories(root_ / "data");
        // The unnamed stream closes at the end of the statement, so the list is complete on disk
        // before anyone reads it.
        std::ofstream(root_ / "data" / "badname.txt") << word;
    }
    ~WordFolder() { std::filesystem::remove_all(root_); }
    std::string path() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

// Acts on the director of whichever context is on top at the moment of the call.
void frame() { engine::Director::getInstance()->mainLoop(1.f / 60); }

TEST(GameContextTest, AFreshContextStartsWithNoneOfTheStateOrHooksTheOneBelowHolds) {
    int asked = 0;
    int exits = 0;
    int stoodIn = 0;
    // From here to the install of the flow, the outer context gets values and hooks that a fresh
    // one must not show, such as 500 against 0 and 0.75 against 0.
    MapLayer::setLastFloorColumn(500);
    CHeadTabLayout::shared()->accumulated = 0.75f;
    RelayScene::VideoWait* wait = engine::ServiceSlot<RelayScene::VideoWait>::current();
    wait->lastTicket = 7;
    // Both host methods count into asked, and the exit hook counts into exits. The same three
    // MyJNI calls are made in each context: they must leave both at 0 inside and bring them to 2
    // and 1 outside.
    MyJNI::setHostMethods({[&] { ++asked; }, [&] { ++asked; }});
    MyJNI::setExitGame([&] { ++exits; });
    UiPopupTable::setStandIn([&](int, const void*) -> engine::Node* {
        ++stoodIn;
        return nullptr;
    });
    RunOnceDataManager::setAdsAllowed([] { return false; });
    NoFlow flow;
    RunFlow::install(&flow);
    {
        const HostContext fresh;
        EXPECT_EQ(MapLayer::getLastFloorColumn(), 0);
        EXPECT_EQ(CHeadTabLayout::shared()->accumulated, 0.f);
        EXPECT_EQ(engine::ServiceSlot<RelayScene::VideoWait>::current()->lastTicket, 0u);
        EXPECT_EQ(RunFlow::get(), nullptr);
        // Asks whether a hook is installed, not what it answers. The outer hook returns false, yet
        // the matching check after the block expects true because the hook is there.
        EXPECT_FALSE(engine::ServiceSlot<RunOnceDataManager::Hooks>::current()->adsAllowed);
        MyJNI::wantExitGame();
        MyJNI::showYoumiAds();
        MyJNI::onExitGame();
        // Runs a frame before the counters are read, so a hook that is called later than the MyJNI
        // call itself would be counted too.
        frame();
        EXPECT_EQ(UiPopupTable::make(109, nullptr), nullptr);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(exits, 0);
        EXPECT_EQ(stoodIn, 0);
    }
    EXPECT_EQ(MapLayer::getLastFloorColumn(), 500);
    EXPECT_EQ(CHeadTabLayout::shared()->accumulated, 0.75f);
    EXPECT_EQ(engine::ServiceSlot<RelayScene::VideoWait>::current(), wait);
    EXPECT_EQ(RunFlow::get(), &flow);
    EXPECT_TRUE(engine::ServiceSlot<RunOnceDataManager::Hooks>::current()->adsAllowed);
    RunOnceDataManager::setAdsAllowed(nullptr);
    MyJNI::wantExitGame();
    MyJNI::showYoumiAds();
    MyJNI::onExitGame();
    frame();
    UiPopupTable::make(109, nullptr);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(stoodIn, 1);
    // The flow is a local object, so the pointer to it must be taken out before the test returns.
    // The other hooks also refer to locals of this test.
    RunFlow::install(nullptr);
}

TEST(GameContextTest, EachContextReadsItsOwnBadWordList) {
    const WordFolder below("老李");
    const WordFolder above("笨蛋");
    engine::FileUtils::getInstance()->setResourceRoot(below.path());
    // A name is bad when it contains a listed word: "老李头" holds "老李". This first call also makes
    // the outer context read its list before the nested one exists.
    EXPECT_FALSE(checkBadName("老李头"));
    {
        const HostContext fresh;
        engine::FileUtils::getInstance()->setResourceRoot(above.path());
        EXPECT_TRUE(checkBadName("老李头")) << "not the list the context below read";
        EXPECT_FALSE(checkBadName("大笨蛋"));
    }
    // The outer resource root was never set back by hand, so these two results show that the
    // nested context changed neither the root nor the list of the one below.
    EXPECT_FALSE(checkBadName("老李头"));
    EXPECT_TRUE(checkBadName("大笨蛋"));
}

// Each context makes its own store (under its writable folder), HTTP client
// and data registry on first use; a nested one's end leaves the outer ones
// as they were, still working.
TEST(GameContextTest, EachContextHasItsOwnStoreHttpClientAndDataRegistry) {
    const testprogram::ProgramTempDir outerFolder("nested_outer_");
    const testprogram::ProgramTempDir innerFolder("nested_inner_");
    // Has to come before the first getInstance() of the store, which picks its file from the
    // writable folder set at that time.
    testprogram::useTestFilesAndClock({"ui"}, outerFolder.str());
    engine::UserDefault* store = engine::UserDefault::getInstance();
    ASSERT_TRUE(store->setStringForKey("nested", "outer"));
    engine::HttpClient* client = engine::HttpClient::getInstance();
    DataManager* registry = DataManager::getInstance();
    float progress = 0;
    // One step leaves the outer registry half loaded, at state 1. That tells it apart from a new
    // registry at 0 and leaves a next step to prove later that it still works.
    registry->loadResTick(progress);
    ASSERT_EQ(registry->getLoadState(), 1);
    int innerReplies = 0;
    {
        const HostContext inner;
        testprogram::useTestFilesAndClock({"ui"}, innerFolder.str());
        engine::UserDefault* innerStore = engine::UserDefault::getInstance();
        EXPECT_NE(innerStore, store);
        // "none" is the fallback for a missing key. Reading "outer" here would mean that both
        // stores use the same file.
        EXPECT_EQ(innerStore->getStringForKey("nested", "none"), "none") << "read the outer context's file";
        EXPECT_TRUE(innerStore->setStringForKey("nested", "inner"));
        EXPECT_NE(engine::HttpClient::getInstance(), client);
        // In flight when the inner context ends: dropped with its client, never answered.
        engine::HttpRequest* pending = engine::HttpRequest::create();
        // The counter lives outside the block, so a reply that arrived after the inner context had
        // gone would still be seen by the check at the end.
        pending->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse*) { ++innerReplies; });
        engine::HttpClient::getInstance()->send(pending);
        // Must come before the getInstance() calls below, since those create the inner registry.
        EXPECT_EQ(DataManager::existingInstance(), nullptr);
        EXPECT_NE(DataManager::getInstance(), registry);
        EXPECT_EQ(DataManager::getInstance()->getLoadState(), 0);
    }
    EXPECT_EQ(engine::UserDefault::getInstance(), store);
    EXPECT_EQ(store->getStringForKey("nested"), "outer");
    EXPECT_TRUE(store->setStringForKey("nested", "outer again"));
    EXPECT_EQ(DataManager::existingInstance(), registry);
    EXPECT_EQ(registry->getLoadState(), 1);
    // The same variable and registry carry on from state 1, and this second step is what makes the
    // role configuration available.
    registry->loadResTick(progress);
    EXPECT_NE(registry->getRoleConfigManager(), nullptr) << "the outer registry's next step did not run";
    ASSERT_EQ(engine::HttpClient::getInstance(), client);
    // A request with no URL fails, and its callback runs on a frame of this context.
    bool answered = false;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setResponseCallback([&](engine::HttpClient* from, engine::HttpResponse* response) {
        answered = from == client && !response->isSucceed();
    });
    client->send(request);
    // Replies are handed over on frames, so the loop has to keep running them while the client
    // works. The cap gives it about five seconds (1000 waits of 5 ms) before the test fails.
    for (int i = 0; i < 1000 && client->getPendingCount() > 0; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(innerReplies, 0);
    engine::UserDefault::destroyInstance();  // before its folder goes
}

}  // namespace
