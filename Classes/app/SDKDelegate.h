// The settings the host app hands the game, and what follows from them.
//
// Only the part the start-up needs lives here so far: the distribution
// channel, its name and the splash logos it picks. The exit request and the
// videos-allowed flag come with the host bridge.
#pragma once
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
    static int CurChannel;

    // SEAM until the host bridge: whether rewarded videos may be offered;
    // true until the host says otherwise.
    static bool UseYoumiAds;

    // "xiaomi" for 1, "egame" for 2, "none" for 0 and any other value.
    static std::string getChannelID();

    // Replaces both lists with the splash logos of the channel, in showing
    // order, and one background colour per logo; an unknown channel has none.
    static void initLogo(std::vector<std::string>& logos, std::vector<engine::Color3B>& colours);

    SDKDelegate() = delete;
};
