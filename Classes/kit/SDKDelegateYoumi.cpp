#include "kit/SDKDelegateYoumi.h"

#include <utility>

#include "kit/MyJNI.h"
#include "engine/core/Director.h"

SDKDelegateYoumi::AdsCallback SDKDelegateYoumi::_AdsCallback;

void SDKDelegateYoumi::showAds(AdsCallback callback) {
    _AdsCallback = std::move(callback);
    MyJNI::showYoumiAds();
}

void SDKDelegateYoumi::onAdsEnd(int code) {
    engine::Director::getInstance()->performFunctionInGameThread([code] {
        if (!_AdsCallback) return;
        // A copy: the callback may ask for another video and replace the stored one.
        AdsCallback callback = _AdsCallback;
        callback(code);
    });
}
