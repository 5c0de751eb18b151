// The frame's cached, culling walk against the reference walk on every screen
// of the menus, frame by frame: each popup of the table growing in, tapped and
// closed, and the application's scenes from the logo to the result.
#include <gtest/gtest.h>

#include "app/AnimationTitlesScene.h"
#include "bus/CUiManage.h"
#include "app/InitScene.h"
#include "app/LogoScene.h"
#include "app/MainScene.h"
#include "app/PauseScene.h"
#include "app/RelayScene.h"
#include "app/ResultScene.h"
#include "common/ReferenceWalk.h"
#include "data/Util.h"
#include "engine/draw/SpriteFrameCache.h"
#include "ui/UiTestSupport.h"

namespace {

using namespace engine;

constexpr float kHostDt = 1.0f / 60.0f;

class MenuRenderListTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (const char* sheet :
             {"startui.plist", "shopui.plist", "endui.plist", "run/ui_run.plist", "relay/ui_relay.plist"})
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    // Frames, then a tap at `point` and more frames, each compared.
    std::string frameByFrame(int frames, const Vec2& point) {
        std::string why = checker_.steps(frames, kHostDt);
        if (!why.empty()) return why;
        Director::getInstance()->queueTouchBegan(7, point);
        Director::getInstance()->queueTouchEnded(7, point);
        return checker_.steps(frames, kHostDt);
    }
    referencewalk::FrameChecker checker_;
};

TEST_F(MenuRenderListTest, EveryPopupOfTheTable) {
    const int ids[] = {UI_POPUP_START,    UI_POPUP_SHOP,  UI_POPUP_TIP_SHOP,   UI_POPUP_TASK,        UI_POPUP_EMAIL,
                       UI_POPUP_SIGN_IN,  UI_POPUP_SET,   UI_POPUP_SKILL,      UI_POPUP_ROLE,        UI_POPUP_AWARD_EGG,
                       UI_POPUP_PAPER,    UI_POPUP_GROUP, UI_POPUP_DAILY_RANK, UI_POPUP_DAILY_AWARD, UI_POPUP_VIP,
                       UI_POPUP_SHOW_PAY, UI_POPUP_CODE};
    // The paper opens on a mail: a quiz mail in the box, and its id.
    user().pushOneMail(_mailMsg(11, "", ""), true);
    const int mailId = user().getMails().begin()->first;
    for (int id : ids) {
        CUiManage::getInstance()->show(id, UI_OPERATOR_SHOW, id == UI_POPUP_PAPER ? &mailId : nullptr);
        EXPECT_NE(scene()->getChildByTag(id), nullptr) << "popup " << id;
        // Grown in, then a tap in the middle of the screen and one near a corner.
        EXPECT_EQ(frameByFrame(20, Vec2(640, 360)), "") << "popup " << id;
        EXPECT_EQ(frameByFrame(20, Vec2(1180, 660)), "") << "popup " << id;
        CUiManage::getInstance()->show(id, UI_OPERATOR_REMOVE);
        EXPECT_EQ(checker_.steps(5, kHostDt), "") << "popup " << id << " closed";
    }
    EXPECT_GT(checker_.drawn(), 0);
}

TEST_F(MenuRenderListTest, TheApplicationsScenes) {
    struct Case {
        const char* name;
        std::function<Scene*()> make;
    };
    const Case cases[] = {
        {"logo", [] { return LogoScene::create(); }},
        {"loading", [] { return InitScene::create(); }},
        {"intro", [] { return AnimationTitlesScene::create(); }},
        {"main", [] { return MainScene::create(); }},
        {"pause", [] { return PauseScene::create(Util::getScreenSprite()); }},
        {"relay", [] { return RelayScene::create(Util::getScreenSprite(), 300.f, 0.f); }},
        {"result", [] { return ResultScene::create(); }},
    };
    for (const Case& c : cases) {
        Scene* made = c.make();
        ASSERT_NE(made, nullptr) << c.name;
        Director::getInstance()->replaceScene(made);
        EXPECT_EQ(frameByFrame(60, Vec2(640, 360)), "") << c.name;
        EXPECT_EQ(frameByFrame(30, Vec2(100, 620)), "") << c.name;
    }
}

}  // namespace
