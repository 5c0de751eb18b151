/*
 * Launches the whole application as its host would and checks what it leaves in the director,
 * view, analytics, audio and save data. A test first sets up its starting state, then calls
 * launch(), then steps the game with frames() or calls the background, foreground, exit and
 * terminate entry points directly. The later tests follow the save path: a profile is loaded
 * through the data registry, changed, and ended with applicationWillTerminate() while the store
 * works, cannot write, or is locked. Much of the state sits in singletons, so tests drain, destroy
 * or replace them before they compare.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <string>
#include <vector>

#include "AnalyticsClient.h"
#include "common/StoreFaults.h"
#include "AppFactory.h"
#include "HostContext.h"
#include "AppTestSupport.h"
#include "Channel.h"
#include "app/GameApplication.h"
#include "app/InitScene.h"
#include "app/LogoScene.h"
#include "kit/SDKDelegate.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "engine/core/Application.h"
#include "engine/media/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

namespace {

using namespace engine;

// Owns the application under test. app_ stays empty until launch(), so a test can put unusual
// values into the globals first and then see which of them the launch overwrites.
class GameApplicationTest : public apptest::AppEnv {
protected:
    // The application as the host makes it: channel and analytics wired in.
    void launch(int channel = Channel::kNone) {
        // The channel is set before the application is created, so both its construction and run()
        // already see the chosen value.
        Channel::set(channel);
        app_.reset(createApplication());
        ASSERT_TRUE(app_);
        ASSERT_EQ(app_->run(), 0);
    }
    // The application goes first, while the environment it was launched in still stands. Resetting
    // an empty pointer does nothing, so tests that have already destroyed the application need no
    // special case.
    void TearDown() override {
        app_.reset();
        AppEnv::TearDown();
    }
    std::unique_ptr<Application> app_;
};

TEST_F(GameApplicationTest, AsksForAnEightBitColourContextWithDepthAndStencil) {
    // Every component differs from the expected 8, 8, 8, 8, 24, 8, so a launch that left one alone
    // would fail the comparison.
    Application::setGLContextAttrs(ContextAttributes{5, 6, 5, 0, 16, 0});
    launch();
    EXPECT_EQ(Application::getGLContextAttrs(), (ContextAttributes{8, 8, 8, 8, 24, 8}));
}

TEST_F(GameApplicationTest, LaunchSettings) {
    // These four settings are all put to values the launch must replace. With three search paths
    // in place, a launch that only added "ui" would leave more than one and fail the size check.
    FileUtils::getInstance()->setSearchPaths({"elsewhere", "ui", "more"});
    Director::getInstance()->setAnimationInterval(1.0 / 30.0);
    Director::getInstance()->setDisplayStats(true);
    Director::getInstance()->setProjection(Projection::_3D);
    launch();

    // Exactly one search path, "ui" (the file utilities keep folders with a final "/").
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0] == "ui" || paths[0] == "ui/") << paths[0];
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(Director::getInstance()->isDisplayStats());
    EXPECT_EQ(Director::getInstance()->getProjection(), Projection::_2D);

    View* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Zembrook");
    EXPECT_EQ(view->getFrameSize(), Size(1280.f, 720.f));
    EXPECT_EQ(view->getFrameZoomFactor(), 1.0f);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1280.f, 720.f));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);

    EXPECT_NE(dynamic_cast<LogoScene*>(Director::getInstance()->getRunningScene()), nullptr);
    frames(1);
    EXPECT_NE(dynamic_cast<LogoScene*>(Director::getInstance()->getRunningScene()), nullptr)
        << "the first frame shows the logo scene, never the loading scene";
}

TEST_F(GameApplicationTest, KeepsAViewTheHostAlreadyGave) {
    // The host's view is 1920 by 1080, unlike the 1280 by 720 the launch gives a view of its own.
    // The launch may set the design resolution and policy on it but must not swap the object.
    RefPtr<View> hostView(View::createWithRect("device", Rect(0, 0, 1920, 1080), 1.0f));
    Director::getInstance()->setOpenGLView(hostView.get());
    launch();
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), hostView.get());
    EXPECT_EQ(hostView->getDesignResolutionSize(), Size(1280.f, 720.f));
    EXPECT_EQ(hostView->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
}

TEST_F(GameApplicationTest, SeedsTheGamesRandomDrawsFromTheClock) {
    // The quarter second shows that the seed is the clock cut to whole seconds: 1500000000.25 must
    // give the same sequence as srand48(1500000000).
    Clock::useVirtual(1500000000.25);
    launch();
    // This has to be the first draw after seeding. If the launch drew a number itself after it
    // seeded, the sequence would be one step ahead and the comparison below would fail.
    const long first = lrand48();
    srand48(1500000000);
    EXPECT_EQ(first, lrand48());
}

TEST_F(GameApplicationTest, StartsAnalyticsWithTheChannelNameAndPumpsItEveryFrame) {
    const std::vector<std::pair<int, std::string>> cases = {
        {Channel::kNone, "none"}, {Channel::kXiaomi, "xiaomi"}, {Channel::kEgame, "egame"}};
    for (const auto& [channel, name] : cases) {
        // Each case on a fresh context of its own (a new director and analytics record).
        const HostContext fresh;
        // The framework has already run SetUp() once for the outer context. It is called again by
        // hand because the environment must also be prepared inside the fresh one.
        SetUp();
        launch(channel);
        EXPECT_EQ(SDKDelegate::CurChannel, channel);
        std::vector<RecordedCall> calls = AnalyticsClient::getInstance()->drainCalls();
        ASSERT_EQ(calls.size(), 1u) << name;
        EXPECT_EQ(calls[0].name, "start");
        ASSERT_EQ(calls[0].args.size(), 2u);
        EXPECT_EQ(calls[0].args[0], "(24 characters)") << "the key from the settings, never shown";
        EXPECT_EQ(calls[0].args[1], name);
        // The analytics count starts at nothing in this context, so five frames must give exactly
        // five pumps, with none from the launch itself.
        frames(5);
        EXPECT_EQ(AnalyticsClient::getInstance()->pumpCount(), 5u) << name;
        // Must run before the end of the loop body destroys the fresh context, so that the
        // application is gone while the context it was launched in still exists.
        TearDown();
    }
}

TEST_F(GameApplicationTest, EgameBootsThroughTwoLogos) {
    launch(Channel::kEgame);
    auto* logo = dynamic_cast<LogoScene*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getLogos(), (std::vector<std::string>{"logo/egame1.png", "logo/0.jpg"}));
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndTheMusicButNotTheEffects) {
    launch();
    frames(2);
    Audio* audio = Audio::getInstance();
    audio->playMusic("music/ui.mp3", true);
    const unsigned effect = audio->playEffect("sound/run.wav", true);
    // Throws away the "start" call recorded by the launch, so the list compared at the end holds
    // just the background and foreground calls.
    AnalyticsClient::getInstance()->drainCalls();

    app_->applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_TRUE(audio->isEffectPlaying(effect));
    // frames(10) still drives the main loop, so an unchanged total proves that the stopped
    // director refuses the frames, not that nobody asked for them.
    const uint64_t frameCount = Director::getInstance()->getTotalFrames();
    frames(10);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frameCount) << "no frames while in the background";

    app_->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio->isMusicPlaying());
    const std::vector<RecordedCall> expected = {{"background", {}}, {"foreground", {}}};
    EXPECT_EQ(AnalyticsClient::getInstance()->drainCalls(), expected);
}

TEST_F(GameApplicationTest, ResumeOverScenesOtherThanTheRunPostsNothing) {
    launch();
    // Both stages use one launched application, so stage 1 also shows that an earlier background
    // and foreground round left nothing behind.
    for (int stage = 0; stage < 2; ++stage) {
        // Stage 0 over the logo scene, stage 1 over the loading scene.
        if (stage == 1) {
            frames(211);
            ASSERT_NE(dynamic_cast<InitScene*>(Director::getInstance()->getRunningScene()), nullptr);
        }
        app_->applicationDidEnterBackground();
        app_->applicationWillEnterForeground();
        // A pause popup could arrive as a scheduled task or as a pushed scene. No pending task and
        // a stack of one scene rule out both.
        EXPECT_EQ(Director::getInstance()->getScheduler()->pendingTaskCount(), 0u) << "stage " << stage;
        EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 1u);
    }
}

TEST_F(GameApplicationTest, ExitEndsAnalyticsThenTheDirector) {
    launch();
    frames(1);
    AnalyticsClient::getInstance()->drainCalls();
    GameApplication::exitGame();
    // The director is checked after one more frame, so the test allows an ending that is carried
    // out at the next pass of the main loop.
    frames(1);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    const std::vector<RecordedCall> expected = {{"end", {}}};
    EXPECT_EQ(AnalyticsClient::getInstance()->drainCalls(), expected);
}

TEST_F(GameApplicationTest, DestroyingTheApplicationShutsTheAudioDown) {
    launch();
    Audio::getInstance()->playMusic("music/ui.mp3", true);
    app_.reset();
    EXPECT_FALSE(Audio::getInstance()->isMusicPlaying());
    EXPECT_EQ(Audio::getInstance()->getMusicFile(), "");
}

// The registry loaded as the loading scene does, with the shipped tables and the program's store.
UserDataManager* loadedProfile() {
    float progress = 0.f;
    // The empty body is intended: each call does one loading step and returns 0 while there is
    // more to do. The guard stops a load that never finishes after 100 steps, and callers check
    // the returned profile for null.
    for (int guard = 0; DataManager::initDataManager(progress) == 0 && guard < 100; ++guard) {}
    return DataManager::getInstance()->getUserDataManager();
}

TEST_F(GameApplicationTest, EndSavesTheProfileThenDropsTheRegistryAndTheStore) {
    launch();
    UserDataManager* profile = loadedProfile();
    ASSERT_NE(profile, nullptr);
    const int coins = profile->getCoin() + 4321;
    profile->setCoin(coins, false);  // only the end's save keeps it
    EXPECT_EQ(app_->applicationWillTerminate(), 0);
    // existingInstance() only looks, whereas getInstance() would make a new registry and hide
    // whether the old one was dropped.
    EXPECT_EQ(DataManager::existingInstance(), nullptr);
    EXPECT_EQ(logsContaining("store:"), 0);
    // Everything comes back from disk.
    ASSERT_NE(loadedProfile(), nullptr);
    EXPECT_EQ(loadedProfile()->getCoin(), coins);
    DataManager::destroyInstance();
}

TEST_F(GameApplicationTest, AnEndSaveThatFailsIsOneLogLineAndANonZeroStatus) {
    launch();
    UserDataManager* profile = loadedProfile();
    ASSERT_NE(profile, nullptr);
    // Leaves an unsaved change in the profile, so that the save at the end has something to write.
    profile->setCoin(profile->getCoin() + 1, false);
    // No file may grow: the store's journal cannot be written (root is bound by this too).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error instead, which is the case under test.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    // Only the soft limit drops to 0. The hard limit stays, because an ordinary process could not
    // raise it again afterwards.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const int status = app_->applicationWillTerminate();
    // The limit is put back before the checks below, since a zero limit would also stop the test's
    // own output from growing a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(status, 0);
    EXPECT_EQ(logsContaining("store:"), 1);
    // A failed save does not keep the registry alive: it is dropped just as after a good one.
    EXPECT_EQ(DataManager::existingInstance(), nullptr);
}

TEST_F(GameApplicationTest, AProfileTheStoreCannotGiveBackEndsTheGameWithStatusTwoAndSavesNothing) {
    // A returning player's record, left as an earlier start leaves it.
    UserDataManager* before = loadedProfile();
    ASSERT_NE(before, nullptr);
    // Passing true saves at once, unlike the false used in the tests above, so the record is on
    // disk before the registry goes.
    before->setCoin(4321, true);
    DataManager::destroyInstance();
    std::string raw;
    ASSERT_TRUE(UserDefault::getInstance()->lookup("defaultuser", raw));
    const std::string path = UserDefault::getInstance()->getFilePath();
    // Drops the open store so that the launch has to open and read the file again, this time with
    // the lock held against it.
    UserDefault::destroyInstance();
    {
        // Another program shuts every reader out while the game loads.
        storefaults::HeldLock lock(path, storefaults::Lock::ExclusiveMode);
        launch();
        // Stops as soon as the director has ended; the cap of 1200 frames only keeps a game that
        // never ends from hanging the test.
        for (int i = 0; i < 1200 && !Director::getInstance()->isEnded(); ++i) frames(1);
        EXPECT_TRUE(Director::getInstance()->isEnded()) << "the game ends in its loading";
        // A failed load still yields a profile object, marked by loadFailed(). That mark must keep
        // its contents from being written over the player's record.
        UserDataManager* profile = DataManager::getInstance()->getUserDataManager();
        ASSERT_NE(profile, nullptr);
        EXPECT_TRUE(profile->loadFailed());
        EXPECT_EQ(app_->applicationWillTerminate(), 2);
    }
    // The lock went with the block above, so the store can be opened again and the record compared
    // with the copy taken before the launch.
    std::string after;
    ASSERT_TRUE(UserDefault::getInstance()->lookup("defaultuser", after));
    EXPECT_TRUE(after == raw) << "the record is unchanged";
    EXPECT_EQ(logsContaining("profile: record \"defaultuser\" cannot be read"), 1);
}

}  // namespace
