/*
 * Connects the SDK delegate to the host's own channel, analytics and share clients, then builds
 * the game. createApplication sets the channel and installs both sets of callbacks before it
 * constructs GameApplication, so the game finds them in place from its constructor on. The
 * callbacks hold no state beyond a client pointer and forward their arguments unchanged.
 */
#include "AppFactory.h"

#include <string>
#include <utility>
#include <vector>

#include "AnalyticsClient.h"
#include "Channel.h"
#include "ShareClient.h"
#include "app/GameApplication.h"
#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "engine/core/Application.h"

engine::Application* createApplication() {
    // What the host app supplies on the device: the channel setting and the
    // analytics client (here the recording stand-in).
    SDKDelegate::CurChannel = Channel::get();
    SDKDelegateUmengMobClick::Client analytics;
    // Looks the client up at the time of the call, as do the other analytics callbacks, so they
    // follow whichever instance is current then.
    analytics.start = [](const std::string& appKey, const std::string& channel) {
        AnalyticsClient::getInstance()->start(appKey, channel);
    };
    analytics.enterBackground = [] { AnalyticsClient::getInstance()->enterBackground(); };
    analytics.enterForeground = [] { AnalyticsClient::getInstance()->enterForeground(); };
    analytics.end = [] { AnalyticsClient::getInstance()->end(); };
    analytics.update = [] { AnalyticsClient::getInstance()->pump(); };
    SDKDelegateUmengMobClick::setClient(std::move(analytics));

    // The share callbacks capture this pointer once, unlike the analytics ones, so the client must
    // outlive them.
    ShareClient* share = ShareClient::getInstance();
    SDKDelegateUmengMobClick::ShareClient sharing;
    sharing.create = [share](const std::string& key) { share->create(key); };
    sharing.setQQAppIdAndAppKey = [share](const std::string& id, const std::string& key) { share->setQQApp(id, key); };
    sharing.setWeiXinAppInfo = [share](const std::string& id, const std::string& secret) {
        share->setWeChatApp(id, secret);
    };
    sharing.setLogEnable = [share](bool on) { share->setLogEnabled(on); };
    sharing.setTargetUrl = [share](const std::string& url) { share->setTargetUrl(url); };
    sharing.setPlatforms = [share](const std::vector<int>& codes) { share->setPlatforms(codes); };
    sharing.setSsoAuthorization = [share](int code, const std::string& url) { share->setSingleSignOn(code, url); };
    sharing.setPlatformShareContent = [share](int code, const std::string& text, const std::string& picture,
                                              const std::string& title, const std::string& link) {
        share->setPlatformContent(code, text, picture, title, link);
    };
    sharing.setRenrenAppInfo = [share](const std::string& id, const std::string& key, const std::string& secret) {
        share->setRenrenApp(id, key, secret);
    };
    // The result callback arrives by value and is moved on, so ownership of it passes to the share
    // client.
    sharing.openShare = [share](const std::string& text, const std::string& picture,
                                SDKDelegateUmengMobClick::ShareClient::Result result) {
        share->openShare(text, picture, std::move(result));
    };
    SDKDelegateUmengMobClick::setShareClient(std::move(sharing));

    // The game keeps the engine's application class as a private base; the
    // engine reaches the object as its live application.
    new GameApplication();
    // The pointer from new is not kept, because a private base can't be converted to here; the
    // caller gets the object through its engine type instead.
    return engine::Application::getInstance();
}
