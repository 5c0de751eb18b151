// The scene stack: immediate ordered edits, the switch at the end of the
// frame, suspension of covered scenes, releases, stop/start and end.
#include "engine/core/CoreSupport.h"

namespace coretest {
namespace {

using CoreSceneStackTest = CoreTest;

// Gives the stack with every edit made so far already applied. It can run ahead of
// getRunningScene(), which changes at the end of the frame, so the tests compare the two to tell
// an edit from its switch.
std::vector<Scene*> stack() { return Director::getInstance()->getSceneStack(); }

// runWithScene() on an empty director enters the scene inside the call, with no frame needed,
// unlike the push, pop and replace in the tests below.
TEST_F(CoreSceneStackTest, FirstSceneRunsAtOnceAndUpdatesInFrameOne) {
    auto* scene = ProbeScene::create();
    scene->scheduleUpdate();
    EXPECT_FALSE(scene->isRunning());
    director()->runWithScene(scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(scene->enters, 1);
    EXPECT_EQ(director()->getRunningScene(), scene);
    frame();
    EXPECT_EQ(scene->updates, 1);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
}

// The log fixes the order of phases within one frame: touches, then updates, then actions, then
// the scene switch. The old scene has to stay alive and running through all of them, because its
// own handler asked for the replacement.
TEST_F(CoreSceneStackTest, ReplacedSceneRunsTheRestOfItsFrameAndDiesAtTheSwitch) {
    auto* first = runProbeScene();
    bool firstDestroyed = false;
    first->destroyedFlag = &firstDestroyed;
    auto* second = ProbeScene::create();
    second->scheduleUpdate();
    std::vector<std::string> log;
    first->onUpdate = [&](float) { log.push_back("first update"); };
    first->scheduleUpdate();
    // Two taps in one batch: the first replaces, the second still reaches the old scene.
    auto* listener = EventListenerTouchOneByOne::create();
    // Runs once for each tap, so replaceScene(second) is called twice in the frame. The second
    // call finds second already on the stack, and the result must still be one entry and one
    // enter.
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first touch");
        director()->replaceScene(second);
        // The edit is already in the stack here, but the running scene must not change while its
        // own listener is on the call stack.
        EXPECT_EQ(director()->getRunningScene(), first);
        return true;
    };
    first->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, first);
    first->runAction(CallFunc::create([&] { log.push_back("first action"); }));
    tap({10, 10}, 0);
    tap({20, 20}, 1);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first touch", "first touch", "first update", "first action"}));
    EXPECT_TRUE(firstDestroyed);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(second->enters, 1);
    EXPECT_EQ(second->updates, 0) << "the new scene's update starts with the next frame";
    frame();
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(stack(), std::vector<Scene*>{second});
}

// Covers both halves of suspension: what was already scheduled stops, and what is started on the
// covered scene waits without being lost. The counts are taken after the push has shown, because
// the covered scene still runs for the frame in which it was pushed.
TEST_F(CoreSceneStackTest, CoveredSceneIsSuspendedIncludingWorkStartedWhileCovered) {
    auto* below = runProbeScene();
    below->scheduleUpdate();
    int timerCalls = 0, actionCalls = 0;
    below->schedule([&](float) { ++timerCalls; }, 0.f, "tick");
    auto* child = Probe::create();
    below->addChild(child);
    auto* cover = ProbeScene::create();
    director()->pushScene(cover);
    frame();  // the push shows at the end of this frame
    EXPECT_EQ(director()->getRunningScene(), cover);
    EXPECT_FALSE(below->isRunning());
    EXPECT_FALSE(child->isRunning());
    const int updatesWhenCovered = below->updates;
    const int timersWhenCovered = timerCalls;

    // Work started on the covered scene while covered.
    below->runAction(Sequence::create(DelayTime::create(0.f), CallFunc::create([&] { ++actionCalls; })));
    // Scheduled before it has a parent and then added to a scene that is not running, so its
    // update has to stay held until the scene is shown again.
    auto* late = Probe::create();
    late->scheduleUpdate();
    below->addChild(late);
    child->runAction(MoveBy::create(0.1f, {60, 0}));
    // 20 frames is more than three times the 0.1 s move, so a child that was not suspended would
    // have reached x = 60 by now.
    frames(20);
    EXPECT_EQ(below->updates, updatesWhenCovered);
    EXPECT_EQ(timerCalls, timersWhenCovered);
    EXPECT_EQ(actionCalls, 0);
    EXPECT_EQ(late->updates, 0);
    EXPECT_FLOAT_EQ(child->getPositionX(), 0.f);

    director()->popScene();
    frame();  // the pop shows at the end of this frame
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_EQ(child->enters, 2) << "re-entry after a pop runs the enter hook again";
    EXPECT_EQ(below->enters, 2);
    // First frame in which the uncovered scene runs again: the held action, the late node's update
    // and the scene's own update each happen exactly once, with no catching up for the 20 covered
    // frames.
    frame();
    EXPECT_EQ(actionCalls, 1);
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(below->updates, updatesWhenCovered + 1);
    // With the frame above this makes 7 frames, one more than the 6 that 0.1 s takes at 60 frames
    // a second, so the move has finished from where it was held.
    frames(6);
    EXPECT_NEAR(child->getPositionX(), 60.f, 1e-3);
}

// Each edit works on the stack left by the one before it. From {run, pause} the pop leaves {run},
// and the replace then swaps run for result, giving {result}. If edits were put off and worked out
// from the running scene, pause would be replaced and run would survive.
TEST_F(CoreSceneStackTest, PopThenReplaceInOneHandlerReplacesTheExposedScene) {
    auto* run = runProbeScene();
    bool runDestroyed = false, pauseDestroyed = false;
    int runUpdates = 0;
    run->destroyedFlag = &runDestroyed;
    run->onUpdate = [&](float) { ++runUpdates; };
    run->scheduleUpdate();
    auto* pause = ProbeScene::create();
    pause->destroyedFlag = &pauseDestroyed;
    director()->pushScene(pause);
    frame();
    // Taken after the push has shown, so any later increase would mean that run came back for a
    // frame between the pop and the replace.
    const int updatesBefore = runUpdates;
    auto* result = ProbeScene::create();
    pause->runAction(CallFunc::create([&] {
        director()->popScene();
        director()->replaceScene(result);
        EXPECT_EQ(stack(), std::vector<Scene*>{result});
    }));
    frame();
    EXPECT_TRUE(runDestroyed);
    EXPECT_TRUE(pauseDestroyed);
    EXPECT_EQ(runUpdates, updatesBefore) << "the exposed run never runs again";
    EXPECT_EQ(director()->getRunningScene(), result);
    EXPECT_EQ(result->enters, 1);
    EXPECT_EQ(stack(), std::vector<Scene*>{result});
}

// Each pop takes off the top left by the previous one: {bottom, middle, top} becomes {bottom}
// before any frame has run. Two pops that both aimed at the running scene would remove only top.
TEST_F(CoreSceneStackTest, TwoPopsRemoveTwoScenes) {
    auto* bottom = runProbeScene();
    auto* middle = ProbeScene::create();
    auto* top = ProbeScene::create();
    director()->pushScene(middle);
    director()->pushScene(top);
    frame();
    EXPECT_EQ(director()->getRunningScene(), top);
    EXPECT_EQ(middle->enters, 0) << "a scene pushed and covered in one frame never ran";
    int destroyed = 0;
    middle->onDestroy = [&] { ++destroyed; };
    top->onDestroy = [&] { ++destroyed; };
    director()->popScene();
    director()->popScene();
    EXPECT_EQ(stack(), std::vector<Scene*>{bottom});
    EXPECT_EQ(destroyed, 0) << "released at the frame's end, not at the edit";
    frame();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(director()->getRunningScene(), bottom);
    // One enter from the first run and one from the return; the two pops cause a single re-entry,
    // since the switch looks only at the final top.
    EXPECT_EQ(bottom->enters, 2);
}

// The switch compares the final top with the running scene. Here they are the same, so base gets
// neither an exit nor an enter, while flash, which never ran, must still be released by the end of
// the frame.
TEST_F(CoreSceneStackTest, PushAndPopInOneFrameLeaveTheRunningSceneUntouched) {
    auto* base = runProbeScene();
    bool destroyed = false;
    auto* flash = ProbeScene::create();
    flash->destroyedFlag = &destroyed;
    director()->pushScene(flash);
    director()->popScene();
    frame();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(base->exits, 0);
    EXPECT_EQ(base->enters, 1);
    EXPECT_EQ(director()->getRunningScene(), base);
}

// A first scene that replaces itself in its own init, before it is run:
// frame 1 still shows it; the replacement runs from frame 2.
TEST_F(CoreSceneStackTest, ReplaceBeforeAnySceneRunsIsAppliedAfterTheFirstFrame) {
    auto* next = ProbeScene::create();
    next->scheduleUpdate();
    // The hook is static and is met by the next scene to run its init, so next has to be created
    // before it is set and logo after it.
    ProbeScene::pendingInit = [next](ProbeScene*) { Director::getInstance()->replaceScene(next); };
    bool logoDestroyed = false;
    auto* logo = ProbeScene::create();
    logo->destroyedFlag = &logoDestroyed;
    auto* picture = Probe::create();
    logo->addChild(picture);
    // The replacement was asked for while nothing was running. It must neither stop logo from
    // being shown now nor be lost when logo is run.
    director()->runWithScene(logo);
    EXPECT_EQ(director()->getRunningScene(), logo);
    frame();
    // The switch has already happened, but the render list still holds what was drawn before it.
    // The assertion stops the test before front() is called on an empty list.
    ASSERT_FALSE(director()->getRenderList().commands().empty());
    EXPECT_EQ(director()->getRenderList().commands().front().node, picture) << "frame 1 draws the first scene";
    EXPECT_TRUE(logoDestroyed);
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(next->updates, 0);
    frame();
    EXPECT_EQ(next->updates, 1);
}

// All three calls leave the stack as it was: a null scene is not put on it, and the last scene
// cannot be popped, so there is still a scene to run.
TEST_F(CoreSceneStackTest, NullScenesAndPoppingTheLastSceneAreRefused) {
    auto* only = runProbeScene();
    director()->replaceScene(nullptr);
    director()->pushScene(nullptr);
    director()->popScene();
    frame();
    EXPECT_EQ(director()->getRunningScene(), only);
    EXPECT_EQ(stack(), std::vector<Scene*>{only});
}

TEST_F(CoreSceneStackTest, CoveredSceneHearsNoTouchesAndNoKeys) {
    auto* below = runProbeScene();
    std::vector<std::string> log;
    addTouchRecorder(below, log, "below", true, false);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode, Event*) { log.push_back("below:key"); };
    below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, below);
    director()->pushScene(ProbeScene::create());
    frame();
    tap({5, 5});
    director()->queueKeyPressed(KeyCode::K);
    frame();
    EXPECT_TRUE(log.empty());
    // The pop needs a full frame before below listens again; input queued before that frame would
    // still belong to the covering scene's time.
    director()->popScene();
    frame();
    tap({5, 5});
    director()->queueKeyPressed(KeyCode::K);
    frame();
    // The exact list also shows that the tap and the key sent while below was covered were
    // dropped, not kept and delivered after the pop.
    EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended", "below:key"}));
}

// While stopped, frames are not counted and a queued task is held, not discarded: it runs once
// after the restart.
TEST_F(CoreSceneStackTest, StoppedLoopRunsNothingAndRestartsWithTheNormalInterval) {
    auto* scene = runProbeScene();
    std::vector<float> dts;
    scene->onUpdate = [&](float dt) { dts.push_back(dt); };
    scene->scheduleUpdate();
    int tasks = 0;
    director()->stopAnimation();
    director()->performFunctionInGameThread([&] { ++tasks; });
    frames(5);
    EXPECT_TRUE(dts.empty());
    EXPECT_EQ(tasks, 0);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startAnimation();
    // The first step after a restart ignores the measured time and uses the animation interval, so
    // 42 s away does not reach timers and actions as one huge step. The next step passes its 0.02
    // s through unchanged.
    director()->mainLoop(42.f);  // the time spent stopped
    director()->mainLoop(0.02f);
    EXPECT_EQ(tasks, 1);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], float(director()->getAnimationInterval()));
    EXPECT_FLOAT_EQ(dts[1], 0.02f);
}

TEST_F(CoreSceneStackTest, EndReleasesEveryScene) {
    auto* bottom = runProbeScene();
    auto* top = ProbeScene::create();
    director()->pushScene(top);
    frame();
    int destroyed = 0;
    bottom->onDestroy = [&] { ++destroyed; };
    top->onDestroy = [&] { ++destroyed; };
    // end() is called from inside a frame, as a game would do it, so the director has to release
    // both the shown and the covered scene while its loop is still running.
    director()->performFunctionInGameThread([] { Director::getInstance()->end(); });
    frame();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frame();  // harmless after the end
    // The push and the end took one frame each; the frame after the end is not counted.
    EXPECT_EQ(director()->getTotalFrames(), 2u);
}

TEST_F(CoreSceneStackTest, ViewRecordsDesignResolutionWithShowAll) {
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(director()->getWinSize(), Size(1280, 720));
    auto* view = View::createWithRect("game", Rect(0, 0, 1600, 1200), 1.0f);
    director()->setOpenGLView(view);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director()->getWinSize(), Size(1280, 720));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.25f);
    // SHOW_ALL takes the smaller of 1600/1280 = 1.25 and 1200/720 = 1.67 for both axes. The height
    // becomes 720 * 1.25 = 900, and the 300 left over is split into two bars of 150.
    EXPECT_EQ(view->getViewPortRect(), Rect(0, 150, 1600, 900));  // bars above and below
    // The bar is taken off before scaling: 800 / 1.25 = 640 and (600 - 150) / 1.25 = 360, the
    // middle of the design area.
    const Vec2 centre = view->frameToDesign({800, 600});
    EXPECT_FLOAT_EQ(centre.x, 640.f);
    EXPECT_FLOAT_EQ(centre.y, 360.f);
    director()->setDisplayStats(false);
    director()->setProjection(Projection::_2D);
    director()->setAnimationInterval(1.0 / 60);
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_EQ(director()->getProjection(), Projection::_2D);
}

}  // namespace
}  // namespace coretest
