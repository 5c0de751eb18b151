// SEAM: the rewarded-video request to the host app. Until the host bridge
// is built it keeps the caller's result callback and logs that videos are
// not built; no video plays and the callback is never called.
#pragma once
#include <functional>

class SDKDelegateYoumi {
public:
    using Callback = std::function<void(int result)>;

    // Keeps the callback (replacing any earlier one) and asks for a video.
    static void showAds(Callback callback);

    SDKDelegateYoumi() = delete;

private:
    static Callback& callback();
};
