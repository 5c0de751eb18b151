/*
 * Passes calls both ways between the game and its host app. Outgoing calls go through a table of
 * functions that setHostMethods replaces as a whole, and an empty entry is logged and skipped. Of
 * the incoming calls, the two exit ones are queued for the game thread, while the flag and the
 * video result are passed on directly.
 */
#include "app/MyJNI.h"

#include <utility>

#include "app/GameApplication.h"
#include "app/SDKDelegate.h"
#include "app/SDKDelegateYoumi.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"

const char* const MyJNI::kClassName = "com.zembrook.game.MyJNI";

namespace {
MyJNI::HostMethods& host() {
    static MyJNI::HostMethods methods;
    return methods;
}
}  // namespace

void MyJNI::setHostMethods(HostMethods methods) { host() = std::move(methods); }

void MyJNI::callHost(const std::function<void()>& method, const char* name) {
    // Calling an empty std::function throws, so an entry the host left out must stop here.
    if (!method) {
        engine::log("%s.%s ()V 函数不存在", kClassName, name);
        return;
    }
    method();
}

void MyJNI::wantExitGame() { callHost(host().wantExitGame, "wantExitGame"); }

void MyJNI::showYoumiAds() { callHost(host().showYoumiAds, "showYoumiAds"); }

void MyJNI::onSetUseYoumiAds(bool allowed) { SDKDelegate::UseYoumiAds = allowed; }

void MyJNI::onWantExitGame() {
    engine::Director::getInstance()->performFunctionInGameThread([] { SDKDelegate::exit(); });
}

void MyJNI::onExitGame() {
    engine::Director::getInstance()->performFunctionInGameThread([] { GameApplication::exitGame(); });
}

void MyJNI::onYoumiAdsEnd(int code) { SDKDelegateYoumi::onAdsEnd(code); }
