// Every action kind: completion frame, values on the way, composition.
#include <cmath>

#include "engine/core/CoreSupport.h"

namespace coretest {
namespace {

// Puts one probe node under a running probe scene, so an action given to the node steps whenever a
// test runs frames. Tests start actions, advance whole frames of 1/60 s and then read the node's
// properties, its count of running actions or values recorded by callbacks. The first step of an
// action reads clock 0, so a duration of d seconds needs 60 d + 1 frames, and the frame counts
// throughout follow from that.
class CoreActionsTest : public CoreTest {
protected:
    void SetUp() override {
        // The director is reset first, because the scene started next has to belong to the fresh
        // director.
        CoreTest::SetUp();
        scene_ = runProbeScene();
        node_ = Probe::create();
        scene_->addChild(node_);
    }
    // Runs `action` on the node (before frame 1) and returns the frame in
    // which it completed (0 when it did not within `limit` frames).
    uint64_t completionFrame(Action* action, int limit = 200) {
        // Zero doubles as "not finished", which works because the first frame counts as 1.
        uint64_t done = 0;
        // The callback sits behind the action in a sequence, so it fires in the very step in which
        // the action ends. The result is the director's total frame count, which equals the
        // action's own frame only when the action starts right after a reset.
        node_->runAction(
            Sequence::create(action, CallFunc::create([&done] { done = Director::getInstance()->getTotalFrames(); })));
        // Stops at the first frame that sets the mark, so short actions don't run the full limit.
        for (int i = 0; i < limit && !done; ++i) frame();
        return done;
    }
    // Plain pointers, replaced each time SetUp runs; the scene keeps the node as its child.
    ProbeScene* scene_ = nullptr;
    Probe* node_ = nullptr;
};

// Started before frame 1, an action's clock reads 0 in frame 1 and
// (k - 1) / 60 in frame k.
TEST_F(CoreActionsTest, CompletionFrameOfEachKind) {
    struct Case {
        const char* name;
        // A factory instead of a finished action, so that each action is created after the reset
        // of its own case.
        std::function<Action*()> make;
        uint64_t frame;
    };
    // Expected frames are 60 times the duration plus 1: 0.2 s gives 13 and 1 s gives 61. A
    // sequence adds its parts (0.2 + 0.3 gives 31), a spawn lasts as long as its longest part (0.5
    // gives 31), and a repeat multiplies (3 x 0.1 gives 19). Zero, negative and instant durations
    // end in frame 1.
    const std::vector<Case> cases = {
        {"delay 0.2", [] { return DelayTime::create(0.2f); }, 13},
        {"delay 1", [] { return DelayTime::create(1.f); }, 61},
        {"delay 0", [] { return DelayTime::create(0.f); }, 1},
        {"delay -0.3", [] { return DelayTime::create(-0.3f); }, 1},
        {"move to 0.4",
         [] {
             // 0.4 s is 24 frames after the first step, hence frame 25.
             return MoveTo::create(0.4f, {90, 440});
         },
         25},
        {"move by -1",
         [] {
             // A negative duration counts as instant, so the move is over in its first step.
             return MoveBy::create(-1.f, {5, 5});
         },
         1},
        {"fade to 0.5", [] { return FadeTo::create(0.5f, 150); }, 31},
        {"scale to 0.2", [] { return ScaleTo::create(0.2f, 1.f); }, 13},
        {"rotate by 0.5", [] { return RotateBy::create(0.5f, 5.f); }, 31},
        {"call", [] { return CallFunc::create([] {}); }, 1},
        {"hide", [] { return Hide::create(); }, 1},
        {"sequence 0.2 + 0.3", [] { return Sequence::create(DelayTime::create(0.2f), DelayTime::create(0.3f)); }, 31},
        {"spawn 0.2 | 0.5", [] { return Spawn::create(DelayTime::create(0.2f), DelayTime::create(0.5f)); }, 31},
        {"repeat 3 x 0.1", [] { return Repeat::create(DelayTime::create(0.1f), 3); }, 19},
        {"repeat 4 x instant", [] { return Repeat::create(CallFunc::create([] {}), 4); }, 1},
        {"empty sequence", [] { return Sequence::createWithVector({}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame count has to restart for every case, or the frames of the earlier cases would
        // add to the result.
        Director::getInstance()->reset();
        // Builds a new scene and node for the case, since the reset ended the previous ones.
        SetUp();
        EXPECT_EQ(completionFrame(c.make()), c.frame);
    }
}

// The settlement count-up: ten times (step, 0.1 s), then the final step; the
// first step at once, the last 1.0 s after the start.
TEST_F(CoreActionsTest, RepeatedCallsAndTheFinalCallLandOnExactFrames) {
    std::vector<uint64_t> stepFrames;
    uint64_t finalFrame = 0;
    auto step = CallFunc::create([&] { stepFrames.push_back(director()->getTotalFrames()); });
    // Each pass takes 0.1 s, or 6 frames, so pass n (from 0) calls the step in frame 1 + 6n: the
    // last, n = 9, in frame 55. Its delay still has to run out, which puts the final call in frame
    // 61.
    node_->runAction(Sequence::create(Repeat::create(Sequence::create(step, DelayTime::create(0.1f)), 10),
                                      CallFunc::create([&] { finalFrame = director()->getTotalFrames(); })));
    // Runs past frame 61, so an eleventh step or a late final call would show up.
    frames(70);
    EXPECT_EQ(stepFrames, (std::vector<uint64_t>{1, 7, 13, 19, 25, 31, 37, 43, 49, 55}));
    EXPECT_EQ(finalFrame, 61u);
}

TEST_F(CoreActionsTest, MoveByAddsToTheCurrentPositionWhileGameCodeWritesX) {
    node_->setPosition(100, 200);
    // The x part of the move is zero, yet a move that wrote start plus progress would still pull x
    // back to 100. It has to add its increments to the position it finds.
    node_->runAction(MoveBy::create(2.f, {0, 300}));
    float x = 100;
    // Two seconds need 121 frames; 130 leaves a few in which the finished move must not touch x.
    for (int i = 0; i < 130; ++i) {
        x += 7.f;
        node_->setPositionX(x);  // the world writes the runner's x every frame
        frame();
        EXPECT_FLOAT_EQ(node_->getPositionX(), x);
    }
    EXPECT_NEAR(node_->getPositionY(), 500.f, 1e-3);
}

TEST_F(CoreActionsTest, ConcurrentMoveBysAddUp) {
    node_->runAction(MoveBy::create(0.5f, {50, 0}));
    // The two vertical moves run at the same time and cancel out, -45 + 45 = 0, while the longer
    // horizontal one keeps its full 50.
    node_->runAction(MoveBy::create(0.15f, {0, -45}));
    node_->runAction(MoveBy::create(0.15f, {0, 45}));
    frames(40);
    EXPECT_NEAR(node_->getPositionX(), 50.f, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 0.f, 1e-3);
}

TEST_F(CoreActionsTest, MoveToIsAbsoluteAndTheLaterOverlappingOneDecides) {
    node_->setPosition(0, 0);
    node_->runAction(MoveTo::create(0.5f, {-1000, 0}));  // slide out
    // Frame 10 is clock 0.15, or 30 percent of the way, so x is about -300.
    frames(10);
    const float mid = node_->getPositionX();
    EXPECT_LT(mid, 0.f);
    node_->runAction(MoveTo::create(0.5f, {0, 0}));  // and straight back
    // The first move is still running and heads on towards -700, while the second has brought x
    // back to around -200. Being greater than the midpoint value is therefore possible only if the
    // second one has the last word.
    frames(12);
    EXPECT_GT(node_->getPositionX(), mid) << "the later move writes last in each step";
    // Enough for both moves to end; the first finishes earlier, so it can't leave its own target
    // behind.
    frames(30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 0.f);
    // A write while a move-to runs is overwritten at its next step.
    node_->runAction(MoveTo::create(0.4f, {90, 440}));
    frame();
    // The jump to y 590 comes after the move has taken its first step, and the move still ends at
    // 440 because its target is absolute.
    node_->setPosition(90, 590);
    frames(30);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 440.f);
}

TEST_F(CoreActionsTest, MoveToPassesThroughTheLinearPath) {
    node_->setPosition(10, 20);
    node_->runAction(MoveTo::create(1.f, {70, 80}));
    frames(31);  // clock 0.5
    // Half of the way from 10 to 70 is 40, and from 20 to 80 is 50.
    EXPECT_NEAR(node_->getPositionX(), 40.f, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 50.f, 1e-3);
}

TEST_F(CoreActionsTest, FadeScaleAndRotateReachTheirTargets) {
    struct Case {
        const char* name;
        // Sets the starting value of the property under test, since the cases share one node and
        // inherit what the previous case left.
        std::function<void(Node*)> prepare;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    // The relative kinds work from the prepared value: scale by gives 0.5 x 1.2 = 0.6 and rotate
    // by gives 10 - 5 = 5. Rotate to takes the shorter direction, 20 degrees forward from 350, and
    // the result stays at 370 instead of wrapping to 10.
    const std::vector<Case> cases = {
        {"fade to", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(0.1f, 150); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 150); }},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.5f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade out", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(0.5f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"scale to", [](Node* n) { n->setScale(0.5f); }, [] { return ScaleTo::create(0.2f, 1.f); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 1.f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 1.f);
         }},
        {"scale to xy", [](Node* n) { n->setScale(1.f); }, [] { return ScaleTo::create(0.2f, 2.f, -1.f); },
         [](Node* n) {
             // The two-factor form sets each axis by itself, and a negative factor is kept as it
             // is.
             EXPECT_FLOAT_EQ(n->getScaleX(), 2.f);
             EXPECT_FLOAT_EQ(n->getScaleY(), -1.f);
         }},
        {"scale by", [](Node* n) { n->setScale(0.5f); }, [] { return ScaleBy::create(0.3f, 1.2f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 0.6f); }},
        {"rotate by", [](Node* n) { n->setRotation(10.f); }, [] { return RotateBy::create(0.5f, -5.f); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 5.f, 1e-4); }},
        {"rotate to the short way", [](Node* n) { n->setRotation(350.f); }, [] { return RotateTo::create(0.5f, 10.f); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 370.f, 1e-3); }},
        {"hide", [](Node* n) { n->setVisible(true); }, [] { return Hide::create(); },
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(node_);
        node_->runAction(c.make());
        // The longest case lasts 0.5 s, which is done in frame 31.
        frames(40);
        c.check(node_);
        // A finished action must leave the node by itself, or it would run on into the next case.
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(CoreActionsTest, FadeIsLinearOnTheWay) {
    node_->setOpacity(0);
    node_->runAction(FadeTo::create(1.f, 255));
    frames(31);
    // Half of 255 is 127.5, so the tolerance of 1 allows for rounding either way.
    EXPECT_NEAR(node_->getOpacity(), 128, 1);
}

TEST_F(CoreActionsTest, SpawnRunsPartsSideBySide) {
    node_->setScale(0.5f);
    node_->runAction(Spawn::create(MoveTo::create(0.2f, {100, 0}), ScaleTo::create(0.6f, 1.f)));
    // Clock 0.2: the move has just ended, while the scale is a third of the way, at about 0.67.
    frames(13);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100.f);
    EXPECT_LT(node_->getScale(), 1.f);
    // The spawn counts as one action however many parts it has, and stays until the longest part
    // ends.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // Frame 37 in total, which is clock 0.6, the end of the scaling.
    frames(24);
    EXPECT_FLOAT_EQ(node_->getScale(), 1.f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(CoreActionsTest, RepeatForeverSwingsUntilStopped) {
    node_->runAction(
        RepeatForever::create(Sequence::create(RotateBy::create(0.5f, 5.f), RotateBy::create(0.5f, -5.f))));
    frames(31);  // clock 0.5
    EXPECT_NEAR(node_->getRotation(), 5.f, 1e-3);
    frames(30);  // clock 1.0
    EXPECT_NEAR(node_->getRotation(), 0.f, 1e-3);
    // Ten more seconds are ten whole swings, so the angle is back near 0; the wider tolerance
    // leaves room for rounding that builds up over the relative turns.
    frames(600);
    EXPECT_NEAR(node_->getRotation(), 0.f, 1e-2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->stopAllActions();
    // Stopping leaves the node at the angle it had, without finishing the swing or going back.
    const float stoppedAt = node_->getRotation();
    frames(10);
    EXPECT_FLOAT_EQ(node_->getRotation(), stoppedAt);
}

TEST_F(CoreActionsTest, RepeatForeverOfAnInstantRunsOncePerStep) {
    int calls = 0;
    node_->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    // An instant takes no time, so a loop that went on until time was used up would never leave
    // the step. One call per frame gives 5.
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(CoreActionsTest, StopByPointerAndTagAndLookup) {
    // The call hands back the action it was given, which serves as the handle for stopping it.
    auto* a = node_->runAction(MoveBy::create(1.f, {10, 0}));
    auto* b = DelayTime::create(1.f);
    b->setTag(7);
    node_->runAction(b);
    EXPECT_EQ(node_->getActionByTag(7), b);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    node_->stopAction(a);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    // Shows that the stopped move has no late effect on the position.
    frames(3);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 0.f);
}

TEST_F(CoreActionsTest, StopAllActionsAlsoCancelsAPendingDelayedCall) {
    int released = 0;
    // The call is the second part of the sequence and would fire in frame 19. Stopping in frame 5
    // drops the whole sequence, so the call never comes, even though 30 more frames run.
    node_->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++released; })));
    node_->runAction(MoveBy::create(2.f, {0, 100}));
    frames(5);
    node_->stopAllActions();
    frames(30);
    EXPECT_EQ(released, 0);
}

TEST_F(CoreActionsTest, ActionsOfANodeOutsideARunningSceneWait) {
    // The node has no parent yet, so this reference keeps it alive while the frames run.
    RefPtr<Probe> loose(Probe::create());
    loose->runAction(MoveBy::create(0.1f, {60, 0}));
    // Longer than the move itself, so any progress outside the scene would be visible.
    frames(10);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.f);
    scene_->addChild(loose.get());
    // The clock starts only once the node is in the running scene: 0.1 s is 6 frames, plus the
    // first at clock 0.
    frames(7);
    EXPECT_NEAR(loose->getPositionX(), 60.f, 1e-3);
}

TEST_F(CoreActionsTest, NullAndRerunActionsAreIgnored) {
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    auto* move = MoveBy::create(0.1f, {10, 0});
    node_->runAction(move);
    node_->runAction(move);  // already running
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // Null parts are skipped, which leaves a single instant call and a duration of 0.
    auto* seq = Sequence::create(nullptr, CallFunc::create([] {}), nullptr);
    EXPECT_EQ(seq->getDuration(), 0.0);
    frames(10);
    // A move that had been accepted twice could end at 20.
    EXPECT_NEAR(node_->getPositionX(), 10.f, 1e-4);
}

// A plain-function animator steps with the node like a closure does, and one
// registration per node holds whichever kind came last.
TEST_F(CoreActionsTest, FunctionAnimatorStepsAndReplacesOrIsReplacedByAClosure) {
    ActionManager* actions = director()->getActionManager();
    // It captures nothing, so it works only through the node it is handed. It adds 100 to a
    // counter that otherwise grows by one per entry, which makes its steps easy to tell apart.
    const ActionManager::AnimatorStep step = [](Node* node, float) { static_cast<Probe*>(node)->enters += 100; };
    // The node has already entered the scene, so the counter is compared with this base and not
    // with 0.
    const int base = node_->enters;
    actions->addAnimator(node_, step, false);
    frames(2);
    EXPECT_EQ(node_->enters, base + 200);
    int closureCalls = 0;
    // Registering for the same node again replaces the step, so from here only the closure counter
    // may grow.
    actions->addAnimator(
        node_, [&](float) { ++closureCalls; }, false);
    frames(2);
    EXPECT_EQ(node_->enters, base + 200) << "the closure replaced the function";
    EXPECT_EQ(closureCalls, 2);
    actions->addAnimator(node_, step, false);
    frame();
    EXPECT_EQ(closureCalls, 2) << "the function replaced the closure";
    EXPECT_EQ(node_->enters, base + 300);
    // Ends the registration whichever kind it holds; the next frame must leave the counter as it
    // was.
    actions->removeAnimator(node_);
    frame();
    EXPECT_EQ(node_->enters, base + 300);
    EXPECT_FALSE(actions->hasAnimator(node_));
}
}  // namespace
}  // namespace coretest
