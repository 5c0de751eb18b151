#include "AppFactory.h"

#include <string>
#include <utility>

#include "AnalyticsClient.h"
#include "Channel.h"
#include "app/GameApplication.h"
#include "app/SDKDelegate.h"
#include "app/SDKDelegateUmengMobClick.h"
#include "engine/core/Application.h"

engine::Application* createApplication() {
    // What the host app supplies on the device: the channel setting and the
    // analytics client (here the recording stand-in).
    SDKDelegate::CurChannel = Channel::get();
    SDKDelegateUmengMobClick::Client analytics;
    analytics.start = [](const std::string& appKey, const std::string& channel) {
        AnalyticsClient::getInstance()->start(appKey, channel);
    };
    analytics.enterBackground = [] { AnalyticsClient::getInstance()->enterBackground(); };
    analytics.enterForeground = [] { AnalyticsClient::getInstance()->enterForeground(); };
    analytics.end = [] { AnalyticsClient::getInstance()->end(); };
    analytics.update = [] { AnalyticsClient::getInstance()->pump(); };
    SDKDelegateUmengMobClick::setClient(std::move(analytics));

    // The game keeps the engine's application class as a private base; the
    // engine reaches the object as its live application.
    new GameApplication();
    return engine::Application::getInstance();
}
