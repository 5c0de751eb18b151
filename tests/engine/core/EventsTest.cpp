// Touch and key dispatch: order, claiming, swallowing, visibility, removal.
#include "engine/core/CoreSupport.h"

namespace coretest {
namespace {

using CoreEventsTest = CoreTest;
using Log = std::vector<std::string>;

// Children at z >= 0 are visited from the last to the first, then the node's own listener is
// called, then its negative children, and the same rule holds inside each child. The sorted
// children are under (-5), back (0), front (0), top (100), so the trip goes top, front, the whole
// subtree of back, the scene, under. The equal z of back and front makes the order of adding
// decide.
TEST_F(CoreEventsTest, FrontToBackOrderOfTheDrawnTree) {
    auto* scene = runProbeScene();
    auto* back = addBox(scene, {0, 0}, {10, 10}, 0);
    auto* backChild = addBox(back, {0, 0}, {10, 10}, 0);
    auto* behindBack = addBox(back, {0, 0}, {10, 10}, -1);
    auto* front = addBox(scene, {0, 0}, {10, 10}, 0);   // same z, added later
    auto* under = addBox(scene, {0, 0}, {10, 10}, -5);  // behind the scene's own drawing
    auto* top = addBox(scene, {0, 0}, {10, 10}, 100);
    Log log;
    // The two false flags make each recorder neither claim nor swallow, so the began travels
    // through all seven nodes and the log shows the full order.
    for (auto [node, name] : std::vector<std::pair<Node*, std::string>>{{scene, "scene"},
                                                                        {back, "back"},
                                                                        {backChild, "backChild"},
                                                                        {behindBack, "behindBack"},
                                                                        {front, "front"},
                                                                        {under, "under"},
                                                                        {top, "top"}})
        addTouchRecorder(node, log, name, false, false);
    // This one sits on the foremost node on purpose: if the two kinds shared one order, its entry
    // would land next to "top:began" instead of at the end.
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { log.push_back("allAtOnce:began"); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, top);  // still after every one-by-one
    director()->queueTouchBegan(0, {1, 1});
    frame();
    EXPECT_EQ(log, (Log{"top:began", "front:began", "backChild:began", "back:began", "behindBack:began", "scene:began",
                        "under:began", "allAtOnce:began"}));
}

// A began is offered from front to back, and each listener that returns true becomes a claimer.
// Moved and ended then go to the claimers alone, in the order they claimed. Swallowing stops the
// began at that claimer and also keeps the touch from the all-at-once listeners.
TEST_F(CoreEventsTest, ClaimingSwallowingAndTheClaimersOwnMovedAndEnded) {
    struct Case {
        const char* name;
        bool frontClaims, frontSwallows;
        Log expected;
    };
    // The last case has swallowing set but the claim refused: the flag counts only together with a
    // claim, so the touch goes on to back and to the all-at-once listener. That listener has only
    // an ended callback, so it adds one line in the two cases where it is reached.
    const std::vector<Case> cases = {
        {"claim and swallow", true, true, {"front:began", "front:moved", "front:ended"}},
        {"claim without swallowing",
         true,
         false,
         {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended", "all:ended"}},
        {"decline", false, true, {"front:began", "back:began", "back:moved", "back:ended", "all:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        auto* scene = runProbeScene();
        auto* backNode = addBox(scene, {0, 0}, {100, 100});
        auto* frontNode = addBox(scene, {0, 0}, {100, 100});
        Log log;
        addTouchRecorder(frontNode, log, "front", c.frontClaims, c.frontSwallows);
        addTouchRecorder(backNode, log, "back", true, false);
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log.push_back("all:ended"); };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
        // All three phases are queued before one frame, which handles them in the order queued.
        // The claims made by the began are therefore already in place when the moved and the ended
        // are handed out.
        director()->queueTouchBegan(3, {5, 5});
        director()->queueTouchMoved(3, {6, 6});
        director()->queueTouchEnded(3, {7, 7});
        frame();
        EXPECT_EQ(log, c.expected);
        // The log lives for one pass of the loop while the callbacks hold references to it, so the
        // director is reset before the log goes out of scope.
        director()->reset();
    }
}

TEST_F(CoreEventsTest, TouchCarriesItsIdAndLocations) {
    auto* scene = runProbeScene();
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("b" + std::to_string(t->getId()));
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        // Start and previous location agree only because this is the first move: from (10, 20) to
        // (15, 15), a delta of (5, -5). A second move would keep the start and change the previous
        // one.
        EXPECT_EQ(t->getStartLocation(), Vec2(10, 20));
        EXPECT_EQ(t->getPreviousLocation(), Vec2(10, 20));
        EXPECT_EQ(t->getDelta(), Vec2(5, -5));
        seen.push_back("m" + std::to_string(t->getId()));
    };
    listener->onTouchEnded = [&](Touch* t, Event*) {
        EXPECT_EQ(t->getLocation(), Vec2(30, 30));
        seen.push_back("e" + std::to_string(t->getId()));
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    director()->queueTouchBegan(4, {10, 20});
    director()->queueTouchMoved(4, {15, 15});
    director()->queueTouchEnded(4, {30, 30});
    director()->queueTouchEnded(9, {1, 1});  // never began: ignored
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"b4", "m4", "e4"}));
}

TEST_F(CoreEventsTest, SeveralTouchesOfOneEventActInTheSameFrame) {
    auto* scene = runProbeScene();
    std::vector<size_t> batches;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) { batches.push_back(touches.size()); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
    director()->queueTouches(TouchPhase::BEGAN, {{0, {100, 100}}, {1, {1100, 100}}});
    frame();
    // The braces give a vector with one element of value 2: one callback with both touches. Two
    // callbacks of one touch each would give {1, 1}.
    EXPECT_EQ(batches, std::vector<size_t>{2});
}

// One-by-one listeners judge each touch of a batch separately. Touch 0 at (50, 50) hits the 100 by
// 100 button, is claimed and swallowed, and drops out of the batch; touch 1 at x = 600 misses and
// is the only one left for the all-at-once listener.
TEST_F(CoreEventsTest, SwallowedTouchOfABatchDoesNotReachTheAllAtOnceListener) {
    auto* scene = runProbeScene();
    auto* button = addBox(scene, {0, 0}, {100, 100});
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button](Touch* t, Event*) { return button->hitTest(t->getLocation()); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    std::vector<int> areaIds;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) areaIds.push_back(t->getId());
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
    director()->queueTouches(TouchPhase::BEGAN, {{0, {50, 50}}, {1, {600, 50}}});
    frame();
    EXPECT_EQ(areaIds, std::vector<int>{1});
}

// A hidden node takes its whole subtree out of touch dispatch, even where the children's own
// visible flag is still set. Each recorder claims and swallows, so the log holds just the foremost
// listener that can still be reached.
TEST_F(CoreEventsTest, HiddenNodeOrHiddenAncestorTakesNoTouches) {
    struct Case {
        const char* name;
        bool hideDialog, hidePanel;
        Log expected;
    };
    // A dimmed dialog layer with its own swallowing listener holding a panel
    // with a button; the scene listens behind them.
    const std::vector<Case> cases = {
        {"all shown", false, false, {"button:began"}},
        {"panel hidden: the dim layer keeps swallowing", false, true, {"dialog:began"}},
        {"dialog hidden: nothing of it swallows", true, false, {"scene:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        auto* scene = runProbeScene();
        auto* dialog = addBox(scene, {0, 0}, {1280, 720});
        auto* panel = addBox(dialog, {0, 0}, {400, 400});
        auto* button = addBox(panel, {0, 0}, {100, 100});
        Log log;
        addTouchRecorder(scene, log, "scene", true, true);
        addTouchRecorder(dialog, log, "dialog", true, true);
        addTouchRecorder(button, log, "button", true, true);
        // The listeners are registered before anything is hidden, so the change of visibility has
        // to take effect on listeners the dispatcher already holds.
        dialog->setVisible(!c.hideDialog);
        panel->setVisible(!c.hidePanel);
        director()->queueTouchBegan(0, {50, 50});
        frame();
        EXPECT_EQ(log, c.expected);
        director()->reset();
    }
}

// Visibility is looked at when the began is handed out. The claim made there outlives the hiding,
// so a popup that closes itself on press can still finish its touch.
TEST_F(CoreEventsTest, ClaimerHiddenMidTouchStillGetsItsEnded) {
    auto* scene = runProbeScene();
    auto* popup = addBox(scene, {0, 0}, {100, 100});
    Log log;
    auto* listener = addTouchRecorder(popup, log, "popup", true, true);
    // This replaces the recorder's own began callback, so it has to log and claim by itself. The
    // recorder's ended callback stays in place and writes "popup:ended".
    listener->onTouchBegan = [&, popup](Touch*, Event*) {
        popup->setVisible(false);
        log.push_back("popup:began");
        return true;
    };
    tap({10, 10});
    frame();
    EXPECT_EQ(log, (Log{"popup:began", "popup:ended"}));
}

TEST_F(CoreEventsTest, ListenerRemovalByTargetAndDisabledListeners) {
    auto* scene = runProbeScene();
    auto* a = addBox(scene, {0, 0}, {10, 10});
    auto* b = addBox(a, {0, 0}, {10, 10});
    Log log;
    addTouchRecorder(a, log, "a", false, false);
    // The reference keeps the listener alive after the dispatcher drops it, so that isRegistered()
    // can still be asked below.
    RefPtr<EventListenerTouchOneByOne> lb(addTouchRecorder(b, log, "b", false, false));
    auto* dispatcher = scene->getEventDispatcher();
    lb->setEnabled(false);
    director()->queueTouchBegan(0, {1, 1});
    frame();
    EXPECT_EQ(log, (Log{"a:began"}));
    // Enabled again before the removal, so the silence at the second touch can come only from the
    // removal and not from the flag.
    lb->setEnabled(true);
    // With true the removal also covers the descendants: b is a child of a, so both listeners go
    // and the count falls from 2 to 0.
    dispatcher->removeEventListenersForTarget(a, true);
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    EXPECT_FALSE(lb->isRegistered());
    // Touch 0 was never ended, so the second press uses a new id.
    director()->queueTouchBegan(1, {1, 1});
    frame();
    EXPECT_EQ(log, (Log{"a:began"}));
}

// The listener at the back is already due for this began when the one in front removes its node.
// The dispatcher must notice the removal while the event is under way, not only at the next event.
TEST_F(CoreEventsTest, ListenerRemovedDuringAnEventIsNotCalledAfterwards) {
    auto* scene = runProbeScene();
    auto* back = addBox(scene, {0, 0}, {10, 10});
    auto* front = addBox(scene, {0, 0}, {10, 10});
    Log log;
    addTouchRecorder(back, log, "back", false, false);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&, back](Touch*, Event*) {
        log.push_back("front:began");
        back->removeFromParent();  // with clean-up: its listener goes
        // Declining leaves the touch free to travel on, so a missing "back:began" can be explained
        // only by the removal.
        return false;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, front);
    director()->queueTouchBegan(0, {1, 1});
    frame();
    EXPECT_EQ(log, (Log{"front:began"}));
}

// The front listener declines the touch, which alone would let it reach back, a recorder that
// claims. Only stopPropagation() keeps back from hearing it.
TEST_F(CoreEventsTest, StopPropagationEndsTheEvent) {
    auto* scene = runProbeScene();
    auto* back = addBox(scene, {0, 0}, {10, 10});
    auto* front = addBox(scene, {0, 0}, {10, 10});
    Log log;
    addTouchRecorder(back, log, "back", true, false);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event* event) {
        log.push_back("front:began");
        event->stopPropagation();
        return false;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, front);
    director()->queueTouchBegan(0, {1, 1});
    frame();
    EXPECT_EQ(log, (Log{"front:began"}));
}

// The button claims and swallows the began, so the list does not hear it and gets the touch only
// through the hand-off. Of the two moves queued, the first goes to the button and the second to
// the list, which then also gets the ended.
TEST_F(CoreEventsTest, ContainerTakesOverAClaimedTouch) {
    auto* scene = runProbeScene();
    auto* list = addBox(scene, {0, 0}, {300, 300});
    auto* button = addBox(list, {0, 0}, {100, 100});
    Log log;
    auto* lButton = addTouchRecorder(button, log, "button", true, true);
    auto* lList = addTouchRecorder(list, log, "list", true, false);
    auto* dispatcher = scene->getEventDispatcher();
    // Only the moved callback is replaced. The recorder's ended callback is still set, so a
    // release that did not work would show up as "button:ended".
    lButton->onTouchMoved = [&, dispatcher](Touch* t, Event*) {
        log.push_back("button:moved");
        // A drag: hand the touch to the list and cancel the press.
        dispatcher->releaseTouch(lButton, t->getId());
        dispatcher->claimTouch(lList, t->getId());
        log.push_back("button:cancelled");
    };
    director()->queueTouchBegan(0, {10, 10});
    director()->queueTouchMoved(0, {60, 10});
    director()->queueTouchMoved(0, {90, 10});
    director()->queueTouchEnded(0, {90, 10});
    frame();
    // The move that triggered the hand-off still belonged to the button.
    EXPECT_EQ(log, (Log{"button:began", "button:moved", "button:cancelled", "list:moved", "list:ended"}));
    // Releasing a touch gives up that touch alone; the listener stays registered for later ones.
    // The list's claim in turn is gone once the touch has ended.
    EXPECT_TRUE(lButton->isRegistered());
    EXPECT_FALSE(lList->hasClaimed(0));
}

// Unlike touches, keys ignore visibility, so the hidden controls hear them, and before the scene
// because they are in front of it. There is no claiming either: both listeners get each press. The
// scene's listener has no released callback, hence no scene line for the release.
TEST_F(CoreEventsTest, KeysGoToTheRunningSceneFrontToBackHiddenOrNot) {
    auto* scene = runProbeScene();
    auto* controls = addBox(scene, {0, 0}, {10, 10});
    controls->setVisible(false);
    std::vector<std::string> log;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { log.push_back("down " + keyCodeName(k)); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { log.push_back("up " + keyCodeName(k)); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, controls);
    auto* back = EventListenerKeyboard::create();
    back->onKeyPressed = [&](KeyCode k, Event*) { log.push_back("scene " + keyCodeName(k)); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(back, scene);
    director()->queueKeyPressed(KeyCode::K);
    director()->queueKeyReleased(KeyCode::K);
    director()->queueKeyPressed(KeyCode::BACK);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down k", "scene k", "up k", "down back", "scene back"}));
}

// The names that round-trip are the ones keyCodeName() gives back. "K" and "escape" are accepted
// on input only, as the codes they lead to are named "k" and "back". Unknown and empty names both
// give NONE.
TEST_F(CoreEventsTest, KeyNamesRoundTrip) {
    for (const char* name : {"k", "s", "j", "i", "o", "u", "back", "space", "7"})
        EXPECT_EQ(keyCodeName(keyCodeFromName(name)), name);
    EXPECT_EQ(keyCodeFromName("K"), KeyCode::K);
    EXPECT_EQ(keyCodeFromName("escape"), KeyCode::BACK);
    EXPECT_EQ(keyCodeFromName("nope"), KeyCode::NONE);
    EXPECT_EQ(keyCodeFromName(""), KeyCode::NONE);
}

// Adding a listener again or adding null leaves the dispatcher as it was: the count stays at 1 and
// the first registration keeps its node.
TEST_F(CoreEventsTest, DoubleRegistrationIsRefused) {
    auto* scene = runProbeScene();
    auto* listener = EventListenerTouchOneByOne::create();
    auto* dispatcher = scene->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, scene);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, scene);
    dispatcher->addEventListenerWithSceneGraphPriority(nullptr, scene);
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    EXPECT_EQ(listener->getAssociatedNode(), scene);
}

}  // namespace
}  // namespace coretest
