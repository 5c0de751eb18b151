/*
 * Turns elapsed time into changes on a target node. An action is started with a target, stepped
 * until it is done, then stopped. step() keeps the clock and passes the total time, not the delta,
 * to advanceTo(), where intervals turn it into a progress from 0 to 1 and instant actions fire
 * once. Sequence, Spawn, Repeat and RepeatForever call advanceTo() on their parts directly with a
 * local time, so the parts' own clocks play no role there. stop() clears target_, and the loops of
 * these four test it so that an action stopped from inside one of its parts goes no further.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Node.h"

namespace engine {

// --- Action -------------------------------------------------------------------------

Action::Action(double duration) : duration_(duration > 0.0 ? duration : 0.0) {}

Action::~Action() = default;

// Without the firstStep_ test an action of zero duration would count as done before it had been
// stepped at all. The epsilon absorbs rounding in the summed clock.
bool Action::isDone() const { return !firstStep_ && clock_ + kTimeEpsilon >= duration_; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    clock_ = 0.0;
    firstStep_ = true;
}

void Action::stop() { target_ = nullptr; }

// The first step ignores dt and shows time 0, so a long frame before the start is not charged to
// the action. With a duration of 1 and steps of 0.5, the progress is 0, 0.5 and then 1 on the
// third step.
void Action::step(float dt) {
    if (firstStep_) {
        firstStep_ = false;
        clock_ = 0.0;
    } else {
        clock_ += double(dt);
    }
    advanceTo(clock_);
}

// --- ActionInterval -----------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) { Action::startWithTarget(target); }

// Progress stays at exactly 1 for a zero duration, which avoids the division, and for a time
// within the epsilon of the end, so the last update lands on the goal.
void ActionInterval::advanceTo(double time) {
    float progress = 1.f;
    if (duration_ > 0.0 && time + kTimeEpsilon < duration_) progress = float(std::clamp(time / duration_, 0.0, 1.0));
    if (target_) update(progress);
}

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo(duration);
    action->end_ = position;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a move later in a Sequence sets off from where the
    // earlier parts left the node.
    start_ = target->getPosition();
}

void MoveTo::update(float progress) { target_->setPosition(start_ + (end_ - start_) * progress); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy(duration);
    action->delta_ = delta;
    return autoreleased(action);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previous_ = 0.f;
}

void MoveBy::update(float progress) {
    // Only this step's share, added to wherever the node is now.
    const float share = progress - previous_;
    // Remembering the progress already applied lets several relative moves act on one node and add
    // up. Going from 0.25 to 0.75 adds half of delta_.
    previous_ = progress;
    target_->setPosition(target_->getPosition() + delta_ * share);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    target_->setScale(startX_ + (endX_ - startX_) * progress, startY_ + (endY_ - startY_) * progress);
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy(duration);
    action->factorX_ = factorX;
    action->factorY_ = factorY;
    return autoreleased(action);
}

// The base start must run first because it reads the scale that the goal is computed from. From
// scale 2 a factor of 1.5 aims at 3, and a repeat then starts from 3 and aims at 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo(duration);
    action->end_ = degrees;
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Picks the shorter way round, in the range above -180 up to 180. From 350 to 10 the
    // difference is -340, which becomes 20, so the node turns forward and ends at 370, the same
    // heading as 10. An exact half turn goes the positive way.
    float diff = std::fmod(end_ - start_, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff <= -180.f) diff += 360.f;
    diff_ = diff;
}

void RotateTo::update(float progress) { target_->setRotation(start_ + diff_ * progress); }

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy(duration);
    action->delta_ = deltaDegrees;
    return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previous_ = 0.f;
}

// Adds only this step's share, as MoveBy does. The angle is not reduced, so a delta of 720 makes
// two full turns.
void RotateBy::update(float progress) {
    const float share = progress - previous_;
    previous_ = progress;
    target_->setRotation(target_->getRotation() + delta_ * share);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo(duration);
    action->to_ = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    const float value = float(from_) + (float(to_) - float(from_)) * progress;
    // Rounds to the nearest step instead of cutting off: halfway from 255 to 0 is 127.5, which
    // gives 128.
    target_->setOpacity(uint8_t(std::clamp(std::lround(value), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->to_ = 255;
    return autoreleased(action);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->to_ = 0;
    return autoreleased(action);
}

// --- instant actions ------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Clearing the flag at each start is what lets a repeated instant action fire again in every
    // cycle.
    executed_ = false;
}

void ActionInstant::advanceTo(double) {
    if (executed_ || !target_) return;
    // Set before execute(), so a callback that leads back into this action cannot fire it twice.
    executed_ = true;
    execute();
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleased(action);
}

void CallFunc::execute() {
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return autoreleased(action);
}

void CallFuncN::execute() {
    if (function_) function_(target_);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::execute() { target_->setVisible(false); }

Show* Show::create() { return autoreleased(new Show()); }
void Show::execute() { target_->setVisible(true); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}

void RemoveSelf::execute() { target_->removeFromParentAndCleanup(cleanup_); }

// --- Sequence ---------------------------------------------------------------------------

Sequence* Sequence::createWithVector(const std::vector<Action*>& actions) {
    auto* sequence = new Sequence();
    double start = 0.0;
    for (Action* part : actions) {
        if (!part) continue;
        sequence->parts_.pushBack(part);
        sequence->startTimes_.push_back(start);
        start += part->getDuration();
    }
    sequence->duration_ = start;
    return autoreleased(sequence);
}

Sequence::~Sequence() = default;

// No part is started here. advanceTo() starts each one when its turn comes, so it reads the state
// its predecessor left on the node.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the running part needs stopping, since finished ones were stopped as they ended and
    // later ones have not begun.
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    Action::stop();
}

// One step may finish several parts. With lengths 0.5, 0 and 1 and a time of 0.7, the first two
// complete and the third is started and advanced to 0.2.
void Sequence::advanceTo(double time) {
    while (current_ < parts_.size() && target_) {
        Action* part = parts_[current_];
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        // A part may end up to an epsilon early, which would make the next one's local time
        // slightly negative.
        const double local = std::max(0.0, time - startTimes_[current_]);
        const double length = part->getDuration();
        if (local + kTimeEpsilon >= length) {
            // Passing the exact length, whatever the overshoot, brings the part to its final state
            // before it is stopped.
            part->advanceTo(length);
            part->stop();
            currentStarted_ = false;
            ++current_;
        } else {
            part->advanceTo(local);
            break;
        }
    }
}

// --- Spawn ------------------------------------------------------------------------------

Spawn* Spawn::createWithVector(const std::vector<Action*>& actions) {
    auto* spawn = new Spawn();
    double longest = 0.0;
    for (Action* part : actions) {
        if (!part) continue;
        spawn->parts_.pushBack(part);
        longest = std::max(longest, part->getDuration());
    }
    spawn->duration_ = longest;
    // Marked finished until started, so a stop() before any start does not reach the parts.
    spawn->finished_.assign(spawn->parts_.size(), true);
    return autoreleased(spawn);
}

Spawn::~Spawn() = default;

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // All parts start before any of them advances, so they read the same initial state of the
    // node.
    for (Action* part : parts_) part->startWithTarget(target);
    finished_.assign(parts_.size(), false);
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) parts_[i]->stop();
        finished_[i] = true;
    }
    Action::stop();
}

// Each part ends at its own length and is stopped once, while the longer ones go on. The finished
// flags keep a short part from being applied again.
void Spawn::advanceTo(double time) {
    for (size_t i = 0; i < parts_.size() && target_; ++i) {
        if (finished_[i]) continue;
        const double length = parts_[i]->getDuration();
        if (time + kTimeEpsilon >= length) {
            parts_[i]->advanceTo(length);
            parts_[i]->stop();
            finished_[i] = true;
        } else {
            parts_[i]->advanceTo(time);
        }
    }
}

// --- Repeat -----------------------------------------------------------------------------

Repeat* Repeat::create(Action* action, unsigned times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = times;
    // Three rounds of 0.5 last 1.5. With zero times the duration is 0 and the inner action never
    // starts.
    repeat->duration_ = action->getDuration() * double(times);
    return autoreleased(repeat);
}

Repeat::~Repeat() = default;

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    Action::stop();
}

void Repeat::advanceTo(double time) {
    const double length = inner_->getDuration();
    // Completes as many rounds as the time covers: with a length of 0.5 and a time of 1.2, two
    // rounds finish and the third stands at 0.2. An inner action of zero length runs all its
    // rounds in a single step.
    while (done_ < times_ && target_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        const double local = std::max(0.0, time - double(done_) * length);
        if (local + kTimeEpsilon >= length) {
            inner_->advanceTo(length);
            inner_->stop();
            innerRunning_ = false;
            ++done_;
        } else {
            inner_->advanceTo(local);
            break;
        }
    }
}

// --- RepeatForever ------------------------------------------------------------------------

RepeatForever::RepeatForever() : Action(0.0) { duration_ = std::numeric_limits<double>::infinity(); }

// The infinite duration keeps isDone() false, so the action ends only by being stopped, and parts
// placed after it in a Sequence are never reached.
RepeatForever* RepeatForever::create(Action* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    return autoreleased(repeat);
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    cycleStart_ = 0.0;
    innerRunning_ = false;
}

void RepeatForever::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    Action::stop();
}

void RepeatForever::advanceTo(double time) {
    const double length = inner_->getDuration();
    if (length <= kTimeEpsilon) {
        // An instant cycle runs once per step (never an endless loop).
        inner_->startWithTarget(target_);
        // Time 0 is enough here: for a length within the epsilon, ActionInterval already reports
        // full progress.
        inner_->advanceTo(0.0);
        inner_->stop();
        cycleStart_ = time;
        return;
    }
    // A huge dt could mean very many cycles; past this many, skip ahead.
    constexpr int kMaxCyclesPerStep = 10000;
    int cycles = 0;
    while (target_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        const double local = std::max(0.0, time - cycleStart_);
        if (local + kTimeEpsilon >= length) {
            inner_->advanceTo(length);
            inner_->stop();
            innerRunning_ = false;
            // Adding the length, not jumping to the present time, carries the remainder over. With
            // a length of 0.3 and a time of 0.5, the next cycle starts at 0.2.
            cycleStart_ += length;
            // Jumps to the last cycle boundary not after the present time. With a length of 0.5
            // and a time of 10000.2, the start moves from 5000 to 10000 and the next cycle stands
            // at 0.2. The max keeps the start from moving backwards.
            if (++cycles >= kMaxCyclesPerStep) cycleStart_ = std::max(cycleStart_, time - std::fmod(time, length));
        } else {
            inner_->advanceTo(local);
            break;
        }
    }
}

}  // namespace engine
