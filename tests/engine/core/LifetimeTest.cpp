// Object lifetime: autorelease, retaining containers, removal, and nodes that
// remove themselves inside their own callbacks.
#include <memory>

#include "engine/core/CoreSupport.h"

namespace coretest {
namespace {

using CoreLifetimeTest = CoreTest;

// A new Probe starts with one reference, and the pool accounts for it, so an object nobody retains
// lasts until frame() drains the pool. After that orphan dangles, which is why the outcome is read
// from a flag outside the object.
TEST_F(CoreLifetimeTest, UnownedObjectDiesAtTheEndOfTheFrameNotBefore) {
    runProbeScene();
    bool destroyed = false;
    auto* orphan = Probe::create();
    orphan->destroyedFlag = &destroyed;
    EXPECT_EQ(orphan->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(orphan));
    EXPECT_FALSE(destroyed);
    frame();
    EXPECT_TRUE(destroyed);
}

TEST_F(CoreLifetimeTest, RetainedObjectSurvivesTheDrainAndDiesOnLastRelease) {
    bool destroyed = false;
    auto* kept = Probe::create();
    kept->destroyedFlag = &destroyed;
    {
        RefVector<Probe> list;
        // The list adds its own reference beside the pool's, making two. frame() takes the pool's
        // away, leaving 1, and eraseObject() drops that last one, so kept must not be dereferenced
        // afterwards.
        list.pushBack(kept);
        frame();
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(kept->getReferenceCount(), 1u);
        list.eraseObject(kept);
        EXPECT_TRUE(destroyed);
    }
}

TEST_F(CoreLifetimeTest, RefVectorErasesFirstAndReleasesWhenTheListIsWholeAgain) {
    std::vector<size_t> sizesSeenByDestructors;  // outlives the list, whose last elements die with it
    RefVector<Probe> list;
    for (int i = 0; i < 4; ++i) {
        auto* p = Probe::create();
        p->setTag(i);
        // Each destructor records the list's size at the moment it runs, which shows whether the
        // erase had finished before the release began.
        p->onDestroy = [&] { sizesSeenByDestructors.push_back(list.size()); };
        list.pushBack(p);
    }
    AutoreleasePool::getInstance()->clear();  // the list alone holds them now
    // Tags 0 and 2 match. Both elements leave the list before either is released, so the two
    // destructors see size 2; releasing during the compaction would let a destructor look into a
    // half-moved list.
    EXPECT_EQ(list.eraseIf([](const Probe* p) { return p->getTag() % 2 == 0; }), 2u);
    EXPECT_EQ(sizesSeenByDestructors, (std::vector<size_t>{2, 2}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getTag(), 1);
    EXPECT_EQ(list[1]->getTag(), 3);

    // adopt() takes over the reference that new gives without adding one, so kept starts at 1 and
    // sharing it with the list makes 2. Wrapping the raw pointer in a way that retains it would
    // leave one reference too many.
    RefPtr<Probe> kept = RefPtr<Probe>::adopt(new Probe());
    list.replace(0, kept);  // the old first element dies, the new one is shared
    EXPECT_EQ(sizesSeenByDestructors.size(), 3u);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    // The list is now kept followed by tag 3, so moving index 0 to index 1 puts kept last.
    list.move(0, 1);
    EXPECT_EQ(list[1], kept.get());
    EXPECT_EQ(kept->getReferenceCount(), 2u) << "moving inside the list is no reference traffic";
    Probe* carried = kept.detach();  // the reference goes along, uncounted
    EXPECT_EQ(carried->getReferenceCount(), 2u);
    // The temporary dies at the end of this statement and releases the reference that detach()
    // handed out. That takes the count from 2 to 1, the list's own, so carried can still be read
    // on the next line.
    RefPtr<Probe>::adopt(carried);  // and is given back here
    EXPECT_EQ(carried->getReferenceCount(), 1u);
}

// Destroying outer calls Probe::create(), which adds an entry to the pool while clear() is still
// working through it. The drain therefore has to go on until nothing is left, rather than stop at
// the entries it started with, or inner would wait for a later drain.
TEST_F(CoreLifetimeTest, DrainReleasesObjectsQueuedByDestructorsInTheSameDrain) {
    bool innerDestroyed = false;
    auto* outer = Probe::create();
    outer->onDestroy = [&] {
        auto* inner = Probe::create();
        inner->destroyedFlag = &innerDestroyed;
    };
    AutoreleasePool::getInstance()->clear();
    EXPECT_TRUE(innerDestroyed);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(CoreLifetimeTest, ChildLivesWithItsParentAndRemovalReleasesIt) {
    auto* scene = runProbeScene();
    bool destroyed = false;
    auto* child = Probe::create();
    child->destroyedFlag = &destroyed;
    scene->addChild(child);
    // The frames drain the pool's reference, so the count of 1 below is the parent's alone and
    // removeFromParent() is the last release.
    frames(2);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->removeFromParent();
    EXPECT_TRUE(destroyed);
}

TEST_F(CoreLifetimeTest, NodeRemovingItselfInItsUpdateFinishesTheCallAndDiesAfter) {
    auto* scene = runProbeScene();
    bool destroyed = false;
    int afterRemoval = 0;
    auto* node = Probe::create();
    node->destroyedFlag = &destroyed;
    // The callback takes node by value, because it runs from frames(), and the flag and counter by
    // reference, since they outlive the node. afterRemoval staying at 1 over three frames shows
    // that the removal also ended the updates.
    node->onUpdate = [&, node](float) {
        node->removeFromParent();
        // Still valid here: the scheduler holds it for the call.
        afterRemoval = node->updates;
        EXPECT_FALSE(destroyed);
    };
    // This gives the removal a pending action to cancel as well; its callback fails the test if it
    // is ever reached.
    node->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([] { FAIL() << "cancelled"; })));
    scene->addChild(node);
    node->scheduleUpdate();
    frames(3);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(afterRemoval, 1);
}

// The got-items popup: a delayed close hides the popup, removes it and then
// calls the close callback stored on the popup; a second pending close is
// cancelled by the removal.
TEST_F(CoreLifetimeTest, CloseCallStoredOnTheNodeRunsAfterItRemovedItself) {
    auto* scene = runProbeScene();
    bool destroyed = false;
    int closeCalls = 0;
    int secondClose = 0;
    auto* popup = Probe::create();
    popup->destroyedFlag = &destroyed;
    std::function<void()> onClose = [&] { ++closeCalls; };
    scene->addChild(popup);
    // By the time this runs the pool has long been drained and the scene's reference goes with
    // removeFromParent(). Whatever runs the action must therefore hold the popup until the
    // callback returns, or the visibility check would read a dead object.
    auto doClose = [&, popup]() {
        popup->setVisible(false);
        popup->removeFromParent();
        // The popup's own state is still readable after its removal.
        EXPECT_FALSE(popup->isVisible());
        if (onClose) onClose();
    };
    popup->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create(doClose)));
    popup->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++secondClose; })));
    // The run has to reach past 0.3 seconds, otherwise a secondClose of 0 would prove nothing
    // about the cancelling.
    frames(30);
    EXPECT_EQ(closeCalls, 1);
    EXPECT_EQ(secondClose, 0);
    EXPECT_TRUE(destroyed);
}

TEST_F(CoreLifetimeTest, SequencePartsAfterRemoveSelfRunInTheSameStep) {
    auto* scene = runProbeScene();
    bool destroyed = false;
    int after = 0;
    // Starts as true so that the check below passes only if the callback really ran and found the
    // node alive.
    bool destroyedWhenCalled = true;
    auto* node = Probe::create();
    node->destroyedFlag = &destroyed;
    scene->addChild(node);
    // Hide, RemoveSelf and the first CallFunc take no time, so a single step runs all three.
    // RemoveSelf cancels the action it belongs to, yet the sequence still finishes the instant
    // parts of that step; what lies behind the delay needs a later step and never gets one.
    node->runAction(Sequence::create(Hide::create(), RemoveSelf::create(), CallFunc::create([&] {
                                         ++after;
                                         destroyedWhenCalled = destroyed;
                                     }),
                                     DelayTime::create(1.f), CallFunc::create([&] { ++after; })));
    frame();
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(destroyedWhenCalled);
    EXPECT_TRUE(destroyed);
    frames(90);
    EXPECT_EQ(after, 1) << "the part after the delay was cancelled with the node";
}

TEST_F(CoreLifetimeTest, ContainerRemovedInsideItsChildsTouchCallbackSurvivesTheCall) {
    auto* scene = runProbeScene();
    bool containerDestroyed = false, buttonDestroyed = false;
    auto* container = addBox(scene, {0, 0}, {400, 400});
    container->destroyedFlag = &containerDestroyed;
    auto* button = addBox(container, {100, 100}, {100, 100});
    button->destroyedFlag = &buttonDestroyed;
    std::vector<std::string> log;
    auto* listener = EventListenerTouchOneByOne::create();
    // Without this the one-by-one listener would claim the touch, and the all-at-once listener on
    // the scene would have nothing to log.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&, button, container](Touch* touch, Event* event) {
        // Rebuild the page: everything under the scene goes, the pressed button too.
        container->removeFromParent();
        // The button is still the container's child after the container has left the scene, so the
        // conversion still works: 150 less the button's 100 and the container's 0 gives 50.
        log.push_back("ended at " + std::to_string(int(button->convertTouchToNodeSpace(touch).x)));
        EXPECT_EQ(event->getCurrentTarget(), button);
        EXPECT_FALSE(buttonDestroyed);
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    auto* after = EventListenerTouchAllAtOnce::create();
    after->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log.push_back("all-at-once"); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(after, scene);
    tap({150, 150});
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"ended at 50", "all-at-once"}));
    EXPECT_TRUE(buttonDestroyed);
    EXPECT_TRUE(containerDestroyed);
    EXPECT_EQ(scene->getEventDispatcher()->getListenersForTarget(button).size(), 0u);
}

TEST_F(CoreLifetimeTest, RemovalWithCleanupStopsEverythingWithoutCleanupKeepsIt) {
    auto* scene = runProbeScene();
    struct Case {
        bool cleanup;
        int expectedCalls;
    };
    // With cleanup the update, the timer and the action are all gone, so nothing is counted.
    // Without it they come back when the node is added again, and one frame counts 1 + 1 + 1 = 3.
    for (const Case c : {Case{true, 0}, Case{false, 3}}) {
        SCOPED_TRACE(c.cleanup ? "cleanup" : "no cleanup");
        int calls = 0;
        // The RefPtr keeps the node alive between its removal and its second addChild(), when no
        // parent holds it.
        RefPtr<Probe> node(Probe::create());
        scene->addChild(node.get());
        node->onUpdate = [&](float) { ++calls; };
        node->scheduleUpdate();
        node->schedule([&](float) { ++calls; }, 0.f, "tick");
        node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
        std::vector<std::string> touches;
        addTouchRecorder(node.get(), touches, "n", true, true);
        node->removeFromParentAndCleanup(c.cleanup);
        scene->addChild(node.get());
        frame();
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(node->getEventDispatcher()->getListenersForTarget(node.get()).size(), c.cleanup ? 0u : 1u);
        // This removal cleans up, so the callbacks, which refer to this round's calls, do not run
        // on into the next case.
        node->removeFromParent();
    }
}

TEST_F(CoreLifetimeTest, PooledNodeReaddedAfterCleanupRunsNewWork) {
    auto* scene = runProbeScene();
    RefPtr<Probe> coin(Probe::create());
    scene->addChild(coin.get());
    coin->runAction(MoveBy::create(1.f, {100, 0}));
    frames(2);
    // The one-second move is broken off here. If it survived, it would go on pushing x after the
    // node is added again, so the final x of 0 checks the cancelling and the y of 5 checks that
    // new actions still run.
    coin->removeFromParent();
    EXPECT_EQ(coin->getNumberOfRunningActions(), 0u);
    coin->setPosition(0, 0);
    scene->addChild(coin.get());
    coin->runAction(MoveBy::create(0.f, {0, 5}));
    frame();
    EXPECT_FLOAT_EQ(coin->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(coin->getPositionY(), 5.f);
}

TEST_F(CoreLifetimeTest, DestroyedNodeLeavesNoScheduleActionOrListenerBehind) {
    auto* scene = runProbeScene();
    auto* scheduler = director()->getScheduler();
    auto* actions = director()->getActionManager();
    {
        auto* node = Probe::create();
        scene->addChild(node);
        node->scheduleUpdate();
        node->schedule([](float) {}, 0.5f, "t");
        node->runAction(DelayTime::create(5.f));
        std::vector<std::string> log;
        addTouchRecorder(node, log, "n", true, false);
        EXPECT_EQ(scheduler->updateCount(), 1u);
        // No frame has run since create(), so the pool still holds the node during the counts
        // below. It is the removal itself that empties the scheduler, the action manager and the
        // dispatcher, not the node's destructor.
        node->removeFromParent();
    }
    EXPECT_EQ(scheduler->updateCount(), 0u);
    EXPECT_EQ(scheduler->timerCount(), 0u);
    EXPECT_EQ(actions->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    frames(2);
}

TEST_F(CoreLifetimeTest, NodeRemovedByItsOwnRepeatingActionDiesAfterTheStepAndTheActionWithIt) {
    auto* scene = runProbeScene();
    bool destroyed = false;
    bool destroyedInsideTheStep = true;
    auto* node = Probe::create();
    node->destroyedFlag = &destroyed;
    scene->addChild(node);
    // The action's life is watched through what its callback holds.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> actionAlive = token;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&, token, node] {
                                                               ++*token;
                                                               node->removeFromParent();
                                                               destroyedInsideTheStep = destroyed;
                                                               node->setVisible(
                                                                   false);  // still valid until the step returns
                                                           }))));
    // The callback's copy is now the sole owner of the counter, so actionAlive expires exactly
    // when the callback is destroyed along with its action.
    token.reset();
    // One frame is too short for the 0.1 second delay, but it drains the pool: from here the scene
    // keeps the node and the action manager keeps the action.
    frame();
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(actionAlive.expired());
    frames(10);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(destroyedInsideTheStep);
    EXPECT_TRUE(actionAlive.expired()) << "the manager let go of the action with its node";
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(CoreLifetimeTest, ReplacedSceneHeldByAChildOfTheNewSceneOutlivesTheSwitchAndDiesWithTheHold) {
    auto* first = runProbeScene();
    bool firstDestroyed = false;
    bool childDestroyed = false;
    first->destroyedFlag = &firstDestroyed;
    auto* firstChild = Probe::create();
    firstChild->destroyedFlag = &childDestroyed;
    first->addChild(firstChild);
    int actionRuns = 0;
    first->runAction(RepeatForever::create(CallFunc::create([&] { ++actionRuns; })));

    // The new scene's child keeps the old scene (as a screen keeps the run it pauses).
    auto* second = ProbeScene::create();
    auto* holder = Probe::create();
    // The shared_ptr lets the non-mutable callback reset the RefPtr inside it. The test's own copy
    // of held lives until the end, so the old scene is freed by the explicit reset() and not by
    // the callback going away.
    auto held = std::make_shared<RefPtr<Scene>>(first);
    holder->onDestroy = [held] { held->reset(); };
    second->addChild(holder);
    director()->replaceScene(second);
    frame();
    // Read after the frame that carries out the switch, so that a last run of the old scene's
    // action in that frame is not mistaken for one after it.
    const int runsAtSwitch = actionRuns;
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_FALSE(firstDestroyed);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->getReferenceCount(), 1u) << "only the hold is left";
    frames(3);
    EXPECT_EQ(actionRuns, runsAtSwitch) << "the old scene was cleaned up at the switch";

    // Replacing the second scene drops the holder, and with it the old scene and its child.
    director()->replaceScene(ProbeScene::create());
    frame();
    EXPECT_TRUE(firstDestroyed);
    EXPECT_TRUE(childDestroyed);
}

TEST_F(CoreLifetimeTest, ReorderingKeepsEachChildOwnedOnceAndInZOrder) {
    auto* scene = runProbeScene();
    std::vector<Probe*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(addBox(scene, {}, {1, 1}, i));
        kids.back()->setTag(i);
    }
    // Drains the pool's references, so that the final count of 1 for each child is the parent's
    // alone.
    frame();
    struct Case {
        int child, z;
        std::vector<int> tags;
    };
    // The cases build on one another: each list of tags is the starting order of the next case. At
    // the start tag and z are the same number.
    const Case cases[] = {
        {0, 4, {1, 2, 3, 4, 0}},   // up: after the child already at z 4
        {4, -1, {4, 1, 2, 3, 0}},  // down to the front
        {1, 3, {4, 2, 3, 1, 0}},   // up into the middle, after the child of equal z
        {3, 3, {4, 2, 1, 3, 0}},   // its own z again: a new arrival, so after the other z 3
        {0, 2, {4, 2, 0, 1, 3}},   // down into the middle
    };
    for (const Case& c : cases) {
        scene->reorderChild(kids[size_t(c.child)], c.z);
        std::vector<int> tags;
        for (Node* n : scene->getChildren()) tags.push_back(n->getTag());
        EXPECT_EQ(tags, c.tags) << "child " << c.child << " to z " << c.z;
    }
    for (Probe* kid : kids) EXPECT_EQ(kid->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace coretest
