#include "kit/MyJNI.h"

#include <utility>

#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateYoumi.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"

const char* const MyJNI::kClassName = "com.zembrook.game.MyJNI";

namespace {
MyJNI::HostMethods& host() {
    static MyJNI::HostMethods methods;
    return methods;
}

std::function<void()>& exitGameOfShell() {
    static std::function<void()> exitGame;
    return exitGame;
}
}  // namespace

void MyJNI::setExitGame(std::function<void()> exitGame) { exitGameOfShell() = std::move(exitGame); }

void MyJNI::setHostMethods(HostMethods methods) { host() = std::move(methods); }

void MyJNI::callHost(const std::function<void()>& method, const char* name) {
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
    engine::Director::getInstance()->performFunctionInGameThread([] {
        if (exitGameOfShell()) exitGameOfShell()();
    });
}

void MyJNI::onYoumiAdsEnd(int code) { SDKDelegateYoumi::onAdsEnd(code); }
