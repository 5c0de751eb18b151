// The share menu's set-up from the settings file, the share picture link and
// what a share result does on the game thread.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "app/AppTipsSupport.h"
#include "ShareClient.h"
#include "kit/CGotTipWidget.h"
#include "kit/CTxtTipWidget.h"
#include "data/AHashConfigManager.h"
#include "kit/AwardGrant.h"
#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "kit/ServiceSettings.h"
#include "common/GameWorld.h"
#include "data/UserDataManager.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

// The fixture puts a recording ShareClient behind the delegate. Calls of the share menu are stored
// and read with drainCalls(), and a test plays the platform's answer with respond(), whose effects
// show on scene_.
class ShareMenuTest : public apptest::AppEnv {
protected:
    void SetUp() override {
        AppEnv::SetUp();
        gameworld::loadSharedData();
        // Settings are shared between tests, so they are read afresh here in case an earlier test
        // left others behind.
        ServiceSettings::reload();
        ShareClient::getInstance()->reset();
        SDKDelegateUmengMobClick::ShareClient c;
        ShareClient* s = ShareClient::getInstance();
        c.create = [s](const std::string& k) { s->create(k); };
        c.setWeiXinAppInfo = [s](const std::string& id, const std::string& secret) { s->setWeChatApp(id, secret); };
        c.setPlatformShareContent = [s](int code, const std::string& t, const std::string& p, const std::string& ti,
                                        const std::string& l) { s->setPlatformContent(code, t, p, ti, l); };
        // The result callback is handed on to the recording client, which keeps it so that
        // respond() can answer later, when the test chooses.
        c.openShare = [s](const std::string& t, const std::string& p, SDKDelegateUmengMobClick::ShareClient::Result r) {
            s->openShare(t, p, std::move(r));
        };
        // The hooks are filled in first and then moved over as a whole; c is not used after this.
        SDKDelegateUmengMobClick::setShareClient(std::move(c));
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        // Takes the hooks away before the client they point to is reset.
        SDKDelegateUmengMobClick::setShareClient({});
        ShareClient::getInstance()->reset();
        AppEnv::TearDown();
    }
    static UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }
    // Collects the texts of the toasts in the scene at this moment; one that has removed itself is
    // no longer counted.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (CTxtTipWidget* t : apptest::all<CTxtTipWidget>(scene_))
            for (const std::string& s : apptest::texts(t)) out.push_back(s);
        return out;
    }
    Scene* scene_ = nullptr;
};

TEST_F(ShareMenuTest, TheKeysComeFromTheSettingsFileAndAreNeverLogged) {
    const ServiceSettings& keys = ServiceSettings::get();
    EXPECT_EQ(keys.analyticsAppKey, "559ee5196d5213fa39ad86dd");
    // Ids and secrets are checked by length, which keeps their values out of this test and out of
    // its failure messages.
    EXPECT_EQ(keys.qqAppId.size(), 10u);
    EXPECT_EQ(keys.qqAppKey.size(), 16u);
    EXPECT_EQ(keys.weChat[1].appSecret.size(), 32u);
    EXPECT_EQ(keys.renrenAppId.size(), 6u);
    // Picture links are made by putting a folder and a file name straight after the root, so the
    // root has to bring the slash.
    EXPECT_EQ(keys.webRoot.back(), '/');
    // Opening the menu passes the keys on to the client, so the log lines searched below include
    // those of that set-up.
    SDKDelegateUmengMobClick::openShareMenu("");
    for (const std::string& line : logs_) {
        EXPECT_EQ(line.find(keys.analyticsAppKey), std::string::npos) << line;
        EXPECT_EQ(line.find(keys.weChat[0].appSecret), std::string::npos) << line;
    }
}

TEST_F(ShareMenuTest, AMissingSettingsFileLeavesTheKeysEmptyWithOneLine) {
    FileUtils::getInstance()->setSearchPaths({"nowhere"});
    ServiceSettings::reload();
    EXPECT_EQ(ServiceSettings::get().analyticsAppKey, "");
    EXPECT_EQ(logsContaining("config/services.json is missing"), 1);
    // Puts the search path back and loads the settings again, so the empty keys do not stay for
    // later tests.
    FileUtils::getInstance()->setSearchPaths({"ui"});
    ServiceSettings::reload();
}

TEST_F(ShareMenuTest, TheChannelPicksTheWeChatPair) {
    const ServiceSettings& keys = ServiceSettings::get();
    struct Case {
        int channel;
        std::string appId;  // "" for none
    };
    // Channels 0 and 1 each have their own pair. Channel 2 has none, so no setWeChatApp call is
    // recorded and the id stays empty.
    for (const Case& c : {Case{0, keys.weChat[0].appId}, Case{1, keys.weChat[1].appId}, Case{2, ""}}) {
        SDKDelegate::CurChannel = c.channel;
        SDKDelegateUmengMobClick::openShareMenu("");
        std::string got;
        // Draining also empties the record, so each channel sees only the calls of its own
        // openShareMenu().
        for (const RecordedCall& call : ShareClient::getInstance()->drainCalls())
            if (call.name == "setWeChatApp") got = call.args[0];
        EXPECT_EQ(got, c.appId) << c.channel;
    }
    SDKDelegate::CurChannel = 0;
}

TEST_F(ShareMenuTest, ThePictureLinkNamesTheRoleFolderAndTheSkill) {
    // Role and skill are unlocked before they are selected; the assertions below stop the test if
    // either selection did not take, as the expected link depends on both.
    profile()->unlockRole(1002, true, false);
    profile()->selectRole(1002, false);
    profile()->unlockSkill(1003, true, false);
    profile()->selectSkill(1003, false);
    ASSERT_EQ(profile()->getCurSelRole(), 1002);
    ASSERT_EQ(profile()->getCurSkill(), 1003);
    const std::string root = ServiceSettings::get().webRoot;
    // The link varies between calls: role 1002 gives the folder xiong, skill 1003 the file name,
    // with or without a 2 at its end. 40 calls leave ample chance to meet both forms.
    int plain = 0, two = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string url = SDKDelegateUmengMobClick::getShareFileUrl();
        if (url == root + "xiong/lianhuanbingshi.png") ++plain;
        else if (url == root + "xiong/lianhuanbingshi2.png") ++two;
        else ADD_FAILURE() << url;
    }
    EXPECT_GT(plain, 0);
    EXPECT_GT(two, 0);
    // With a path, the picture is that file for platforms 2, 1 and 3.
    SDKDelegateUmengMobClick::openShareMenu("/sdcard/qmvxdata/shot.png");
    // The recorded arguments are code, text, picture, title and link, so index 2 is the picture.
    int withPath = 0;
    for (const RecordedCall& call : ShareClient::getInstance()->drainCalls())
        if (call.name == "setPlatformContent" && call.args[2] == "/sdcard/qmvxdata/shot.png") ++withPath;
    EXPECT_EQ(withPath, 5) << "0, 5 and the three picture platforms";
}

TEST_F(ShareMenuTest, ResultsActOnTheGameThread) {
    profile()->initDefaultUserData();
    SDKDelegateUmengMobClick::openShareMenu("");
    ShareClient* s = ShareClient::getInstance();
    // Code 100 only reports a start and shows nothing, while code 0 counts as a failure. Two
    // answers therefore give one toast, and not before the next frame.
    s->respond(1, 100, "started");
    s->respond(2, 0, "cancel");
    EXPECT_TRUE(toasts().empty()) << "nothing before the game thread runs it";
    frames(1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"亲，分享失败啦！"});

    // The day's first success grants the share reward, the second only a toast;
    // both count.
    const AwardList& reward = DataManager::getInstance()->getAHashConfigManager()->shareAwards;
    ASSERT_FALSE(reward.empty());
    s->respond(3, 200, "ok");
    frames(1);
    EXPECT_EQ(profile()->getDailyShareTime(), 1);
    EXPECT_EQ(apptest::all<CGotTipWidget>(scene_).size(), 1u) << "the got-items popup of the reward";
    // The toast still up is the earlier failure. A success that pays the reward shows the popup
    // and adds no toast of its own.
    EXPECT_EQ(toasts().size(), 1u);
    s->respond(3, 200, "ok");
    frames(1);
    EXPECT_EQ(profile()->getDailyShareTime(), 2);
    // The popup counted here is still the first one: the second success raises the count to 2 but
    // grants nothing.
    EXPECT_EQ(apptest::all<CGotTipWidget>(scene_).size(), 1u);
    EXPECT_EQ(toasts().back(), "恭喜你！分享成功！");
}

}  // namespace
