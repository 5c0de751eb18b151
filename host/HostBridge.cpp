/*
 * Calls into the game's native entries go through one queue to a single worker thread, and the
 * caller blocks until its job has run. The mutex guards only the queue and the stop flag. An exit
 * answer either closes the confirmation that is showing or is kept until the game asks for one.
 */
#include "HostBridge.h"

#include <future>
#include <utility>

#include <nlohmann/json.hpp>

#include "ShareClient.h"
#include "kit/MyJNI.h"

HostBridge::HostBridge() {
    thread_ = std::thread([this] { serve(); });
}

HostBridge::~HostBridge() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HostBridge::serve() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tests the queue, not the stop flag, so jobs queued before the destructor ran are
            // still carried out.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

// Must not be called from a job: the only worker would wait for itself.
void HostBridge::runOnHostThread(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // std::function needs a copyable callable and packaged_task is move-only, so the queue
        // gets a reference to the local.
        jobs_.emplace_back([&task] { task(); });
    }
    wake_.notify_one();
    done.wait();
}

void HostBridge::install(bool withVideoMethod) {
    confirmationShowing_ = false;
    answerAhead_.reset();
    videoRequests_ = 0;
    exitRequests_ = 0;
    MyJNI::HostMethods methods;
    methods.wantExitGame = [this] { onWantExitGame(); };
    if (withVideoMethod)
        methods.showYoumiAds = [this] {
            ++videoRequests_;
            if (dialogListener_) dialogListener_(true);
        };
    MyJNI::setHostMethods(std::move(methods));
    runOnHostThread([] { MyJNI::onSetUseYoumiAds(true); });
}

void HostBridge::uninstall() { MyJNI::setHostMethods({}); }

void HostBridge::onWantExitGame() {
    ++exitRequests_;
    // Set before answerExit below, which would otherwise ask for the confirmation again.
    confirmationShowing_ = true;
    if (!answerAhead_ && dialogListener_) dialogListener_(false);
    if (answerAhead_) {
        const bool yes = *answerAhead_;
        answerAhead_.reset();
        answerExit(yes);
    }
}

void HostBridge::answerVideo(int code) {
    runOnHostThread([code] { MyJNI::onYoumiAdsEnd(code); });
}

void HostBridge::answerShare(int status, int platform) {
    runOnHostThread([status, platform] { ShareClient::getInstance()->respond(platform, status, ""); });
}

// With nothing showing, `exit yes` stores true and reports the wish to leave; when the game then
// asks, onWantExitGame takes the stored answer and calls back here, reaching onExitGame. A no only
// clears the flag.
void HostBridge::answerExit(bool yes) {
    if (!confirmationShowing_) {
        // The user asks to leave; the game asks for the confirmation, which
        // gets this answer.
        answerAhead_ = yes;
        runOnHostThread([] { MyJNI::onWantExitGame(); });
        return;
    }
    confirmationShowing_ = false;
    if (yes) runOnHostThread([] { MyJNI::onExitGame(); });
}

nlohmann::json HostBridge::dump() const {
    return nlohmann::json{
        {"exitConfirmation", confirmationShowing_}, {"videoRequests", videoRequests_}, {"exitRequests", exitRequests_}};
}
