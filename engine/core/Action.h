// Actions: timed changes of a node, run by the action manager (ActionManager.h)
// in the action step of each frame (step 4 in Director.h).
//
// Timing, exactly:
// - An action started (Node::runAction) before this frame's update phase
//   began takes its first step in this frame's action step: one started by a
//   task or a touch handler steps in the same frame. One started during the
//   update phase or during the action step (e.g. by a call action) takes its
//   first step in the next frame.
// - Each action has a local clock: 0 at its first step, then + dt at each
//   later step. An action of duration d completes at the first step where
//   its clock reaches d (within 1e-6 s). So at 60 frames a second a 0.2 s
//   action whose first step is in frame N completes in frame N + 12 (started
//   by a touch in frame N, or by an update in frame N - 1), and an action of
//   zero or negative duration (a delay of 0 or less, any instant action)
//   completes at its first step.
// - A sequence passes its clock on: every part whose start time has been
//   reached in a step runs in that step, so instant parts directly after a
//   finished part run in the same step. Sequence(Delay 0.2, CallFunc f)
//   first stepped in frame N calls f in frame N + 12; Sequence(CallFunc f)
//   calls f in its first step (so a "next frame" one-shot started in an
//   update of frame N runs in frame N + 1).
//   Sequence(Repeat(Sequence(CallFunc f, Delay 0.1), 10), CallFunc g): f at
//   clock 0, 0.1 ... 0.9 (frames N, N+6 ... N+54), g at 1.0 (frame N + 60).
// - Spawn runs its parts side by side on the same clock; it lasts as long as
//   its longest part.
// - Repeat(a, n) lasts n x a's duration; an instant `a` runs n times at the
//   first step. RepeatForever never completes; an instant inner action runs
//   once per step.
// - Several actions may run on one node; they step in the order they were
//   started.
//
// Composition of movements (decided so that game code may write positions
// while actions run):
// - MoveBy and RotateBy add their per-step share of the delta to the node's
//   CURRENT position / rotation, so writes by game code in between are kept
//   and concurrent MoveBys add up.
// - MoveTo, ScaleTo, ScaleBy, RotateTo and FadeTo are absolute: each step sets
//   start + (end - start) x progress, the start being the value at the
//   action's first step. Two overlapping MoveTos on one node: each step the
//   later-started one writes last, so the one that finishes last decides
//   where the node ends (a panel slid out and straight back ends back in
//   place); a position written by game code while a MoveTo runs is
//   overwritten at the next step.
// - RotateTo turns the shorter way (the difference folded into (-180, 180]).
//
// Stopping: stopping an action (stopAction, stopAllActions, removal with
// clean-up) cancels it at once; if that happens inside its own step (a call
// that removes its node), the step in progress still finishes (the parts of a
// sequence reached in that step still run), and the node stays valid until
// the step returns.
//
// An action runs on one node at a time. Once it has finished or been
// stopped it may be run again and starts afresh, as Repeat and Sequence run
// their parts again.
#pragma once
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Completion tolerance on clock comparisons, in seconds.
    static constexpr double kTimeEpsilon = 1e-6;

    ~Action() override;

    // Seconds; 0 for instant actions; infinity for RepeatForever.
    double getDuration() const { return duration_; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // True once the top-level clock reached the duration.
    virtual bool isDone() const;

    // --- driven by the action manager (and by composite actions) ----------
    // Binds to `target` and resets the clock.
    virtual void startWithTarget(Node* target);
    // Unbinds; called once the action completed or was stopped.
    virtual void stop();
    // Top-level step: the first step counts 0, later ones dt.
    void step(float dt);
    // Brings the action to local time `time` (seconds since its start, never
    // decreasing between start and stop) and applies its effect.
    virtual void advanceTo(double time) = 0;

protected:
    explicit Action(double duration);
    friend class ActionManager;

    Node* target_ = nullptr;
    double duration_ = 0.0;
    double clock_ = 0.0;
    bool firstStep_ = true;
    int tag_ = INVALID_TAG;
};

// --- interval actions: progress 0..1 over the duration ----------------------

class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    void advanceTo(double time) override;

protected:
    explicit ActionInterval(double duration) : Action(duration) {}
    // Progress in [0, 1]; called once per advance.
    virtual void update(float progress) = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

protected:
    using ActionInterval::ActionInterval;
    void update(float) override {}
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

protected:
    using ActionInterval::ActionInterval;
    void update(float progress) override;
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;

protected:
    using ActionInterval::ActionInterval;
    void update(float progress) override;
    Vec2 delta_;
    float previous_ = 0.f;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    using ActionInterval::ActionInterval;
    void update(float progress) override;
    float startX_ = 1.f, startY_ = 1.f, endX_ = 1.f, endY_ = 1.f;
};

// Multiplies the scale at the start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

protected:
    using ScaleTo::ScaleTo;
    float factorX_ = 1.f, factorY_ = 1.f;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;

protected:
    using ActionInterval::ActionInterval;
    void update(float progress) override;
    float end_ = 0.f, start_ = 0.f, diff_ = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;

protected:
    using ActionInterval::ActionInterval;
    void update(float progress) override;
    float delta_ = 0.f;
    float previous_ = 0.f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;

protected:
    using ActionInterval::ActionInterval;
    void update(float progress) override;
    uint8_t from_ = 255, to_ = 255;
};

// To 255 from the current opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    using FadeTo::FadeTo;
};

// To 0 from the current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

protected:
    using FadeTo::FadeTo;
};

// --- instant actions ----------------------------------------------------------

class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    void advanceTo(double time) override;

protected:
    ActionInstant() : Action(0.0) {}
    // Runs once, at the first advance.
    virtual void execute() = 0;

private:
    bool executed_ = false;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

protected:
    CallFunc() = default;
    void execute() override;
    std::function<void()> function_;
};

// A call that receives the action's node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);

protected:
    CallFuncN() = default;
    void execute() override;
    std::function<void(Node*)> function_;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    Hide() = default;
    void execute() override;
};

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    Show() = default;
    void execute() override;
};

// Removes the node from its parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

protected:
    RemoveSelf() = default;
    void execute() override;
    bool cleanup_ = true;
};

// --- composites ---------------------------------------------------------------

// Parts one after another. Null parts are skipped. Also accepts a trailing
// nullptr: Sequence::create(a, b, nullptr).
class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions) { return createWithVector(actions); }
    static Sequence* createWithVector(const std::vector<Action*>& actions);
    template <class... Ts>
    requires(sizeof...(Ts) > 0 && (std::is_convertible_v<Ts, Action*> && ...)) static Sequence* create(Ts... actions) {
        return createWithVector(std::vector<Action*>{static_cast<Action*>(actions)...});
    }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double time) override;

protected:
    Sequence() : Action(0.0) {}
    RefVector<Action> parts_;
    std::vector<double> startTimes_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Parts side by side. Null parts are skipped.
class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions) { return createWithVector(actions); }
    static Spawn* createWithVector(const std::vector<Action*>& actions);
    template <class... Ts>
    requires(sizeof...(Ts) > 0 && (std::is_convertible_v<Ts, Action*> && ...)) static Spawn* create(Ts... actions) {
        return createWithVector(std::vector<Action*>{static_cast<Action*>(actions)...});
    }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double time) override;

protected:
    Spawn() : Action(0.0) {}
    RefVector<Action> parts_;
    std::vector<bool> finished_;
};

class Repeat : public Action {
public:
    // nullptr when `action` is null.
    static Repeat* create(Action* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double time) override;

protected:
    Repeat() : Action(0.0) {}
    RefPtr<Action> inner_;
    unsigned times_ = 0;
    unsigned done_ = 0;
    bool innerRunning_ = false;
};

class RepeatForever : public Action {
public:
    // nullptr when `action` is null.
    static RepeatForever* create(Action* action);
    ~RepeatForever() override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double time) override;

protected:
    RepeatForever();
    RefPtr<Action> inner_;
    double cycleStart_ = 0.0;
    bool innerRunning_ = false;
};

}  // namespace engine
