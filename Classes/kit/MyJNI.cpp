/*
 * Carries calls between the game and the host through the Hooks of the current game context.
 * Outgoing calls share callHost. Leaving the game takes a round trip: onWantExitGame makes the
 * game ask the host for confirmation, and onExitGame later runs the installed exit.
 */
#include "kit/MyJNI.h"

#include <utility>

#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateYoumi.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"

const char* const MyJNI::kClassName = "com.zembrook.game.MyJNI";

namespace {
// Can be null, so its users check it before reading or storing a hook.
MyJNI::Hooks* hooks() { return engine::ServiceSlot<MyJNI::Hooks>::current(); }
}  // namespace

void MyJNI::setExitGame(std::function<void()> exitGame) {
    if (Hooks* installed = hooks()) installed->exitGame = std::move(exitGame);
}

void MyJNI::setHostMethods(HostMethods methods) {
    if (Hooks* installed = hooks()) installed->host = std::move(methods);
}

// The member pointer picks the field from whatever host is installed now, so both wrappers share
// one check and one log line.
void MyJNI::callHost(std::function<void()> HostMethods::*method, const char* name) {
    const Hooks* installed = hooks();
    if (!installed || !(installed->host.*method)) {
        engine::log("%s.%s ()V 函数不存在", kClassName, name);
        return;
    }
    (installed->host.*method)();
}

void MyJNI::wantExitGame() { callHost(&HostMethods::wantExitGame, "wantExitGame"); }

void MyJNI::showYoumiAds() { callHost(&HostMethods::showYoumiAds, "showYoumiAds"); }

void MyJNI::onSetUseYoumiAds(bool allowed) { SDKDelegate::UseYoumiAds = allowed; }

void MyJNI::onWantExitGame() {
    engine::Director::getInstance()->performFunctionInGameThread([] { SDKDelegate::exit(); });
}

void MyJNI::onExitGame() {
    engine::Director::getInstance()->performFunctionInGameThread([] {
        // Looked up inside the task, so it finds the exit installed when the task runs, not when
        // the host called.
        const Hooks* installed = hooks();
        if (installed && installed->exitGame) installed->exitGame();
    });
}

void MyJNI::onYoumiAdsEnd(int code) { SDKDelegateYoumi::onAdsEnd(code); }
