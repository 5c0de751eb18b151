// The popup manager's show by id, and the main and result scenes around it.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "AppTipsSupport.h"
#include "app/CSettleOutWidget.h"
#include "bus/CUiManage.h"
#include "app/MainScene.h"
#include "app/ResultScene.h"
#include "app/UiPopupTable.h"
#include "common/GameWorld.h"
#include "data/UserDataManager.h"
#include "engine/core/Action.h"
#include "engine/core/Scene.h"
#include "engine/draw/Layer.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/ui/Button.h"

namespace {

using namespace engine;

// A popup that remembers the parameter it was made with.
class ProbePopup : public Layer {
public:
    // Returned autoreleased, so a caller that wants to keep the popup has to give it a parent or
    // hold a reference.
    static ProbePopup* make(int param) {
        auto* p = new ProbePopup();
        p->init();
        p->param = param;
        p->autorelease();
        return p;
    }
    int param = 0;
};

class PopupManagerTest : public apptest::AppEnv {
protected:
    void SetUp() override {
        AppEnv::SetUp();
        gameworld::loadSharedData();
        UiPopupTable::setStandIn([this](int id, const void* param) -> Node* {
            ++made_;
            if (id == 109 || id < 100 || id > 119) return nullptr;  // what the table does for these
            // The parameter arrives untyped and is read as an int; -1 records that there was none.
            return ProbePopup::make(param ? *static_cast<const int*>(param) : -1);
        });
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        UiPopupTable::setStandIn(nullptr);
        CUiManage::getInstance()->setActiveScene(nullptr);
        AppEnv::TearDown();
    }
    static UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

    Scene* scene_ = nullptr;
    int made_ = 0;
};

TEST_F(PopupManagerTest, OpensOnTheGivenOrTheActiveSceneAndNowhereWithoutOne) {
    CUiManage* ui = CUiManage::getInstance();
    ui->setActiveScene(nullptr);
    ui->show(UI_POPUP_TASK);
    EXPECT_EQ(made_, 0) << "no scene: nothing is even made";

    // This scene is never run: the active scene is whatever was set, not what the director shows.
    Scene* other = Scene::create();
    ui->show(UI_POPUP_TASK, UI_OPERATOR_SHOW, nullptr, scene_);
    EXPECT_NE(scene_->getChildByTag(UI_POPUP_TASK), nullptr);

    ui->setActiveScene(other);
    ui->show(UI_POPUP_EMAIL);
    EXPECT_NE(other->getChildByTag(UI_POPUP_EMAIL), nullptr);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_EMAIL), nullptr);
    ui->setActiveScene(nullptr);
}

TEST_F(PopupManagerTest, TheOperatorsActOnThePopupAlreadyThere) {
    CUiManage* ui = CUiManage::getInstance();
    ui->setActiveScene(scene_);
    ui->show(UI_POPUP_SET);
    Node* popup = scene_->getChildByTag(UI_POPUP_SET);
    ASSERT_NE(popup, nullptr);
    // Lets the opening growth finish, so that the scale of 1 checked below means the second show
    // did not start it again.
    frames(20);
    ui->show(UI_POPUP_SET, UI_OPERATOR_HIDE);
    EXPECT_FALSE(popup->isVisible());
    ui->show(UI_POPUP_SET, UI_OPERATOR_SHOW);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f) << "shown again without growing";
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);

    // Also while it closes itself: no second popup, and then none at all.
    popup->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create()));
    // The popup is still a child during its 0.2 s delay, about 12 frames, so show finds it by its
    // tag and makes no other. The 15 frames below outlast the delay.
    ui->show(UI_POPUP_SET);
    EXPECT_EQ(made_, 1);
    frames(15);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_SET), nullptr);

    ui->show(UI_POPUP_GROUP);
    // The bare number 7 removes the popup just as the named operator does. In the first pass the
    // show inside the loop finds the popup already open; in the second it has to make a new one.
    for (int op : {static_cast<int>(UI_OPERATOR_REMOVE), 7}) {
        ui->show(UI_POPUP_GROUP);
        ASSERT_NE(scene_->getChildByTag(UI_POPUP_GROUP), nullptr);
        ui->show(UI_POPUP_GROUP, op);
        EXPECT_EQ(scene_->getChildByTag(UI_POPUP_GROUP), nullptr) << op;
    }
}

TEST_F(PopupManagerTest, GrowsInAllButTheFullScreenPopups) {
    CUiManage* ui = CUiManage::getInstance();
    for (int id = 100; id <= 119; ++id) {
        // These three ids have no popup in the real table, so their scale is of no interest here.
        if (id == 109 || id == 117 || id == 118) continue;
        ui->show(id, UI_OPERATOR_SHOW, nullptr, scene_);
        Node* popup = scene_->getChildByTag(id);
        ASSERT_NE(popup, nullptr) << id;
        // Read before a frame has run: a full-screen popup is at its final size at once, the
        // others are still at the 0.5 they grow from.
        const bool full = id == 100 || id == 101 || id == 105 || id == 107 || id == 108;
        EXPECT_FLOAT_EQ(popup->getScale(), full ? 1.f : 0.5f) << id;
        EXPECT_EQ(scene_->getChildren().back(), popup) << "above the earlier children";
    }
    // 13 frames are about 0.22 s, enough for the growth to reach full size.
    frames(13);
    EXPECT_FLOAT_EQ(scene_->getChildByTag(UI_POPUP_TIP_SHOP)->getScale(), 1.f);
}

TEST_F(PopupManagerTest, ThePopupGetsItsParameter) {
    CUiManage* ui = CUiManage::getInstance();
    const int tab = 1;
    ui->show(UI_POPUP_SHOP, UI_OPERATOR_SHOW, &tab, scene_);
    EXPECT_EQ(static_cast<ProbePopup*>(scene_->getChildByTag(UI_POPUP_SHOP))->param, 1);
    ui->show(UI_POPUP_CODE, UI_OPERATOR_SHOW, nullptr, scene_);
    EXPECT_EQ(static_cast<ProbePopup*>(scene_->getChildByTag(UI_POPUP_CODE))->param, -1);
}

TEST_F(PopupManagerTest, AFreshContextStartsWithoutTheStandIn) {
    const int tab = 1;
    {
        // What a fresh game context brings for the table.
        const engine::ServiceSlot<UiPopupTable::Hooks> fresh(std::make_unique<UiPopupTable::Hooks>());
        EXPECT_EQ(UiPopupTable::make(109, &tab), nullptr);
        EXPECT_EQ(made_, 0) << "the stand-in of the test's context is not asked";
    }
    EXPECT_NE(dynamic_cast<ProbePopup*>(UiPopupTable::make(UI_POPUP_SHOP, &tab)), nullptr);
    EXPECT_EQ(made_, 1);
}

TEST_F(PopupManagerTest, AnIdOutsideTheTableLogsOneLineAndOpensNothing) {
    // From here the real table answers.
    UiPopupTable::setStandIn(nullptr);
    CUiManage::getInstance()->show(130, UI_OPERATOR_SHOW, nullptr, scene_);
    EXPECT_EQ(logsContaining("popup 130 is not in the table"), 1);
    for (int id : {109, 117, 118}) CUiManage::getInstance()->show(id, UI_OPERATOR_SHOW, nullptr, scene_);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // The single line is the one for 130, so the three ids after it added none.
    EXPECT_EQ(logs_.size(), 1u) << "the ids that never had a popup say nothing";
}

TEST_F(PopupManagerTest, MainSceneOpensTheSignInOrTheStartScreenByTheDay) {
    ASSERT_NE(profile(), nullptr);
    profile()->initDefaultUserData();
    // Guards the premise: a new profile has not signed in today, otherwise the sign-in popup would
    // not be due.
    ASSERT_FALSE(profile()->getAccSignInDay(nullptr));
    // Creating the scene is enough to make it active and open its popup; it is never run.
    RefPtr<MainScene> first(MainScene::create());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CUiManage::getInstance()->getActiveScene(), first.get());
    EXPECT_NE(first->getChildByTag(UI_POPUP_SIGN_IN), nullptr);
    EXPECT_EQ(first->getChildByTag(UI_POPUP_START), nullptr);

    // Once the day is signed, the next main scene opens the start screen instead.
    profile()->signInDay(false);
    Director::getInstance()->replaceScene(MainScene::create());
    frames(1);
    auto* later = dynamic_cast<MainScene*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(later, nullptr);
    EXPECT_NE(later->getChildByTag(UI_POPUP_START), nullptr);
    EXPECT_EQ(later->getChildByTag(UI_POPUP_SIGN_IN), nullptr);
    EXPECT_EQ(CUiManage::getInstance()->getActiveScene(), later);

    bool music = false;
    // Other sounds may have started as well, so the list is searched for the looping menu music.
    for (const auto& s : Audio::getInstance()->drainStarted())
        if (s.kind == Audio::Started::Kind::Music && s.file == "music/ui.mp3" && s.loop) music = true;
    EXPECT_TRUE(music);

    // A main scene may clear the active scene only while it is still the active one. Clearing it
    // regardless would leave later running with no scene for its popups.
    first.reset();
    EXPECT_EQ(CUiManage::getInstance()->getActiveScene(), later) << "an older main scene leaves the newer one active";
    Director::getInstance()->replaceScene(ResultScene::create());
    frames(1);
    EXPECT_EQ(CUiManage::getInstance()->getActiveScene(), nullptr) << "the main scene's end clears it";
}

TEST_F(PopupManagerTest, ResultSceneStopsTheMusicPlaysTheResultAndRestartsToTheMainScene) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("endui.plist");
    // Music has to be playing first, or the check that the result scene stops it would pass by
    // itself.
    Audio::getInstance()->playMusic("music/run.mp3", true);
    // Past the tutorial run, whose settlement would end on a spotlight instead.
    profile()->setGuideStep(2, false);
    Director::getInstance()->replaceScene(ResultScene::create());
    frames(1);
    Scene* result = Director::getInstance()->getRunningScene();
    ASSERT_NE(dynamic_cast<ResultScene*>(result), nullptr);
    EXPECT_FALSE(Audio::getInstance()->isMusicPlaying());
    // Once by the scene, once more as the settlement's count-up starts.
    EXPECT_EQ(apptest::effectsStarted("sound/result.wav"), 2);
    EXPECT_EQ(CUiManage::getInstance()->getActiveScene(), nullptr);

    auto settlements = apptest::all<CSettleOutWidget>(result);
    ASSERT_EQ(settlements.size(), 1u);
    ui::Button* restart = settlements[0]->getRestartButton();
    ASSERT_NE(restart, nullptr);
    // The tap below uses this same point, so a moved button fails here and not as a tap without
    // effect.
    EXPECT_EQ(restart->getPosition(), Vec2(773.f, 100.f));
    frames(62);  // restart works once the count-up has ended
    // Both halves of the tap are queued and handled in the next frame, which also brings in the
    // main scene.
    Director::getInstance()->queueTouchBegan(0, Vec2(773.f, 100.f));
    Director::getInstance()->queueTouchEnded(0, Vec2(773.f, 100.f));
    frames(1);
    EXPECT_NE(dynamic_cast<MainScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace
