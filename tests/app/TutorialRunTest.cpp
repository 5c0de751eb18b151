// A new player's tutorial run played in process: from guide step 1 every
// spotlight is touched in its hole as it shows (the run's moves, the relay's
// first card, the settlement's restart) until the main scene; the guide step
// is then 2 in the stored record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/GuideScene.h"
#include "app/MainScene.h"
#include "app/RelayScene.h"
#include "app/ResultScene.h"
#include "kit/SDKDelegateYoumi.h"
#include "app/ShellTestSupport.h"
#include "engine/draw/SpriteFrameCache.h"
#include "play/PlayScene.h"

namespace {

using namespace engine;

class TutorialRunTest : public shelltest::ShellEnv {};

TEST_F(TutorialRunTest, FromGuideStepOneThroughTheSpotlightsToTheMainScene) {
    for (const char* sheet : {"run/ui_run.plist", "relay/ui_relay.plist", "roleupui.plist", "shopui.plist",
                              "skillui.plist"})
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    profile()->setGuideStep(1, true);
    director()->runWithScene(PlayScene::create());

    std::vector<std::string> seen;
    std::vector<Vec2> holes;
    bool result = false;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        Scene* running = director()->getRunningScene();
        const std::string name = dynamic_cast<GuideScene*>(running)    ? "guide"
                                 : dynamic_cast<RelayScene*>(running)  ? "relay"
                                 : dynamic_cast<ResultScene*>(running) ? "result"
                                 : dynamic_cast<MainScene*>(running)   ? "main"
                                                                        : "run";
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        result |= name == "result";
        if (name == "main") break;
        if (auto* guide = dynamic_cast<GuideScene*>(running)) {
            holes.push_back(guide->getCentre());
            quickTap(guide->getCentre());
            continue;
        }
        // A relay card that plays a video: the host answers watched.
        if (name == "relay") SDKDelegateYoumi::onAdsEnd(0);
        frames(1);
    }
    std::string path;
    for (const std::string& s : seen) path += s + " ";
    ASSERT_NE(dynamic_cast<MainScene*>(director()->getRunningScene()), nullptr) << path;
    EXPECT_TRUE(result) << path;
    ASSERT_FALSE(holes.empty());
    EXPECT_EQ(holes.back(), Vec2(773.5f, 110.f)) << "the last spotlight is the settlement's restart";
    EXPECT_EQ(holes.front(), Vec2(1160.f, 120.f)) << "the first is the jump";
    UserDataManager reloaded;
    reloaded.loadUserData(profile()->getUserKey());
    EXPECT_EQ(reloaded.getGuideStep(), 2);
}

}  // namespace
