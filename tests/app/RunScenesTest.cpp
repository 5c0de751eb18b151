// The scenes over a run: the pause scene, the relay scene with its offers and
// rewarded video, and the application's resume hook over a live run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTipsSupport.h"
#include "bus/CUiManage.h"
#include "app/GameApplication.h"
#include "kit/GuideScene.h"
#include "kit/MyJNI.h"
#include "app/PauseScene.h"
#include "app/RelayRoleItem.h"
#include "app/RelayScene.h"
#include "app/ResultScene.h"
#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateYoumi.h"
#include "common/GameWorld.h"
#include "data/RoleConfigManager.h"
#include "data/RunOnceDataManager.h"
#include "data/Util.h"
#include "data/UserDataManager.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/MenuItemImage.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/ui/Button.h"
#include "play/MapLayer.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "ui/ScreenBox.h"
#include "ui/menu/CTipShopDialog.h"
#include "ui/shop/CShopWidget.h"

namespace {

using namespace engine;

// Starts each test on a live run that is alone on the scene stack, with a default profile past the
// tutorial and the ads switched on. The director owns the run, so a test that replaces it has to
// set run_ again, or the pointer is left on a destroyed scene.
class RunScenesTest : public apptest::AppEnv {
protected:
    void SetUp() override {
        AppEnv::SetUp();
        gameworld::loadSharedData();
        for (const char* sheet : {"run/ui_run.plist", "relay/ui_relay.plist"})
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        profile()->initDefaultUserData();
        // Step 5 keeps the tutorial out of the way; the tests that want it go back to step 1.
        profile()->setGuideStep(5, false);
        // The number of relays used decides which offers a relay scene makes, so it has to start
        // from zero.
        tallies()->resetCount();
        SDKDelegate::UseYoumiAds = true;
        // The flag is read at each call, so a test can switch the ads after this point.
        RunOnceDataManager::setAdsAllowed([] { return SDKDelegate::UseYoumiAds.load(); });
        SDKDelegateYoumi::_AdsCallback = nullptr;
        // The second host method is the request for a video. It is merely counted here; a test
        // delivers the result itself through onYoumiAdsEnd.
        MyJNI::setHostMethods({nullptr, [this] { ++videosAsked_; }});
        run_ = PlayScene::create();
        ASSERT_NE(run_, nullptr);
        Director::getInstance()->runWithScene(run_);
        frames(1);
    }
    void TearDown() override {
        // The counting method captures this fixture and must not outlive it.
        MyJNI::setHostMethods({});
        SDKDelegateYoumi::_AdsCallback = nullptr;
        RunOnceDataManager::setAdsAllowed(nullptr);
        AppEnv::TearDown();
    }
    static UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }
    static RunOnceDataManager* tallies() { return DataManager::getInstance()->getRunOnceDataManager(); }
    static Scene* top() { return Director::getInstance()->getSceneStack().back(); }
    static Scene* running() { return Director::getInstance()->getRunningScene(); }
    // Queues both halves of a tap; nothing happens until the next frame is run.
    static void tap(const Vec2& at) {
        Director::getInstance()->queueTouchBegan(0, at);
        Director::getInstance()->queueTouchEnded(0, at);
    }

    // Adds to the relay count and does not set it, so a test that opens several relays resets the
    // tallies in between. The count has to be right before create, since the offers depend on it.
    // The default incentive of -1 stands for no incentive distance. The director owns the returned
    // scene, so the pointer ends with it.
    RelayScene* openRelay(int relaysUsed, float incentive = -1.f) {
        for (int i = 0; i < relaysUsed; ++i) tallies()->addRelayTime();
        auto* relay = RelayScene::create(Util::getScreenSprite(), incentive, 0.f);
        Director::getInstance()->pushScene(relay);
        frames(1);
        return relay;
    }
    static std::vector<RelayRoleItem*> cards(RelayScene* relay) { return apptest::all<RelayRoleItem>(relay); }

    PlayScene* run_ = nullptr;
    int videosAsked_ = 0;
};

// --- pause ----------------------------------------------------------------------

TEST_F(RunScenesTest, PauseCountsDownThreeAndAHalfSecondsThenUncoversTheRun) {
    // Set before the pause, because the pause scene keeps the distance it was opened with.
    tallies()->setDistance(123);
    run_->doPause();
    frames(1);
    auto* pause = dynamic_cast<PauseScene*>(running());
    ASSERT_NE(pause, nullptr);
    auto digits = apptest::all<LabelAtlas>(pause);
    // Before the countdown starts, the distance is the one digit label in the scene, so digits[0]
    // is certain to be it.
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0]->getString(), "123");
    tallies()->setDistance(200);
    frames(30);
    EXPECT_EQ(digits[0]->getString(), "123") << "the distance of the moment of the pause";

    pause->onResumeCallback(nullptr);
    EXPECT_FALSE(pause->getResumeButton()->isVisible());
    EXPECT_FALSE(pause->getEndButton()->isVisible());
    ASSERT_NE(pause->getCountdownDigits(), nullptr);
    EXPECT_EQ(pause->getCountdownDigits()->getString(), "3");
    // Frame by frame at 1/60 s, the digit each frame shows, from the press.
    struct Mark {
        int frame;
        const char* digit;
    };
    int done = 0;
    // The digit is the time left, rounded down, from 3.5 s. At frame 29 there are 3.02 s left,
    // which shows 3; at frame 31 there are 2.98 s, which shows 2. The marks keep one frame away
    // from each change, so rounding of the summed frame times cannot tip them.
    for (const Mark m :
         {Mark{29, "3"}, Mark{31, "2"}, Mark{89, "2"}, Mark{91, "1"}, Mark{149, "1"}, Mark{151, "0"}, Mark{208, "0"}}) {
        // The marks count from the press, so each pass runs just the difference, for example 31 -
        // 29 = 2 frames.
        frames(m.frame - done);
        done = m.frame;
        EXPECT_EQ(pause->getCountdownDigits()->getString(), m.digit) << m.frame;
        EXPECT_EQ(running(), pause) << m.frame;
    }
    pause->onEndCallback(nullptr);  // pressing nothing counts while it counts down
    // 208 + 3 = 211 frames, just past the 210 that 3.5 s take.
    frames(3);
    EXPECT_EQ(running(), run_);
    // The pause scene was popped, not covered, so the run is alone on the stack again.
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 1u);
}

TEST_F(RunScenesTest, PauseEndGoesToTheResultSceneAtOnce) {
    run_->doPause();
    frames(1);
    auto* pause = dynamic_cast<PauseScene*>(running());
    ASSERT_NE(pause, nullptr);
    // Ending the run must not step it. The position is compared before the next frame, because
    // that frame discards the run and its player.
    const float x = run_->getMapLayer()->getPlayer()->getPositionX();
    pause->onEndCallback(nullptr);
    EXPECT_EQ(run_->getMapLayer()->getPlayer()->getPositionX(), x);
    frames(1);
    EXPECT_NE(dynamic_cast<ResultScene*>(running()), nullptr);
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 1u);
    EXPECT_EQ(PlayScene::CurScene, nullptr) << "the run is discarded";
}

// --- resume from the background ---------------------------------------------------

TEST_F(RunScenesTest, ComingBackOverALiveRunPausesItOnceAndOverAnythingElseDoesNothing) {
    GameApplication app;
    app.applicationDidEnterBackground();
    // The hook posts the pause to the game thread, so the pause shows with the next frame.
    app.applicationWillEnterForeground();
    EXPECT_EQ(running(), run_) << "never paused inside the hook";
    frames(1);
    EXPECT_NE(dynamic_cast<PauseScene*>(running()), nullptr);

    // Over the pause scene: nothing more.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    frames(2);
    // The run and one pause scene; a second pause would make three.
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 2u);

    // Back and forth twice before a frame: one pause.
    Director::getInstance()->popScene();
    frames(1);
    ASSERT_EQ(running(), run_);
    // Posts two pauses before a frame can run either, so the second must notice that the first has
    // already been pushed.
    for (int i = 0; i < 2; ++i) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    }
    frames(2);
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 2u);
}

TEST_F(RunScenesTest, APushInTheSameFrameAsTheResumeKeepsThePauseFromStacking) {
    GameApplication app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // The run's death offers a relay in the frame the posted pause runs in.
    Director::getInstance()->pushScene(RelayScene::create(nullptr, -1.f, 0.f));
    // The push is still waiting when the posted pause runs, so the pause has to look at what is
    // about to show and not merely at the running scene. Otherwise the stack would hold three
    // scenes.
    frames(1);
    EXPECT_NE(dynamic_cast<RelayScene*>(running()), nullptr);
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 2u);
}

// The relay offer (queued by the runner's death) and a spotlight (queued by
// showGuide) are pushed at the next frame's action step. Coming back one frame
// before, in, or one frame after that frame never leaves the pause under the
// cover, and once the cover has gone the stack holds no dead run.
TEST_F(RunScenesTest, AResumeAroundAQueuedCoverNeverPausesUnderIt) {
    enum Cover { RELAY, SPOTLIGHT };
    for (Cover cover : {RELAY, SPOTLIGHT})
        for (int offset : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(cover == RELAY ? "relay" : "spotlight") + " offset " + std::to_string(offset));
            // Each combination starts from an empty stack and zero tallies. With more than three
            // relays left over, the death would go straight to the result and offer no cover at
            // all.
            Director::getInstance()->reset();
            tallies()->resetCount();
            run_ = PlayScene::create();
            ASSERT_NE(run_, nullptr);
            Director::getInstance()->runWithScene(run_);
            frames(2);
            GameApplication app;
            // Both covers are queued by this call and pushed in a later frame.
            auto queueCover = [&] {
                if (cover == RELAY) run_->doPlayerDie();
                else GuideScene::showGuide(Vec2(640.f, 360.f), 100.f, "", nullptr, false, nullptr);
            };
            auto comeBack = [&] {
                app.applicationDidEnterBackground();
                app.applicationWillEnterForeground();
            };
            // Looks at every stack entry but the top one. A stack of run, pause, relay gives true;
            // run, relay, pause gives false. Writing i + 1 < size keeps an empty stack from
            // wrapping the unsigned size.
            auto pauseUnderACover = [] {
                const auto& stack = Director::getInstance()->getSceneStack();
                for (size_t i = 0; i + 1 < stack.size(); ++i)
                    if (dynamic_cast<PauseScene*>(stack[i])) return true;
                return false;
            };
            // offset -1: the resume's pause is pushed first, in the frame whose
            // step queues the cover (here a task posted after the resume's).
            // 0: the cover was queued in the frame before, the resume's task
            // runs in the frame that pushes it. 1: the resume comes once the
            // cover shows.
            if (offset == -1) {
                comeBack();
                // Posted after the resume's task, so it runs after it in the same frame and queues
                // the cover over a pause that has just been pushed.
                Director::getInstance()->performFunctionInGameThread(queueCover);
                frames(1);
            } else {
                queueCover();
                if (offset == 0) comeBack();
                frames(1);  // the cover is pushed
                if (offset == 1) comeBack();
            }
            for (int i = 0; i < 3; ++i) {
                frames(1);
                EXPECT_FALSE(pauseUnderACover()) << "frame " << i;
            }
            // Leave whatever shows the way a player would, until the cover has come and gone.
            bool covered = false;
            // Ends once the cover has been seen and has gone again. The limit of 400 steps stops a
            // loop that gets stuck, and leaves room for a pause countdown of about 211 frames.
            for (int step = 0;
                 step < 400 && !(covered && running() != nullptr && !dynamic_cast<RelayScene*>(running()) &&
                                 !dynamic_cast<GuideScene*>(running()));
                 ++step) {
                if (auto* pause = dynamic_cast<PauseScene*>(running())) {
                    // The button is hidden during the countdown, so it is pressed once and the
                    // loop then just lets the frames pass.
                    if (pause->getResumeButton()->isVisible()) pause->onResumeCallback(nullptr);
                } else if (auto* relay = dynamic_cast<RelayScene*>(running())) {
                    covered = true;
                    relay->onEndCallback(nullptr);
                } else if (auto* guide = dynamic_cast<GuideScene*>(running())) {
                    covered = true;
                    tap(guide->getCentre());
                }
                frames(1);
                EXPECT_FALSE(pauseUnderACover());
            }
            // Without a cover the checks below would say nothing about the case being tested.
            ASSERT_TRUE(covered);
            frames(1);
            const auto& stack = Director::getInstance()->getSceneStack();
            ASSERT_EQ(stack.size(), 1u);
            // Ending a relay offer ends the run, while tapping a spotlight away merely uncovers
            // it.
            if (cover == RELAY) {
                EXPECT_NE(dynamic_cast<ResultScene*>(stack[0]), nullptr);
                EXPECT_EQ(PlayScene::CurScene, nullptr) << "the ended run is gone";
            } else {
                EXPECT_EQ(stack[0], run_) << "the run shows again";
            }
        }
}

TEST_F(RunScenesTest, ThePostedPauseDoesNothingWhenTheRunHasGone) {
    GameApplication app;
    // The posted pause has to check that its run is still there when it comes to run; here the
    // result scene has taken its place.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    Director::getInstance()->replaceScene(ResultScene::create());
    frames(1);
    EXPECT_NE(dynamic_cast<ResultScene*>(running()), nullptr);
    // One more frame, to catch a pause that would be pushed a frame late.
    frames(1);
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 1u);
}

// --- relay ------------------------------------------------------------------------

TEST_F(RunScenesTest, DeathPushesTheRelayOfferOverAShotOfTheRunOrAfterFourRelaysTheResult) {
    // 3 is the last count that still gets an offer, and 4 is the first that goes to the result.
    for (int used : {0, 3, 4}) {
        SCOPED_TRACE(used);
        Director::getInstance()->reset();
        tallies()->resetCount();
        run_ = PlayScene::create();
        ASSERT_NE(run_, nullptr);
        Director::getInstance()->runWithScene(run_);
        frames(1);
        for (int i = 0; i < used; ++i) tallies()->addRelayTime();
        run_->doPlayerDie();
        // A reference to the director's own stack, so the later checks see its changes without
        // fetching it again.
        const auto& stack = Director::getInstance()->getSceneStack();
        if (used > 3) {
            // The result has replaced the run before doPlayerDie returns, whereas the relay offer
            // waits for the next frame.
            ASSERT_EQ(stack.size(), 1u);
            EXPECT_NE(dynamic_cast<ResultScene*>(stack.back()), nullptr) << "straight to the result";
            continue;
        }
        EXPECT_EQ(stack.size(), 1u) << "not pushed yet";
        frames(1);
        ASSERT_EQ(stack.size(), 2u);
        auto* relay = dynamic_cast<RelayScene*>(stack.back());
        ASSERT_NE(relay, nullptr);
        EXPECT_NE(relay->getScreenshot(), nullptr);
        EXPECT_EQ(relay->getIncentiveDistance(), -1.f);
        EXPECT_EQ(relay->getRelayDistance(), 0.f);
        // The run has to stay alive under the offer, because a taken offer continues it.
        EXPECT_EQ(PlayScene::CurScene, run_) << "the run lives on under the offer";
    }
}

TEST_F(RunScenesTest, RelayOffersFourTiersCentredOn640) {
    struct Tier {
        int used;
        bool ads;
        size_t cards;
        const char* sign;  // "" for a text price
        const char* price;
    };
    // The first two relays offer five cards, the later ones a single card. The third is paid with
    // a video where ads are allowed and costs 30 diamonds where they are not.
    const Tier tiers[] = {
        {0, true, 5, "ui_relay_coin.png", "300"},
        {1, true, 5, "ui_relay_diamond.png", "20"},
        {2, true, 1, "", "看视频免费"},
        {2, false, 1, "ui_relay_diamond.png", "30"},
        {3, true, 1, "ui_relay_diamond.png", "60"},
    };
    for (const Tier& t : tiers) {
        SCOPED_TRACE(t.used);
        tallies()->resetCount();
        SDKDelegate::UseYoumiAds = t.ads;
        RelayScene* relay = openRelay(t.used);
        std::vector<RelayRoleItem*> all = cards(relay);
        ASSERT_EQ(all.size(), t.cards);
        for (size_t i = 0; i < all.size(); ++i) {
            // Five cards stand at x 220, 430, 640, 850 and 1060, so the middle one shares x 640
            // with a single card.
            EXPECT_EQ(all[i]->getPosition(), Vec2(t.cards == 5 ? 220.f + 210.f * i : 640.f, 220.f));
            // The tag is the card's index in the offer list, so it has to follow the order on
            // screen.
            EXPECT_EQ(all[i]->getSelectButton()->getTag(), static_cast<int>(i));
            bool sign = false, price = false;
            for (Sprite* s : apptest::all<Sprite>(all[i])) sign = sign || s->getFrameName() == t.sign;
            // A number is drawn with a digit label and the video offer with text, so the price is
            // searched for in both.
            for (LabelAtlas* l : apptest::all<LabelAtlas>(all[i])) price = price || l->getString() == t.price;
            for (const std::string& s : apptest::texts(all[i])) price = price || s == t.price;
            EXPECT_TRUE(price) << t.price;
            EXPECT_EQ(sign, *t.sign != 0);
        }
        relay->onEndCallback(nullptr);
        frames(1);
        // Ending the relay discarded the old run, so run_ is pointed at a new one in the same
        // statement.
        Director::getInstance()->replaceScene(run_ = PlayScene::create());
        frames(1);
    }
}

TEST_F(RunScenesTest, TakingAnAffordableOfferContinuesTheRunOnce) {
    profile()->setCoin(1000, false);
    RelayScene* relay = openRelay(0);
    EXPECT_EQ(CUiManage::getInstance()->getActiveScene(), relay);
    // A copy, because the offer list is empty once an offer has been taken.
    const _relay_role offer = tallies()->getRelayList()[1];
    frames(180);  // 3 s of the countdown gone
    // The second card stands at x 220 + 210 = 430; 100 above the card's own position lies its
    // select button.
    const Vec2 at(430.f, 220.f + 100.f);
    tap(at);
    frames(1);
    EXPECT_EQ(running(), run_);
    // 1000 - 300 = 700.
    EXPECT_EQ(profile()->getCoin(), 700);
    EXPECT_EQ(tallies()->getRelayTime(), 1);
    EXPECT_TRUE(tallies()->getRelayList().empty());
    // The run goes on with the role of the card that was taken.
    EXPECT_EQ(run_->getMapLayer()->getPlayer()->getRoleInfo()->ID, offer.roleId);
    EXPECT_EQ(CUiManage::getInstance()->getActiveScene(), nullptr) << "popping the relay clears it";
    // A handler left behind would pass the next message to a scene that has gone.
    EXPECT_EQ(CUiManage::getInstance()->handlerCount(WIDGET_MSG_RELAY_RESUME), 0u);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_RELAY_RESUME, nullptr);  // reaches nobody
}

TEST_F(RunScenesTest, AShortageHoldsTheCountdownAtTenUntilMessageFour) {
    // 100 coins do not cover the price of 300.
    profile()->setCoin(100, false);
    RelayScene* relay = openRelay(0);
    frames(120);
    EXPECT_EQ(relay->getCountdownDigits()->getString(), "8");
    relay->selectRole(0);
    EXPECT_EQ(profile()->getCoin(), 100) << "nothing debited";
    EXPECT_NE(relay->getChildByTag(UI_POPUP_TIP_SHOP), nullptr) << "the dialog opens on the relay scene";
    // Five seconds with the dialog open, during which the countdown must not move.
    frames(300);
    EXPECT_FALSE(relay->isCounting());
    // The shortage sets the countdown back to 10; it does not freeze at the 8 shown before.
    EXPECT_EQ(relay->getCountdown(), 10.f);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_RELAY_RESUME, nullptr);
    frames(1);
    // One frame has passed, so about 9.98 s are left, which rounds down to 9.
    EXPECT_EQ(relay->getCountdownDigits()->getString(), "9");
    EXPECT_EQ(running(), relay);
}

// The shortage dialog's yes leads to the shop on the relay scene; closing the
// shop is what resumes the countdown (the dialog's yes sends nothing).
TEST_F(RunScenesTest, AShortageLeadsToTheShopAndBackWithTheCountdownResumed) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("startui.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mainui.plist");
    profile()->setCoin(100, false);
    RelayScene* relay = openRelay(0);
    frames(60);
    relay->selectRole(0);
    auto* dialog = dynamic_cast<CTipShopDialog*>(relay->getChildByTag(UI_POPUP_TIP_SHOP));
    ASSERT_NE(dialog, nullptr);
    // Presses yes directly: the button is looked up by its tag under the dialog's last child and
    // handed over as the sender, and ENDED is the release of the touch.
    dialog->touchCb(dialog->getChildren().back()->getChildByTag(CTipShopDialog::kYesTag),
                    ui::Widget::TouchEventType::ENDED);
    // The dialog needs these frames to close and remove itself.
    frames(13);
    EXPECT_EQ(relay->getChildByTag(UI_POPUP_TIP_SHOP), nullptr);
    auto* shop = dynamic_cast<CShopWidget*>(relay->getChildByTag(UI_POPUP_SHOP));
    ASSERT_NE(shop, nullptr) << "the shop opens over the relay scene";
    // The shop opens on the tab for what was short.
    EXPECT_EQ(shop->getSelectedTab()->getTag(), CShopWidget::kCoinTabTag) << "a coin shortage";
    frames(120);
    EXPECT_FALSE(relay->isCounting()) << "held while the shop is open";
    // The pay-pack offer that follows the shop is closed first.
    CUiManage::getInstance()->show(UI_POPUP_SHOW_PAY, UI_OPERATOR_REMOVE, nullptr, relay);
    // Closing the shop is what sends the message that resumes the countdown.
    shop->closeTouch(nullptr, ui::Widget::TouchEventType::ENDED);
    frames(1);
    // The countdown runs again after one frame, while the shop is still closing; it is gone 13
    // frames later.
    EXPECT_TRUE(relay->isCounting());
    EXPECT_EQ(relay->getCountdownDigits()->getString(), "9");
    frames(13);
    EXPECT_EQ(relay->getChildByTag(UI_POPUP_SHOP), nullptr);
    EXPECT_EQ(running(), relay);
}

TEST_F(RunScenesTest, TheCountdownEndsTheRunAfterTenSeconds) {
    RelayScene* relay = openRelay(1);
    // 597 frames are 9.95 s, so less than a tenth of a second is left and the digit shows 0.
    frames(597);
    EXPECT_EQ(running(), relay);
    EXPECT_EQ(relay->getCountdownDigits()->getString(), "0");
    // 601 frames are just over 10 s, which leaves time for the change to the result scene.
    frames(4);
    EXPECT_NE(dynamic_cast<ResultScene*>(running()), nullptr);
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 1u);
}

TEST_F(RunScenesTest, TheEndButtonAndATakenOfferInOneFrameLeaveOnce) {
    profile()->setCoin(1000, false);
    RelayScene* relay = openRelay(0);
    relay->selectRole(0);
    // The first offer has been taken, but the scene is still there until the next frame. Both
    // calls below have to be ignored, or the result scene would follow, or a second debit would
    // leave 400 coins.
    relay->onEndCallback(nullptr);
    relay->selectRole(1);
    frames(1);
    EXPECT_EQ(running(), run_);
    EXPECT_EQ(tallies()->getRelayTime(), 1);
    EXPECT_EQ(profile()->getCoin(), 700);
}

TEST_F(RunScenesTest, TheVideoOfferWatchedRefusedLateAndDuplicate) {
    // Watched, then a duplicate result: one continue.
    RelayScene* relay = openRelay(2);
    frames(60);
    relay->selectRole(0);
    EXPECT_EQ(videosAsked_, 1);
    EXPECT_FALSE(relay->isCounting()) << "the countdown stops where it is";
    // The result 0 means the video was watched. The second call repeats it before a frame has run,
    // while the relay scene still exists.
    MyJNI::onYoumiAdsEnd(0);
    MyJNI::onYoumiAdsEnd(0);
    frames(1);
    EXPECT_EQ(running(), run_);
    // Two relays used plus this one; counting the repeated result as well would give 4.
    EXPECT_EQ(tallies()->getRelayTime(), 3);
    frames(1);
    MyJNI::onYoumiAdsEnd(0);  // late, the scene is gone
    frames(2);
    EXPECT_EQ(tallies()->getRelayTime(), 3);
    EXPECT_EQ(running(), run_);

    // Refused: the countdown starts again at 10.
    tallies()->resetCount();
    relay = openRelay(2);
    frames(120);
    relay->selectRole(0);
    // A result other than 0 is a refusal: no relay is counted and the offer stays open.
    MyJNI::onYoumiAdsEnd(1);
    frames(1);
    EXPECT_TRUE(relay->isCounting()) << "from 10 again, running in the frame the result came";
    // The countdown was set to 10 when the result came, and the frame since then has taken off one
    // step.
    EXPECT_FLOAT_EQ(relay->getCountdown(), 10.f - apptest::kFrame);
    EXPECT_EQ(relay->getCountdownDigits()->getString(), "9");
    EXPECT_EQ(tallies()->getRelayTime(), 2);

    // Requested, then the end button: the result that follows is ignored.
    relay->selectRole(0);
    relay->onEndCallback(nullptr);
    frames(1);
    ASSERT_NE(dynamic_cast<ResultScene*>(running()), nullptr);
    // The scene left through the end button while it was still waiting, so this result must not
    // bring the run back or count a relay.
    MyJNI::onYoumiAdsEnd(0);
    frames(2);
    EXPECT_NE(dynamic_cast<ResultScene*>(running()), nullptr);
    EXPECT_EQ(tallies()->getRelayTime(), 2);
}

TEST_F(RunScenesTest, AWaitingRelayHearsNoResultThatArrivesInAFreshContext) {
    // Held so that it can still be asked whether it has left once it is gone.
    const engine::RefPtr<RelayScene> relay(openRelay(2));
    // The single card of the third relay is the video offer, so selecting it starts the wait.
    relay->selectRole(0);
    ASSERT_TRUE(relay->isWaitingForVideo());
    // A copy, so that the callback can still be called by hand inside the fresh context below.
    const SDKDelegateYoumi::AdsCallback stored = SDKDelegateYoumi::_AdsCallback;
    ASSERT_TRUE(stored);
    {
        // What a fresh game context brings for these (GameContextTest: a
        // whole fresh context has them fresh).
        const engine::ServiceSlot<RelayScene::VideoWait> freshWait(std::make_unique<RelayScene::VideoWait>());
        const engine::ServiceSlot<MyJNI::Hooks> freshBridge(std::make_unique<MyJNI::Hooks>());
        EXPECT_FALSE(relay->isWaitingForVideo()) << "a fresh context waits for no video";
        // This callback was stored before the context changed. Called now, it finds no waiting
        // relay, so nothing may happen to the scene.
        stored(0);
        // The fresh bridge has no host method to call, so the count stays at the one request made
        // earlier.
        MyJNI::showYoumiAds();
        EXPECT_EQ(videosAsked_, 1) << "nor has it the host methods of the context before";
    }
    // The result given in the other context was dropped, not kept for later.
    EXPECT_FALSE(relay->hasLeft());
    ASSERT_TRUE(relay->isWaitingForVideo()) << "still waiting in its own context";
    // Back in its own context the same result reaches the relay, and the run continues.
    MyJNI::onYoumiAdsEnd(0);
    frames(1);
    EXPECT_TRUE(relay->hasLeft());
    EXPECT_EQ(running(), run_);
    EXPECT_EQ(tallies()->getRelayTime(), 3);
}

TEST_F(RunScenesTest, WithoutTheHostsVideoMethodNoResultEverComes) {
    MyJNI::setHostMethods({});
    RelayScene* relay = openRelay(2);
    relay->selectRole(0);
    EXPECT_EQ(logsContaining("com.zembrook.game.MyJNI.showYoumiAds ()V 函数不存在"), 1);
    // 15 s, longer than the whole countdown, which shows that the countdown stays stopped while
    // the scene waits for a video.
    frames(900);
    EXPECT_EQ(running(), relay) << "waits; the end button still works";
    relay->onEndCallback(nullptr);
    frames(1);
    EXPECT_NE(dynamic_cast<ResultScene*>(running()), nullptr);
}

TEST_F(RunScenesTest, TheTutorialRunsNoCountdownAndItsSpotlightTakesTheFirstCard) {
    // The default data goes back to before the step 5 set by the fixture, then step 1 puts the
    // profile in the tutorial.
    profile()->initDefaultUserData();
    profile()->setGuideStep(1, false);
    RelayScene* relay = openRelay(0);
    EXPECT_FALSE(relay->isCounting());
    frames(3);
    auto* spotlight = dynamic_cast<GuideScene*>(running());
    ASSERT_NE(spotlight, nullptr);
    // The run, the relay scene and the spotlight, from bottom to top.
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 3u);
    // The first card stands at x 220. One tap has to dismiss the spotlight and take the card
    // beneath it, so two scenes leave in the same frame.
    tap(Vec2(220.f, 355.f));
    frames(1);
    EXPECT_EQ(running(), run_) << "both the spotlight and the relay scene have gone";
    EXPECT_EQ(Director::getInstance()->getSceneStack().size(), 1u);
    EXPECT_EQ(tallies()->getRelayTime(), 1);
}

TEST_F(RunScenesTest, ATutorialRelayWithOneOfferPutsTheSpotlightOnThatCard) {
    profile()->initDefaultUserData();
    profile()->setGuideStep(1, false);
    RelayScene* relay = openRelay(3);  // one card, 60 diamonds, at x 640
    ASSERT_EQ(cards(relay).size(), 1u);
    frames(3);
    auto* spotlight = dynamic_cast<GuideScene*>(running());
    ASSERT_NE(spotlight, nullptr);
    // A single card stands at x 640, so the spotlight has to follow the card and not stay at the x
    // 220 of the first of five.
    EXPECT_EQ(spotlight->getCentre(), Vec2(640.f, 355.f));
    tap(spotlight->getCentre());
    frames(1);
    EXPECT_EQ(running(), run_) << "the card was taken through the spotlight";
    // Three relays used before, plus the one taken through the spotlight.
    EXPECT_EQ(tallies()->getRelayTime(), 4);
}

TEST_F(RunScenesTest, TheTipLine) {
    struct Case {
        int used;
        bool ads;
        float incentive;
        int best, score;
        std::string tip;
    };
    // The cases run down the order of preference. After one relay with ads, the free third relay
    // is announced even though an incentive of 57 is near. Without ads the incentive shows, with
    // 57.8 cut to 57. An incentive of 0 counts as none, so the score decides: 100 against 100
    // already counts as beaten, and 101 - 50 leaves 51 to go.
    const Case cases[] = {
        {1, true, 57.f, 100, 0, "Tips: 第二次接力后赠送第三次免费接力的机会哟！"},
        {1, false, 57.8f, 100, 0, "Tips:继续跑57米后可触发超级模式。"},
        {0, true, 0.f, 100, 100, "Tips:得分已经超过最高记录了哦！继续加油！"},
        {0, true, -1.f, 101, 50, "Tips:还差51分可超过历史最高分。"},
        {2, true, -1.f, 101, 49, "Tips:摔倒了不要紧，爬起来继续。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        // Clears the score as well as the relay count, so that addKillScore below gives exactly
        // the score of the case.
        tallies()->resetCount();
        SDKDelegate::UseYoumiAds = c.ads;
        profile()->setMaxSocre(c.best, false);
        tallies()->addKillScore(static_cast<float>(c.score));
        // Opened last, since the best score, the score and the ads setting have to stand before
        // the tip is chosen.
        RelayScene* relay = openRelay(c.used, c.incentive);
        ASSERT_NE(relay->getTipLabel(), nullptr);
        EXPECT_EQ(relay->getTipLabel()->getString(), c.tip);
        EXPECT_EQ(relay->getTipLabel()->getPosition(), Vec2(420.f, 80.f));
        // The line reads beside the end button, not under it, and ends on the screen.
        const Rect tip = uitest::screenBox(relay->getTipLabel());
        int ends = 0;
        // The end button is recognised by its position, and the count makes sure that one was
        // found; otherwise the overlap check could pass without having run.
        for (MenuItemImage* item : apptest::all<MenuItemImage>(relay))
            if (item->getPosition() == Vec2(330.f, 80.f)) {
                ++ends;
                EXPECT_LE(uitest::screenBox(item).getMaxX(), tip.getMinX()) << "the end button covers the tip";
            }
        EXPECT_EQ(ends, 1) << "the end button";
        // 1280 is the width of the screen, so the longest tip has to fit on one line.
        EXPECT_LE(tip.getMaxX(), 1280.f);
        relay->onEndCallback(nullptr);
        frames(1);
        Director::getInstance()->replaceScene(run_ = PlayScene::create());
        frames(1);
    }
}

}  // namespace
