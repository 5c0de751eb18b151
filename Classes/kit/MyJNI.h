// The host app's bridge class. The game calls the host's static methods
// (wantExitGame, showYoumiAds) through it; the host calls the native entries
// back, on its own thread.
//
// A host method is looked up at the time of each call: whoever embeds the
// game registers the methods it has with setHostMethods. A missing one gets
// one log line ("<bridge class>.<method> ()V 函数不存在") and nothing else; in
// particular a missing video method means no video result ever comes.
//
// The native entries may be called from any thread. onSetUseYoumiAds writes
// the videos-allowed flag directly (an atomic); the others only post a task
// to the game thread, carrying a copy of their argument.
#pragma once
#include <functional>

class MyJNI {
public:
    // The bridge class's dotted name, as the log line gives it.
    static const char* const kClassName;

    struct HostMethods {
        std::function<void()> wantExitGame;  // show the host's exit confirmation
        std::function<void()> showYoumiAds;  // play a rewarded video
    };
    // Game thread, before launch (or between runs of a desktop host).
    static void setHostMethods(HostMethods methods);

    // What is installed: the game context's, so a fresh context starts with
    // no host method and no exit. Outside a game context nothing is kept.
    struct Hooks {
        HostMethods host;
        std::function<void()> exitGame;
    };

    // Game to host.
    static void wantExitGame();
    static void showYoumiAds();

    // What onExitGame runs on the game thread: the shell's exit
    // (GameApplication::exitGame), installed at start; none: nothing.
    static void setExitGame(std::function<void()> exitGame);

    // Host to game: native entries, any thread.
    static void onSetUseYoumiAds(bool allowed);
    static void onWantExitGame();
    static void onExitGame();
    static void onYoumiAdsEnd(int code);

    MyJNI() = delete;

private:
    // The installed host method, or one log line naming it when there is none.
    static void callHost(std::function<void()> HostMethods::*method, const char* name);
};
