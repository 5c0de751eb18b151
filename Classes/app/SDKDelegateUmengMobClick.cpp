/*
 * Forwards the app's life-cycle events to a pluggable analytics client. One shared Client holds
 * the entry points, and each is tested before its call, so a partly filled client works too.
 * Starting also hooks the client into the scheduler for its own per-frame work.
 */
#include "app/SDKDelegateUmengMobClick.h"

#include <utility>

#include "app/SDKDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {
// The scheduler target of the client's per-frame update.
int g_clientUpdateTarget;
}  // namespace

const char* const SDKDelegateUmengMobClick::kAppKey = "559ee5196d5213fa39ad86dd";

SDKDelegateUmengMobClick::Client& SDKDelegateUmengMobClick::client() {
    // Built on first use, so setClient works however early it is called.
    static Client c;
    return c;
}

void SDKDelegateUmengMobClick::setClient(Client c) { client() = std::move(c); }

void SDKDelegateUmengMobClick::startWithAppKey() {
    const std::string channel = SDKDelegate::getChannelID();
    // Scheduling again keeps the one entry, so a second start pumps no faster.
    Director::getInstance()->getScheduler()->scheduleUpdate(&g_clientUpdateTarget, [](float) {
        // Looks the client up each frame, so one plugged in later is picked up without scheduling
        // again.
        if (client().update) client().update();
    });
    if (client().start) client().start(kAppKey, channel);
}

void SDKDelegateUmengMobClick::enterBackground() {
    if (client().enterBackground) client().enterBackground();
}

void SDKDelegateUmengMobClick::enterForeground() {
    if (client().enterForeground) client().enterForeground();
}

void SDKDelegateUmengMobClick::end() {
    if (client().end) client().end();
}

void SDKDelegateUmengMobClick::openShareMenu(const std::string& picture) {
    engine::log("share menu is not built yet (picture \"%s\")", picture.c_str());
}
