// The fixed order of one frame and the one-frame lags the game relies on.
#include <thread>

#include "engine/core/CoreSupport.h"

namespace coretest {
namespace {

using CoreFrameOrderTest = CoreTest;

TEST_F(CoreFrameOrderTest, StepsRunInTheDocumentedOrder) {
    auto* scene = runProbeScene();
    std::vector<std::string> log;
    auto* node = Probe::create();
    node->setContentSize({100, 100});
    scene->addChild(node);
    node->onUpdate = [&](float) { log.push_back("3 update"); };
    node->scheduleUpdate();
    node->schedule([&](float) { log.push_back("3 timer"); }, 0.f, "t");
    node->runAction(CallFunc::create([&] { log.push_back("4 action"); }));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("2 touch");
        return false;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    auto* cover = ProbeScene::create();
    auto* coverChild = Probe::create();
    cover->addChild(coverChild);
    node->runAction(CallFunc::create([&] { director()->pushScene(cover); }));
    coverChild->onEnterHook = [&] { log.push_back("5 switch"); };
    auto* orphan = Probe::create();
    orphan->onDestroy = [&] { log.push_back("7 drain"); };
    director()->performFunctionInGameThread([&] { log.push_back("1 task"); });
    director()->queueTouchBegan(0, {50, 50});
    frame();
    EXPECT_EQ(
        log, (std::vector<std::string>{"1 task", "2 touch", "3 update", "3 timer", "4 action", "5 switch", "7 drain"}));
    // (6): the frame drew the scene that became the running one at (5).
    ASSERT_EQ(director()->getRenderList().size(), 1u);
    EXPECT_EQ(director()->getRenderList().commands()[0].node, coverChild);
}

// Where an action is started decides its first step.
TEST_F(CoreFrameOrderTest, ActionFromATouchStepsThisFrameFromAnUpdateOrACallTheNext) {
    auto* scene = runProbeScene();
    std::vector<std::pair<std::string, uint64_t>> steps;
    auto stamp = [&](const std::string& what) {
        return CallFunc::create(
            [&steps, what] { steps.emplace_back(what, Director::getInstance()->getTotalFrames()); });
    };
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        scene->runAction(stamp("from touch"));
        return false;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    bool once = true;
    scene->onUpdate = [&](float) {
        if (!once) return;
        once = false;
        scene->runAction(stamp("from update"));
        scene->runAction(CallFunc::create([&] { scene->runAction(stamp("from call")); }));
    };
    scene->scheduleUpdate();
    director()->queueTouchBegan(0, {1, 1});
    frames(4);
    EXPECT_EQ(steps,
              (std::vector<std::pair<std::string, uint64_t>>{{"from touch", 1}, {"from update", 2}, {"from call", 3}}));
}

// The relay scene is pushed the frame after the run-out ends (a one-shot call
// started in the update), and shows from that frame.
TEST_F(CoreFrameOrderTest, ScenePushedByACallStartedInAnUpdateShowsTheNextFrame) {
    auto* run = runProbeScene();
    RefPtr<ProbeScene> relay(ProbeScene::create());  // the test keeps it across frames
    uint64_t runOutFrame = 0, pushFrame = 0;
    run->onUpdate = [&](float) {
        if (runOutFrame) return;
        runOutFrame = director()->getTotalFrames();
        run->runAction(CallFunc::create([&] {
            pushFrame = director()->getTotalFrames();
            director()->pushScene(relay.get());
            EXPECT_EQ(director()->getRunningScene(), run);
        }));
    };
    run->scheduleUpdate();
    frame();
    EXPECT_EQ(director()->getRunningScene(), run);
    EXPECT_EQ(pushFrame, 0u);
    frame();
    EXPECT_EQ(pushFrame, runOutFrame + 1);
    EXPECT_EQ(director()->getRunningScene(), relay.get()) << "displayed from the frame of the push";
}

// The loading bar reaches 100 in frame N; its call replaces the scene in
// frame N + 1; the successor is displayed from N + 1 and updates from N + 2.
TEST_F(CoreFrameOrderTest, SuccessorComesOneFrameAfterTheBarIsFull) {
    auto* loading = runProbeScene();
    RefPtr<ProbeScene> next(ProbeScene::create());
    next->scheduleUpdate();
    int percent = 0;
    uint64_t fullFrame = 0;
    loading->onUpdate = [&](float) {
        if (percent >= 100) return;
        percent += 50;
        if (percent >= 100) {
            fullFrame = director()->getTotalFrames();
            loading->runAction(CallFunc::create([&] { director()->replaceScene(next.get()); }));
        }
    };
    loading->scheduleUpdate();
    frames(2);
    EXPECT_EQ(fullFrame, 2u);
    EXPECT_EQ(director()->getRunningScene(), loading);
    frame();
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_EQ(next->updates, 0);
}

// A floating score's sequence ends with a call that marks it over; its own
// update removes it in the following frame.
TEST_F(CoreFrameOrderTest, EffectStoppedByItsSequenceIsRemovedTheFrameAfter) {
    auto* scene = runProbeScene();
    bool over = false, destroyed = false;
    uint64_t overFrame = 0, removedFrame = 0;
    auto* score = Probe::create();
    score->destroyedFlag = &destroyed;
    score->onUpdate = [&, score](float) {
        if (!over) return;
        removedFrame = director()->getTotalFrames();
        score->removeFromParent();
    };
    score->scheduleUpdate();
    scene->addChild(score);
    score->runAction(Sequence::create(MoveBy::create(1.f, {0, 30}), CallFunc::create([&] {
                                          over = true;
                                          overFrame = director()->getTotalFrames();
                                      })));
    frames(70);
    EXPECT_EQ(overFrame, 61u);  // first step in frame 1 at clock 0, 1 s later
    EXPECT_EQ(removedFrame, overFrame + 1);
    EXPECT_TRUE(destroyed);
}

// A one-shot skeletal effect: its animation advances in the action step and
// its update polls the end, so it goes in the frame after the end.
TEST_F(CoreFrameOrderTest, AnimatorEndPolledByTheUpdateRemovesTheNodeTheFrameAfter) {
    auto* scene = runProbeScene();
    struct Track {
        float left = 3 * kDt;
        bool empty = false;
        uint64_t endFrame = 0;
    } track;
    bool destroyed = false;
    uint64_t removedFrame = 0;
    auto* effect = Probe::create();
    effect->destroyedFlag = &destroyed;
    auto* actions = director()->getActionManager();
    actions->addAnimator(
        effect,
        [&track](float dt) {
            if (track.empty) return;
            track.left -= dt;
            if (track.left <= 1e-6f) {
                track.empty = true;
                track.endFrame = Director::getInstance()->getTotalFrames();
            }
        },
        true);
    effect->onUpdate = [&, effect](float) {
        if (!track.empty) return;
        removedFrame = director()->getTotalFrames();
        Director::getInstance()->getActionManager()->removeAnimator(effect);
        effect->removeFromParent();
    };
    effect->scheduleUpdate();
    RefPtr<Node> holder(Node::create());  // not in a scene yet
    holder->addChild(effect);
    frames(2);
    EXPECT_FLOAT_EQ(track.left, 3 * kDt) << "an animator of a node not yet running stands still";
    scene->addChild(holder.get());
    frames(6);
    EXPECT_EQ(track.endFrame, 5u);
    EXPECT_EQ(removedFrame, 6u);
    EXPECT_TRUE(destroyed);
}

// The egg popup hides in the frame of the tap (an action started by the
// touch runs its instant parts at once), so a second tap reaches no egg.
TEST_F(CoreFrameOrderTest, PopupHiddenByTheTapsActionTakesNoFurtherTaps) {
    auto* scene = runProbeScene();
    auto* popup = addBox(scene, {0, 0}, {1280, 720});
    auto* egg = addBox(popup, {100, 100}, {100, 100});
    int taps = 0;
    bool hiddenInTapFrame = false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&, egg](Touch* touch, Event*) { return egg->hitTest(touch->getLocation()); };
    listener->onTouchEnded = [&, popup](Touch*, Event*) {
        ++taps;
        popup->runAction(Sequence::create(Hide::create(), CallFunc::create([&] { hiddenInTapFrame = true; }),
                                          DelayTime::create(0.2f), RemoveSelf::create()));
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, egg);
    tap({150, 150});
    frame();
    EXPECT_TRUE(hiddenInTapFrame);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(director()->getRenderList().size(), 0u) << "not drawn in the frame of the tap";
    tap({150, 150});
    frame();
    EXPECT_EQ(taps, 1);
}

// A spotlight asked for during frame N (a call action run on the running
// scene) is pushed in frame N + 1's action step and shown from frame N + 1.
TEST_F(CoreFrameOrderTest, SpotlightAskedDuringFrameNShowsFromFrameNPlusOne) {
    auto* scene = runProbeScene();
    RefPtr<ProbeScene> spotlight(ProbeScene::create());
    auto* hole = Probe::create();
    spotlight->addChild(hole);
    auto showGuide = [&] {
        director()->getRunningScene()->runAction(CallFunc::create([&] { director()->pushScene(spotlight.get()); }));
    };
    uint64_t askedFrame = 0;
    scene->onUpdate = [&](float) {
        if (askedFrame) return;
        askedFrame = director()->getTotalFrames();
        showGuide();
    };
    scene->scheduleUpdate();
    frame();
    EXPECT_EQ(director()->getRunningScene(), scene);
    frame();
    EXPECT_EQ(director()->getTotalFrames(), askedFrame + 1);
    EXPECT_EQ(director()->getRunningScene(), spotlight.get());
    ASSERT_EQ(director()->getRenderList().size(), 1u);
    EXPECT_EQ(director()->getRenderList().commands()[0].node, hole);
}

TEST_F(CoreFrameOrderTest, TasksPostedFromAnotherThreadRunAtTheNextFrameInOrder) {
    runProbeScene();
    std::vector<int> ran;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) director()->performFunctionInGameThread([&ran, i] { ran.push_back(i); });
    });
    poster.join();
    EXPECT_TRUE(ran.empty());
    director()->performFunctionInGameThread([&] {
        ran.push_back(10);
        director()->performFunctionInGameThread([&] { ran.push_back(20); });
    });
    frame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 10}));
    frame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 10, 20}));
}

}  // namespace
}  // namespace coretest
