// The host app's side of the bridge: answers from a real second thread that
// reach the game only through its game-thread queue, and the exit flow
// played by the runner (the host's confirmation only).
#include <thread>

#include <gtest/gtest.h>

#include "HostBridge.h"
#include "kit/MyJNI.h"
#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateYoumi.h"
#include "common/RunnerProcess.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace {

using runnerprocess::RunResult;

// The director and the SDKDelegate statics are process-wide, so a test that left them changed
// would alter the next one. SetUp and TearDown both reset the director, and TearDown puts the
// statics back by hand.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override {
        bridge_.uninstall();
        // The callbacks given to showAds capture a test's locals by reference. Once the test is
        // over they must not be called, so the stored one is dropped here.
        SDKDelegateYoumi::_AdsCallback = nullptr;
        SDKDelegate::UseYoumiAds = true;
        engine::Director::getInstance()->reset();
    }
    // Counts what waits in the game-thread queue: an answer from the host shows up here until
    // mainLoop runs it.
    static size_t pending() { return engine::Director::getInstance()->getScheduler()->pendingTaskCount(); }
    HostBridge bridge_;
};

TEST_F(HostBridgeTest, AnswersComeFromTheHostsThreadAndRunOnTheGameThread) {
    const std::thread::id game = std::this_thread::get_id();
    std::thread::id host;
    // The test relies on this call returning only after the lambda has run: host is a local
    // captured by reference and is read on the next line with no other wait.
    bridge_.runOnHostThread([&] { host = std::this_thread::get_id(); });
    EXPECT_NE(host, game);

    bridge_.install(true);
    // Cleared between two installs, so the true checked below must have been written by the second
    // one and is not just left over.
    SDKDelegate::UseYoumiAds = false;
    bridge_.install(true);
    EXPECT_TRUE(SDKDelegate::UseYoumiAds) << "the host allows videos, written from its thread";

    // Each result is kept with the thread that delivered it, so one comparison checks both the
    // code and where it ran.
    std::vector<std::pair<int, std::thread::id>> results;
    SDKDelegateYoumi::showAds([&](int code) { results.emplace_back(code, std::this_thread::get_id()); });
    EXPECT_EQ(bridge_.dump()["videoRequests"], 1);
    bridge_.answerVideo(0);
    EXPECT_TRUE(results.empty()) << "nothing touches the game from the host's thread";
    EXPECT_EQ(pending(), 1u);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(0, game));

    // A second request replaces the callback: the next result goes to it.
    std::vector<int> second;
    SDKDelegateYoumi::showAds([&](int code) { second.push_back(code); });
    // A code other than the earlier 0 shows that the answer's own value is passed through.
    bridge_.answerVideo(7);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(second, std::vector<int>{7});
}

TEST_F(HostBridgeTest, AResultWithNoCallbackStoredChangesNothing) {
    bridge_.install(true);
    // No showAds came first, so the queued answer finds no callback; it must still leave the queue
    // without a call.
    bridge_.answerVideo(0);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_FALSE(SDKDelegateYoumi::_AdsCallback);
    EXPECT_EQ(pending(), 0u);
}

TEST_F(HostBridgeTest, WithoutItsVideoMethodTheHostHearsNoRequest) {
    // With false the bridge goes in without its video method: showAds is then counted nowhere, and
    // a frame later no result has come.
    bridge_.install(false);
    int results = 0;
    SDKDelegateYoumi::showAds([&](int) { ++results; });
    EXPECT_EQ(bridge_.dump()["videoRequests"], 0);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(results, 0);
}

// Runs the runner with a script and reads back its exit status, JSON lines and error text. Each
// test has its own temporary folder, so no saved data passes between tests.
class ExitFlow : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = runnerprocess::makeTempDir("exit_flow");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { runnerprocess::removeTree(root_); }
    // The data folder stays the same for every run within one test; only the script changes.
    RunResult run(const std::string& script) {
        const auto path = root_ / "script.txt";
        runnerprocess::writeText(path, script);
        return runnerprocess::runJson(runnerprocess::headlessArgs(path, root_ / "data"), root_);
    }
    std::filesystem::path root_;
};

TEST_F(ExitFlow, OnlyTheHostsConfirmationEndsTheGame) {
    // Refused: the game goes on where it was.
    RunResult no = run("seconds 1\nexit no\nframes 2\ndump host\ndump scene\n");
    // Status 0 comes first because the lines mean nothing after a failed run. They follow the
    // order of the dumps: lines[0] is the host, lines[1] the scene.
    ASSERT_EQ(no.status, 0) << no.err;
    ASSERT_EQ(no.lines.size(), 2u) << no.out;
    EXPECT_EQ(no.lines[0]["host"]["exitRequests"], 1) << "the game asked for the confirmation";
    EXPECT_EQ(no.lines[0]["host"]["exitConfirmation"], false) << "answered";
    EXPECT_EQ(no.lines[1]["scene"], "LogoScene");

    // Confirmed: analytics ends, then the director; the script stops.
    RunResult yes = run("seconds 1\nexit yes\nframes 2\ndump scene\n");
    ASSERT_EQ(yes.status, 0) << yes.err;
    EXPECT_TRUE(yes.lines.empty()) << yes.out;
    EXPECT_NE(yes.err.find("the application ended; script stopped before line 4"), std::string::npos) << yes.err;
}

TEST_F(ExitFlow, SoundsShowTheVolumes) {
    RunResult r = run("seconds 7\ndump sounds\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0]["musicVolume"], 1.0);
    EXPECT_EQ(r.lines[0]["effectsVolume"], 1.0);
}

}  // namespace
