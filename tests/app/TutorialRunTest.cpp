// A new player's tutorial run played in process by a player who touches each
// spotlight in its hole as it shows and nothing else (no control, no card,
// no video answer): the run's moves, the relay's first card after the one
// death the tutorial teaches the relay by, the settlement's restart, until
// the main scene; the guide step is then 2 in the stored record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/GuideScene.h"
#include "app/MainScene.h"
#include "app/RelayRoleItem.h"
#include "app/RelayScene.h"
#include "app/ResultScene.h"
#include "app/ShellTestSupport.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "play/MapLayer.h"
#include "play/Player.h"
#include "play/PlayScene.h"

namespace {

using namespace engine;

class TutorialRunTest : public shelltest::ShellEnv {
protected:
    void SetUp() override {
        ShellEnv::SetUp();
        for (const char* sheet :
             {"run/ui_run.plist", "relay/ui_relay.plist", "roleupui.plist", "shopui.plist", "skillui.plist"})
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }

    // The first card's select button, on the screen, of the relay under a spotlight.
    static Rect firstCardOnScreen(const std::vector<Scene*>& stack) {
        for (Scene* scene : stack)
            if (dynamic_cast<RelayScene*>(scene))
                for (Node* child : scene->getChildren())
                    if (auto* card = dynamic_cast<RelayRoleItem*>(child)) {
                        ui::Button* button = card->getSelectButton();
                        const Rect box = button->getBoundingBox();
                        const Vec2 low = button->getParent()->convertToWorldSpace(box.origin);
                        return Rect(low.x, low.y, box.size.width, box.size.height);
                    }
        return Rect();
    }
};

TEST_F(TutorialRunTest, APlayerWhoTouchesOnlyTheSpotlightsFinishesItWithOneRelay) {
    profile()->setGuideStep(1, true);
    director()->runWithScene(PlayScene::create());

    std::string path;  // scenes as they showed, with the frame and the runner's x
    std::vector<Vec2> holes;
    int deaths = 0;
    bool result = false;
    bool wasDead = false;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        Scene* running = director()->getRunningScene();
        const std::string name = dynamic_cast<GuideScene*>(running)    ? "guide"
                                 : dynamic_cast<RelayScene*>(running)  ? "relay"
                                 : dynamic_cast<ResultScene*>(running) ? "result"
                                 : dynamic_cast<MainScene*>(running)   ? "main"
                                                                       : "run";
        const Player* runner = PlayScene::CurScene && PlayScene::CurScene->getMapLayer()
                                   ? PlayScene::CurScene->getMapLayer()->getPlayer()
                                   : nullptr;
        const bool dead = runner && runner->getState() == PlayerStateDead;
        if (dead && !wasDead) {
            ++deaths;
            path += "[death at x " + std::to_string(int(runner->getPositionX())) + "] ";
        }
        wasDead = dead;
        result |= name == "result";
        if (name == "main") break;
        if (auto* guide = dynamic_cast<GuideScene*>(running)) {
            path += "guide(" + std::to_string(int(guide->getCentre().x)) + "," +
                    std::to_string(int(guide->getCentre().y)) + ")@" + std::to_string(frame) + " ";
            const auto& stack = director()->getSceneStack();
            if (stack.size() >= 2 && dynamic_cast<RelayScene*>(stack[stack.size() - 2])) {
                const Rect card = firstCardOnScreen(stack);
                EXPECT_TRUE(card.containsPoint(guide->getCentre()))
                    << "the relay's spotlight lies on its first card (" << card.origin.x << "," << card.origin.y << " "
                    << card.size.width << "x" << card.size.height << ")";
            }
            holes.push_back(guide->getCentre());
            quickTap(guide->getCentre());
            continue;
        }
        frames(1);
    }
    ASSERT_NE(dynamic_cast<MainScene*>(director()->getRunningScene()), nullptr) << path;
    EXPECT_TRUE(result) << path;
    EXPECT_EQ(deaths, 1) << path;
    EXPECT_EQ(tallies()->getRelayTime(), 1) << path;
    ASSERT_FALSE(holes.empty());
    EXPECT_EQ(holes.front(), Vec2(1160.f, 120.f)) << "the first is the jump";
    EXPECT_EQ(holes.back(), Vec2(773.5f, 110.f)) << "the last spotlight is the settlement's restart";
    // Every step's spotlight showed: jump, roll, skill, held jump, the relay's card and the four pointers.
    for (const Vec2& hole : {Vec2(1160.f, 120.f), Vec2(120.f, 120.f), Vec2(90.f, 440.f), Vec2(220.f, 355.f),
                             Vec2(1220.f, 550.f), Vec2(1000.f, 180.f), Vec2(640.f, 70.f), Vec2(1160.f, 500.f)})
        EXPECT_NE(std::find(holes.begin(), holes.end(), hole), holes.end()) << hole.x << "," << hole.y << " " << path;
    UserDataManager reloaded;
    reloaded.loadUserData(profile()->getUserKey());
    EXPECT_EQ(reloaded.getGuideStep(), 2);
}

}  // namespace
