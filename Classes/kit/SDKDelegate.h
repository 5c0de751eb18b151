// The settings the host app hands the game, and what follows from them.
//
// The host writes the channel and the videos-allowed flag directly from its
// own thread (both atomics); the game reads them on the game thread, where a
// stale read only changes which offer or button shows.
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Types.h"

class SDKDelegate {
public:
    // Distribution channels the host may set.
    static constexpr int kChannelNone = 0;
    static constexpr int kChannelXiaomi = 1;
    static constexpr int kChannelEgame = 2;

    // Set by the host before launch; 0 until then.
    static std::atomic<int> CurChannel;
    // Whether rewarded videos may be offered: true until the host says otherwise.
    static std::atomic<bool> UseYoumiAds;

    // Asks the host to show its exit confirmation; only the host's yes ends
    // the game (MyJNI::onExitGame).
    static void exit();
    // The version the settings screen shows.
    static std::string getVersionName();

    // "xiaomi" for 1, "egame" for 2, "none" for 0 and any other value.
    static std::string getChannelID();

    // Replaces both lists with the splash logos of the channel, in showing
    // order, and one background colour per logo; an unknown channel has none.
    static void initLogo(std::vector<std::string>& logos, std::vector<engine::Color3B>& colours);

    SDKDelegate() = delete;
};
