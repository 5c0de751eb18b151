// The scheduler: per-frame updates, interval timers, pausing, non-node
// targets and the order of calls.
#include "engine/core/CoreSupport.h"

namespace coretest {
namespace {

using CoreSchedulerTest = CoreTest;

// At 60 frames a second 0.5 s is 30 frames. Scheduled after frame 3, the timer fires at 33, 63 and
// 93; the next would be 123, beyond the 98 frames run. Firing at once on scheduling would put a 4
// or so at the front.
TEST_F(CoreSchedulerTest, TimerFirstFiresOneIntervalAfterSchedulingThenEveryInterval) {
    auto* scene = runProbeScene();
    std::vector<uint64_t> fired;
    std::vector<float> counted;
    frames(3);
    scene->schedule(
        [&](float dt) {
            fired.push_back(director()->getTotalFrames());
            counted.push_back(dt);
        },
        0.5f, "redraw");
    frames(95);
    EXPECT_EQ(fired, (std::vector<uint64_t>{33, 63, 93}));
    ASSERT_FALSE(counted.empty());
    // The callback gets the time counted since it was scheduled, not the length of the last frame.
    EXPECT_NEAR(counted[0], 0.5f, 1e-5);
}

TEST_F(CoreSchedulerTest, OnceTimerFiresOnceAndUnschedulesItself) {
    auto* scene = runProbeScene();
    int calls = 0;
    scene->scheduleOnce([&](float) { ++calls; }, 0.2f, "scroll");
    EXPECT_TRUE(scene->isScheduled("scroll"));
    // 60 frames is five intervals of 0.2 s, so a timer that repeated would show up in the count.
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scene->isScheduled("scroll"));
}

// The callback removes the timer that is calling it, so the scheduler has to cope with the entry
// going away under it. 200 frames is over three intervals, enough for a timer that survived to
// fire again.
TEST_F(CoreSchedulerTest, TimerThatUnschedulesItselfInItsCallback) {
    auto* scene = runProbeScene();
    int calls = 0;
    scene->schedule(
        [&, scene](float) {
            ++calls;
            scene->unschedule("minute");
        },
        1.f, "minute");
    frames(200);
    EXPECT_EQ(calls, 1);
}

// The second call replaces the callback as well as the interval: 3 frames of the new one give 300,
// while the old callback at the new interval would give 3.
TEST_F(CoreSchedulerTest, ReschedulingAKeyChangesItsIntervalAndKeepsOneEntry) {
    auto* scene = runProbeScene();
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, 10.f, "k");
    scene->schedule([&](float) { calls += 100; }, 0.f, "k");
    frames(3);
    EXPECT_EQ(calls, 300);
    // Needed besides the count above: a leftover 10 s entry would not have fired within 3 frames
    // and so would not show in calls.
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
}

// b is scheduled before a although a was added to the scene first, so the log tells scheduling
// order from child order.
TEST_F(CoreSchedulerTest, UpdatesRunInSchedulingOrderAndNewOnesWaitForTheNextFrame) {
    auto* scene = runProbeScene();
    std::vector<std::string> log;
    auto* a = Probe::create();
    auto* b = Probe::create();
    auto* c = Probe::create();
    for (Probe* p : {a, b, c}) scene->addChild(p);
    b->onUpdate = [&](float) { log.push_back("b"); };
    b->scheduleUpdate();
    a->onUpdate = [&, c](float) {
        log.push_back("a");
        // Schedules c from inside the update phase. c must not join the phase already running, so
        // it first appears in frame 2, after b and a.
        if (!c->isScheduledUpdate()) c->scheduleUpdate();
    };
    a->scheduleUpdate();
    c->onUpdate = [&](float) { log.push_back("c"); };
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b", "a", "c"}));
    b->unscheduleUpdate();
    b->scheduleUpdate();  // goes to the end
    log.clear();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b"}));
}

// A node's own update is called without a closure, so its guards are the
// scheduler's: the node outlives an update that drops its last reference, a
// nested update phase does not call it again, and an update that unschedules
// and schedules its node again runs once a frame from the next one.
TEST_F(CoreSchedulerTest, NodeUpdateSurvivesItsOwnRemovalNestingAndRescheduling) {
    auto* scene = runProbeScene();
    bool destroyed = false;
    int nested = 0;
    auto* leaving = Probe::create();
    leaving->destroyedFlag = &destroyed;
    scene->addChild(leaving);
    leaving->onUpdate = [&, leaving](float) {
        // Drops the last reference while the node's own update is on the call stack. The scheduler
        // must hold the node until the update returns; otherwise the rest of this call would run
        // on a destroyed object.
        leaving->removeFromParent();  // the scene held the only reference
        EXPECT_FALSE(destroyed) << "the node lives until its update returns";
    };
    leaving->scheduleUpdate();
    auto* nesting = Probe::create();
    scene->addChild(nesting);
    nesting->onUpdate = [&](float dt) {
        // Starts a whole update phase inside this node's update, on the first call only. Without
        // the guard against re-entry, nested would already be 2 after the first frame.
        if (nested++ == 0) director()->getScheduler()->update(dt);
    };
    nesting->scheduleUpdate();
    auto* again = Probe::create();
    scene->addChild(again);
    again->onUpdate = [again](float) {
        again->unscheduleUpdate();
        again->scheduleUpdate();
    };
    again->scheduleUpdate();
    frame();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(nested, 1) << "the running update is not called by the nested phase";
    EXPECT_EQ(nesting->updates, 1);
    // Still one update, although two phases ran in this frame and the node scheduled itself afresh
    // during its call.
    EXPECT_EQ(again->updates, 1);
    frames(2);
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(again->updates, 3);
}

// Touches are delivered before the update phase, so an update scheduled by a handler is in time
// for the same frame. One scheduled during the phase itself waits for the next.
TEST_F(CoreSchedulerTest, UpdateScheduledByATouchRunsInThatFrame) {
    auto* scene = runProbeScene();
    auto* node = Probe::create();
    scene->addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [node](Touch*, Event*) {
        node->scheduleUpdate();
        return false;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    director()->queueTouchBegan(0, {1, 1});
    frame();
    EXPECT_EQ(node->updates, 1);
}

TEST_F(CoreSchedulerTest, ScheduledNodeNeverAddedToARunningSceneDoesNotUpdate) {
    runProbeScene();
    // The node has no parent to keep it alive, so the test holds the reference itself.
    RefPtr<Probe> prop(Probe::create());
    prop->scheduleUpdate();
    frames(5);
    EXPECT_EQ(prop->updates, 0);
    // Entering a running scene is what lets the update through; the earlier scheduleUpdate() still
    // stands and needs no second call.
    director()->getRunningScene()->addChild(prop.get());
    frames(2);
    EXPECT_EQ(prop->updates, 2);
}

TEST_F(CoreSchedulerTest, PausedTargetStandsStillAndResumesWhereItWas) {
    runProbeScene();
    auto* scheduler = director()->getScheduler();
    int target = 0;  // a non-node target: any address
    int ticks = 0, updates = 0;
    scheduler->scheduleUpdate(&target, [&](float) { ++updates; });
    // 0.1 s is 6 frames: 3 are counted before the pause and 3 after it, so the timer fires on the
    // last of them. A count reset by the pause would give no tick, and one that ran on through the
    // 20 paused frames would give ticks too early.
    scheduler->schedule([&](float) { ++ticks; }, &target, 0.1f, "t");
    frames(3);  // 3 updates, timer count 3/6 of an interval
    scheduler->pauseTarget(&target);
    EXPECT_TRUE(scheduler->isTargetPaused(&target));
    frames(20);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ticks, 0);
    scheduler->resumeTarget(&target);
    frames(3);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(ticks, 1) << "the count kept its 3 frames";
    // Removes the update and the timer together. The scheduler knows this target by address alone,
    // so nothing would remove them when the int goes out of scope.
    scheduler->unscheduleAllForTarget(&target);
    frames(10);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(ticks, 1);
}

// The target is not a node, so the suspending and releasing of scenes does not touch its timer.
// The frames are 1 before the replace, 1 with it and 2 with the push, giving 4 calls at interval
// 0.
TEST_F(CoreSchedulerTest, ProcessWidePumpRunsEveryFrameAcrossSceneChanges) {
    runProbeScene();
    auto* scheduler = director()->getScheduler();
    static int pumpTarget;
    int pumps = 0;
    scheduler->schedule([&](float) { ++pumps; }, &pumpTarget, 0.f, "analytics");
    frame();
    director()->replaceScene(ProbeScene::create());
    frame();
    director()->pushScene(ProbeScene::create());
    frames(2);
    EXPECT_EQ(pumps, 4);
}

TEST_F(CoreSchedulerTest, NodeScheduleCallsAreKeptApartByKeyAndTarget) {
    auto* scene = runProbeScene();
    auto* other = Probe::create();
    scene->addChild(other);
    int mine = 0, theirs = 0;
    scene->schedule([&](float) { ++mine; }, 0.f, "same");
    other->schedule([&](float) { ++theirs; }, 0.f, "same");
    frame();
    // Removes only this node's entry: mine stays at 1 while the other node's timer under the same
    // key goes on to 2.
    scene->unschedule("same");
    frame();
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 2);
    other->unscheduleAllCallbacks();
    EXPECT_FALSE(other->isScheduled("same"));
}

TEST_F(CoreSchedulerTest, RecordsKeptThroughAResetComeBackClean) {
    // Paused targets with updates, timers and actions when the director
    // resets: their records are kept for reuse, and the targets after the
    // reset must start from nothing, unpaused.
    constexpr int kTargets = 300;  // more than the records kept from the start
    // Sized once and never grown, so each element keeps its own address as a distinct target. The
    // loops take int& for the same reason: a copy would not have the element's address.
    std::vector<int> addresses(kTargets);
    // Keeps the old nodes alive past the reset, so none of the new nodes can sit at an old node's
    // address.
    std::vector<RefPtr<Probe>> nodes;
    auto* scheduler = director()->getScheduler();
    auto* scene = runProbeScene();
    for (int& address : addresses) {
        scheduler->scheduleUpdate(&address, [](float) {});
        scheduler->schedule([](float) {}, &address, 0.1f, "t");
        scheduler->pauseTarget(&address);
        auto* node = addBox(scene, {0, 0}, {1, 1});
        node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
        node->runAction(DelayTime::create(5.f));
        node->pause();
        nodes.emplace_back(node);
    }
    frame();
    // The scheduler pointer taken above is used again after this call, so the reset has to clear
    // the scheduler in place and not replace it. The scene is fetched anew.
    director()->reset();

    scene = runProbeScene();
    int updates = 0;
    // The same addresses as before, now with an update but no timer. A paused flag left in a
    // reused record would keep its target's update from running, and the total would fall short of
    // 3 * 300 = 900.
    for (int& address : addresses) scheduler->scheduleUpdate(&address, [&updates](float) { ++updates; });
    std::vector<Probe*> fresh;
    for (int i = 0; i < kTargets; ++i) {
        fresh.push_back(addBox(scene, {0, 0}, {1, 1}));
        fresh.back()->runAction(MoveBy::create(2 * kDt, Vec2(10, 0)));
    }
    // One frame more than the 2 the new moves last, so they have ended and removed themselves. An
    // old 100-unit move or 5 s delay left in a record would show in the position or the action
    // count.
    frames(3);
    EXPECT_EQ(updates, 3 * kTargets);
    for (int& address : addresses) {
        EXPECT_FALSE(scheduler->isTargetPaused(&address));
        EXPECT_FALSE(scheduler->isScheduled("t", &address));
    }
    for (Probe* node : fresh) {
        EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

}  // namespace
}  // namespace coretest
