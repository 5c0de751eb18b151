/*
 * Moves each new result callback into one process-wide slot, dropping the previous one, and then
 * only logs.
 */
#include "app/SDKDelegateYoumi.h"

#include <utility>

#include "engine/platform/Log.h"

SDKDelegateYoumi::Callback& SDKDelegateYoumi::callback() {
    static Callback* kept = new Callback();  // never destroyed: no work at exit
    return *kept;
}

void SDKDelegateYoumi::showAds(Callback cb) {
    callback() = std::move(cb);
    engine::log("rewarded video is not built yet");
}
