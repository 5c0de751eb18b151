// The host app's side of the game's bridge (MyJNI), as a phone's host would
// play it: the exit confirmation, rewarded videos and the share client's
// result. Its answers reach the game's native entries from the host's own
// thread (a real second thread), which is what a phone's UI thread does; the
// game moves them to its game thread itself.
//
// The script drives it: `video CODE` answers a rewarded video (whether one
// was asked for or not, as a faulty host might), `share CODE` gives the
// share client's result, `exit yes|no` is the player's answer in the exit
// confirmation (showing now, or the next one: without one showing, the host
// first reports that the user wants to leave). Each call waits until the
// host's thread has made its call, so a script replays exactly.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json_fwd.hpp>

class HostBridge {
public:
    HostBridge();
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // Registers the host's methods with the game (without the video method
    // when `withVideoMethod` is false) and, from the host's thread, allows
    // videos. Game thread, before launch.
    void install(bool withVideoMethod);
    // Unregisters the methods; answers nothing more.
    void uninstall();

    void answerVideo(int code);
    void answerShare(int status, int platform);
    void answerExit(bool yes);

    // Told when the game asks for a rewarded video or the exit confirmation
    // shows (the window shows the host's dialog then). Set before install.
    void setDialogListener(std::function<void(bool video)> listener) { dialogListener_ = std::move(listener); }

    // {"exitConfirmation": showing, "videoRequests": count, "exitRequests": count}
    nlohmann::json dump() const;

    // Runs `job` on the host's thread and waits for it.
    void runOnHostThread(std::function<void()> job);

private:
    void onWantExitGame();
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;

    bool confirmationShowing_ = false;
    std::optional<bool> answerAhead_;
    int videoRequests_ = 0;
    int exitRequests_ = 0;
    std::function<void(bool video)> dialogListener_;
    // Last: it starts serving once everything above exists.
    std::thread thread_;
};
