/*
 * Connects the game to an analytics client and a share client, both held as optional callbacks in
 * the current context's service slot; a callback that is not set is skipped. The start,
 * background, foreground and end calls are passed on to analytics. openShareMenu configures the
 * share client from ServiceSettings and opens its menu with onShareResult as the callback. That
 * result is posted to the game thread, where handleShareResult shows a message, counts the share
 * and grants the reward.
 */
#include "kit/SDKDelegateUmengMobClick.h"

#include <utility>

#include "kit/CTxtTipWidget.h"
#include "kit/SDKDelegate.h"
#include "kit/ServiceSettings.h"
#include "engine/platform/ServiceSlot.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Log.h"
#include "kit/AwardGrant.h"

using namespace engine;

namespace {
// The scheduler target of the client's per-frame update.
int g_clientUpdateTarget;

constexpr int kTaskShare = 17;
const char* const kShareText = "2015最新爱情动作游戏，哥的持久超过了90%的人类，专治各种不服！";
const char* const kShareIcon = "assets/shareicon.png";
const char* const kRecommendTitle = "热门手游推荐：";

void showToast(const char* text) {
    // Between scenes there is nothing to attach a toast to, so the message is dropped.
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    if (CTxtTipWidget* toast = CTxtTipWidget::createWithStr(text, Vec2(640.f, 360.f))) running->addChild(toast);
}

}  // namespace

// Returns a reference into the slot, which lets setClient replace the client by plain assignment.
// Clients must be installed in the slot before this is called.
SDKDelegateUmengMobClick::Client& SDKDelegateUmengMobClick::client() {
    return engine::ServiceSlot<Clients>::current()->analytics;
}

SDKDelegateUmengMobClick::ShareClient& SDKDelegateUmengMobClick::shareClient() {
    return engine::ServiceSlot<Clients>::current()->share;
}

void SDKDelegateUmengMobClick::setClient(Client c) { client() = std::move(c); }

void SDKDelegateUmengMobClick::setShareClient(ShareClient c) { shareClient() = std::move(c); }

void SDKDelegateUmengMobClick::startWithAppKey() {
    const std::string channel = SDKDelegate::getChannelID();
    // Scheduling again keeps the one entry, so a second start pumps no faster.
    Director::getInstance()->getScheduler()->scheduleUpdate(&g_clientUpdateTarget, [](float) {
        // The client is looked up on each update, so one set after the start is pumped as well.
        if (client().update) client().update();
    });
    if (client().start) client().start(ServiceSettings::get().analyticsAppKey, channel);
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

std::string SDKDelegateUmengMobClick::getShareFileUrl() {
    // Half of the draws take the "2" picture.
    const int n = static_cast<int>(Util::randf() * 10.f + 1.f);
    const UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    const int role = user ? user->getCurSelRole() : 0;
    const int skill = user ? user->getCurSkill() : 0;
    std::string url = ServiceSettings::get().webRoot;
    if (role == 1001) url += "song/";
    else if (role == 1002) url += "xiong/";
    switch (skill) {
        case 1001: url += "guanghuahuanrao"; break;
        case 1002: url += "shuizhilianyi"; break;
        case 1003: url += "lianhuanbingshi"; break;
        case 1004: url += "bingtianxuedi"; break;
        default: break;
    }
    // An odd n adds the suffix: role 1001 with skill 1003 and n = 7 gives the web root followed by
    // "song/lianhuanbingshi2.png".
    if (n % 2 == 1) url += "2";
    return url + ".png";
}

void SDKDelegateUmengMobClick::openShareMenu(const std::string& picturePath) {
    const ServiceSettings& keys = ServiceSettings::get();
    const ShareClient& c = shareClient();
    // Order matters from here on: the client is created first, then receives its keys and
    // contents, and openShare comes last because it uses what was set before.
    if (c.create) c.create(keys.analyticsAppKey);
    if (c.setQQAppIdAndAppKey) c.setQQAppIdAndAppKey(keys.qqAppId, keys.qqAppKey);
    // Channel 0 uses the first WeChat pair, channel 1 the second, others none.
    const int channel = SDKDelegate::CurChannel;
    // The atomic was read once into channel, so this test and the choice of pair agree even if the
    // host changes it meanwhile.
    if (c.setWeiXinAppInfo && (channel == SDKDelegate::kChannelNone || channel == SDKDelegate::kChannelXiaomi)) {
        const ServiceSettings::WeChatPair& pair = keys.weChat[channel == SDKDelegate::kChannelNone ? 0 : 1];
        c.setWeiXinAppInfo(pair.appId, pair.appSecret);
    }
    if (c.setLogEnable) c.setLogEnable(true);

    const std::string text = kShareText;
    // An empty path means the caller has no picture of its own, and one of the web pictures is
    // used.
    const std::string picture = picturePath.empty() ? getShareFileUrl() : picturePath;
    const std::string download = keys.webRoot + "fx/down.html";
    const std::string& root = keys.webRoot;
    if (c.setTargetUrl) c.setTargetUrl(root);
    if (c.setPlatforms) c.setPlatforms({2, 1, 3, 4, 0, 5});
    if (c.setSsoAuthorization) {
        c.setSsoAuthorization(0, root);
        c.setSsoAuthorization(16, root);
    }
    if (c.setPlatformShareContent) {
        // Platforms 0 and 5 get the download address written into the text, and their last
        // argument stays empty.
        const std::string t0 = "#Zembrook#," + text + "  @Zembrook  " + "下载地址:" + download;
        c.setPlatformShareContent(0, t0, picture, t0, "");
        const std::string t5 = text + "下载地址:" + download;
        c.setPlatformShareContent(5, t5, picture, t5, "");
        // With a caller's picture, platforms 2, 1 and 3 share that picture alone, with no text,
        // while 4 still gets the text, icon and web root. Without one, all four get the icon, text
        // and web root, differing only in the title.
        if (!picturePath.empty()) {
            for (int code : {2, 1, 3}) c.setPlatformShareContent(code, "", picturePath, "", "");
            c.setPlatformShareContent(4, text, kShareIcon, kRecommendTitle, root);
        } else {
            c.setPlatformShareContent(2, text, kShareIcon, text, root);
            c.setPlatformShareContent(1, text, kShareIcon, "", root);
            c.setPlatformShareContent(3, text, kShareIcon, kRecommendTitle, root);
            c.setPlatformShareContent(4, text, kShareIcon, kRecommendTitle, root);
        }
    }
    if (c.setRenrenAppInfo) c.setRenrenAppInfo(keys.renrenAppId, keys.renrenAppKey, keys.renrenAppSecret);
    if (c.setSsoAuthorization) c.setSsoAuthorization(5, root);
    if (c.openShare) c.openShare(text, picture, &SDKDelegateUmengMobClick::onShareResult);
}

void SDKDelegateUmengMobClick::onShareResult(int platform, int status, const std::string&) {
    // The values are copied into the task because it runs after this callback has returned. Scene
    // and user data are touched only there.
    Director::getInstance()->performFunctionInGameThread([platform, status] { handleShareResult(platform, status); });
}

void SDKDelegateUmengMobClick::handleShareResult(int platform, int status) {
    // A started share is neither success nor failure, so it shows nothing and counts nothing.
    if (status == kShareStarted) return;
    // Every status other than started and done ends here as a failure, without touching the share
    // count.
    if (status != kShareDone) {
        showToast("亲，分享失败啦！");
        return;
    }
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    if (!user) return;
    // Only shares on platform 1 advance the share task; the daily reward below does not depend on
    // the platform.
    if (platform == 1) user->checkTaskUpateByType(kTaskShare, -1, 1, false);
    const AHashConfigManager* tuning = DataManager::getInstance()->getAHashConfigManager();
    // The day's first share earns the share reward (with its got-items popup).
    if (user->getDailyShareTime() == 0 && tuning) getAwardById("分享奖励领取成功", tuning->shareAwards, nullptr);
    else showToast("恭喜你！分享成功！");
    // Must follow the check above: counting first would raise the total from 0 to 1, and the day's
    // first share would get the plain toast instead of the reward.
    user->addDailyShare(1, true);
}
