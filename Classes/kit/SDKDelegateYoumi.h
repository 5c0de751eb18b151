// Rewarded videos, played by the host app.
//
// showAds stores the requester's callback (replacing any earlier one; it is
// kept after use) and asks the host to play a video. The host's result
// arrives on its thread through onAdsEnd, which posts the call of the stored
// callback to the game thread. Code 0: watched to the end; any other code:
// not watched. With no callback stored the result is dropped. A second
// request before the first result replaces the callback, so that result
// goes to the second requester.
#pragma once
#include <functional>

class SDKDelegateYoumi {
public:
    using AdsCallback = std::function<void(int code)>;

    // The callback of the video last requested; game thread only.
    static AdsCallback _AdsCallback;

    static void showAds(AdsCallback callback);
    // Any thread.
    static void onAdsEnd(int code);

    SDKDelegateYoumi() = delete;
};
