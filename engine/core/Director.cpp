/*
 * Runs the game one frame at a time and owns the scene stack and the engine services. Stack edits
 * change stack_ at once and raise stackChanged_, while scenes taken off wait in leftStack_, so a
 * handler can replace the scene it runs in without destroying it mid-call. switchScene later
 * brings running_ in line with the top of the stack and makes the exit, cleanup and enter calls.
 * Host input collects in input_ and goes to the event dispatcher once per frame, with the fingers
 * now down kept in activeTouches_.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <memory>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/platform/Clock.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

namespace engine {

namespace {
constexpr Size kDefaultDesignSize{1280.f, 720.f};
constexpr double kDefaultInterval = 1.0 / 60.0;
}  // namespace

Director* Director::getInstance() { return ServiceSlot<Director>::current(); }

Director::Director()
    : scheduler_(new Scheduler()), actionManager_(new ActionManager()), eventDispatcher_(new EventDispatcher()) {}

Director::~Director() {
    // The scenes and every node they hold go while the director, its
    // scheduler, actions and listeners still answer their destructors.
    reset();
    delete eventDispatcher_;
    delete actionManager_;
    delete scheduler_;
}

bool Director::inStack(const Scene* scene) const { return stack_.contains(scene); }

// --- scenes ---------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene refused");
        return;
    }
    // pushScene before the first run fills stack_ while running_ is still null, so both are
    // tested.
    if (running_ || !stack_.empty()) {
        log("Director::runWithScene: a scene already runs; replacing it instead");
        replaceScene(scene);
        return;
    }
    // purge leaves the loop stopped and ended; clearing that here lets a director run again after
    // end().
    ended_ = false;
    endRequested_ = false;
    animating_ = true;
    stack_.pushBack(scene);
    // Set before onEnter, so code in that hook already finds this scene through getRunningScene().
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene refused");
        return;
    }
    if (stack_.empty() && !running_) {
        // Nothing runs yet: keep it for the end of the first frame.
        earlyReplace_ = scene;
        return;
    }
    putOnTop(scene);
}

void Director::putOnTop(Scene* scene) {
    if (stack_.empty()) {
        stack_.pushBack(scene);
    } else {
        // leftStack_ takes its reference before stack_ drops the old top. With [A, B] and C coming
        // in, the stack becomes [A, C] and B waits for switchScene.
        leftStack_.pushBack(stack_.back());
        stack_.replace(stack_.size() - 1, scene);
    }
    stackChanged_ = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: null scene refused");
        return;
    }
    stack_.pushBack(scene);
    stackChanged_ = true;
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        log("Director::popScene: the last scene cannot be popped; ignored");
        return;
    }
    leftStack_.pushBack(stack_.back());
    stack_.popBack();
    stackChanged_ = true;
}

namespace {

// One pushSceneLater's place in the count: given back when it runs or when its
// action is dropped unrun.
class PendingPush {
public:
    explicit PendingPush(int& count) : count_(count) { ++count_; }
    ~PendingPush() { done(); }
    PendingPush(const PendingPush&) = delete;
    PendingPush& operator=(const PendingPush&) = delete;
    void done() {
        // Guarded by done_, because the destructor calls this again after the push has run and the
        // count must fall just once.
        if (!done_) --count_;
        done_ = true;
    }

private:
    int& count_;
    bool done_ = false;
};

// Wraps the push in an action on the carrier, so it waits whenever the carrier's actions do.
// std::function copies its callable and PendingPush cannot be copied, so the copies share one;
// when the last copy goes unrun, the count drops by itself.
void runPendingPush(Scene* carrier, std::shared_ptr<PendingPush> pending, std::function<void()> push) {
    carrier->runAction(CallFunc::create([carrier, pending, push] {
        const std::vector<Scene*>& stack = Director::getInstance()->getSceneStack();
        if (std::find(stack.begin(), stack.end(), carrier) == stack.end()) {
            pending->done();
            return;
        }
        // Covered in this very frame (it is still running until step 5):
        // wait until it is on top again.
        if (stack.back() != carrier) {
            // The same pending object goes along, so this push keeps its single place in the count
            // however often it waits.
            runPendingPush(carrier, pending, push);
            return;
        }
        // Given back first, so push sees isPushPending() without itself, and a pushSceneLater made
        // inside it counts afresh.
        pending->done();
        push();
    }));
}

}  // namespace

void Director::pushSceneLater(Scene* carrier, std::function<void()> push) {
    if (!carrier || !push) return;
    runPendingPush(carrier, std::make_shared<PendingPush>(pendingPushes_), std::move(push));
}

void Director::popToRootScene() {
    while (stack_.size() > 1) popScene();
}

void Director::switchScene() {
    if (!stackChanged_) return;
    // Lowered before any hook runs: a stack edit made in onExit or onEnter raises it again and is
    // handled by the next switch.
    stackChanged_ = false;
    Scene* top = stack_.empty() ? nullptr : stack_.back();
    RefVector<Scene> left;
    // Swapped out so a hook that pops a scene adds to leftStack_, not to the list walked below.
    left.swap(leftStack_);
    if (top != running_.get()) {
        Scene* old = running_.get();
        if (old) left.pushBack(old);  // the running reference
        // Already the new top when the old scene's onExit runs; left keeps the old one alive
        // through that call.
        running_ = top;
        if (old && old->isRunning()) old->onExit();
    }
    // Scenes that left the stack: cleaned up now, and released (their
    // destructors run here) before the new scene enters.
    for (Scene* scene : left.raw()) {
        // A covered scene is in left just for its reference, and one popped and pushed back in the
        // same frame is there too; both are still in stack_ and keep their state.
        if (!inStack(scene) && scene != running_.get()) {
            if (scene->isRunning()) scene->onExit();
            scene->cleanup();
        }
    }
    left.clear();
    // After a push undone by a pop in the same frame the top scene is still running and is not
    // entered twice.
    if (running_ && !running_->isRunning()) running_->onEnter();
}

void Director::applyEarlyReplace() {
    if (!earlyReplace_) return;
    RefPtr<Scene> scene = std::move(earlyReplace_);
    if (stack_.empty() && !running_) {
        stack_.pushBack(scene.get());
        running_ = scene;
        scene->onEnter();
        return;
    }
    // Example: A's init asks for B, then A is run. After frame 1 has drawn A, [A] becomes [B]
    // here, and the immediate switch lets B update and draw in frame 2.
    putOnTop(scene.get());
    switchScene();
}

// --- frames ----------------------------------------------------------------------------

void Director::mainLoop() { mainLoop(float(animationInterval_)); }

void Director::mainLoop(float dt) {
    if (!animating_ || ended_) return;
    if (inFrame_) {
        log("Director::mainLoop: called inside a frame; ignored");
        return;
    }
    if (restarted_) {
        dt = float(animationInterval_);
        restarted_ = false;
    }
    inFrame_ = true;
    deltaTime_ = dt;
    ++totalFrames_;
    // Sampled now, so a replace first asked for during this frame waits for the end of the next
    // one.
    const bool earlyReplacePending = bool(earlyReplace_);

    if (Clock::isVirtual()) Clock::advance(dt);
    scheduler_->runPendingTasks();  // (1)
    deliverInput();                 // (2)
    actionManager_->beginFrame();
    scheduler_->update(dt);      // (3)
    actionManager_->update(dt);  // (4)
    switchScene();               // (5)
    renderList_.clear();         // (6)
    {
        const Size screen = getWinSize();
        renderList_.setCullRect(Rect(0.f, 0.f, screen.width, screen.height));
    }
    if (running_) running_->visit(renderList_);
    if (earlyReplacePending) applyEarlyReplace();  // (6b)
    AutoreleasePool::getInstance()->clear();       // (7)

    // Lowered before the purge, so an end() from an onExit hook acts at once instead of leaving
    // endRequested_ set.
    inFrame_ = false;
    if (endRequested_) purge();
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    // Without this return a needless start would set restarted_ and overwrite the next frame's
    // real dt.
    if (animating_) return;
    animating_ = true;
    restarted_ = true;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) animationInterval_ = seconds;
}

void Director::end() {
    if (inFrame_) endRequested_ = true;
    else purge();
}

void Director::purge() {
    endRequested_ = false;
    RefVector<Scene> all;
    if (running_) all.pushBack(running_.get());
    for (auto it = stack_.raw().rbegin(); it != stack_.raw().rend(); ++it) all.pushBack(*it);
    for (Scene* scene : leftStack_.raw()) all.pushBack(scene);
    if (earlyReplace_) all.pushBack(earlyReplace_.get());
    // The local list now holds a reference to each scene, so the members can be emptied first and
    // the hooks below find no running scene.
    running_.reset();
    earlyReplace_.reset();
    stack_.clear();
    leftStack_.clear();
    stackChanged_ = false;
    for (Scene* scene : all.raw()) {
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    // Releases the scenes before the pool is drained, so what their destructors autorelease goes
    // too.
    all.clear();
    animating_ = false;
    ended_ = true;
    input_.clear();
    activeTouches_.clear();
    AutoreleasePool::getInstance()->clear();
}

void Director::reset() {
    purge();
    scheduler_->reset();
    // Destroying the waiting pushes gives back their places, so pendingPushes_ needs no reset of
    // its own.
    actionManager_->removeAll();
    eventDispatcher_->removeAllEventListeners();
    view_.reset();
    keyboardFocus_ = nullptr;
    renderList_.clear();
    animationInterval_ = kDefaultInterval;
    animating_ = true;
    restarted_ = false;
    ended_ = false;
    totalFrames_ = 0;
    deltaTime_ = 0.f;
    displayStats_ = false;
    projection_ = Projection::_2D;
    AutoreleasePool::getInstance()->clear();
}

// --- input -------------------------------------------------------------------------------

void Director::queueTouchBegan(int id, const Vec2& point) { queueTouch(TouchPhase::BEGAN, id, point); }
void Director::queueTouchMoved(int id, const Vec2& point) { queueTouch(TouchPhase::MOVED, id, point); }
void Director::queueTouchEnded(int id, const Vec2& point) { queueTouch(TouchPhase::ENDED, id, point); }
void Director::queueTouchCancelled(int id, const Vec2& point) { queueTouch(TouchPhase::CANCELLED, id, point); }

void Director::queueTouch(TouchPhase phase, int id, const Vec2& point) {
    InputEvent event;
    event.kind = InputEvent::Kind::TOUCH;
    event.phase = phase;
    event.inlineTouches[0] = {id, point};
    event.touchCount = 1;
    enqueue(std::move(event));
}

void Director::queueTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches) {
    if (touches.empty()) return;
    InputEvent event;
    event.kind = InputEvent::Kind::TOUCH;
    event.phase = phase;
    event.touchCount = touches.size();
    // Up to four touches fit in place; a fifth sends all five to moreTouches, and touchesBegin()
    // picks the array by whether moreTouches is empty.
    if (touches.size() <= InputEvent::kInlineTouches) std::copy(touches.begin(), touches.end(), event.inlineTouches);
    else event.moreTouches = touches;
    enqueue(std::move(event));
}

void Director::queueKeyPressed(KeyCode key) { queueKey(InputEvent::Kind::KEY_PRESSED, key); }
void Director::queueKeyReleased(KeyCode key) { queueKey(InputEvent::Kind::KEY_RELEASED, key); }

void Director::queueKey(InputEvent::Kind kind, KeyCode key) {
    InputEvent event;
    event.kind = kind;
    event.key = key;
    enqueue(std::move(event));
}

void Director::enqueue(InputEvent&& event) { input_.push(std::move(event)); }

size_t Director::pendingInputCount() const { return input_.size(); }

void Director::performFunctionInGameThread(std::function<void()> task) {
    scheduler_->performFunctionInGameThread(std::move(task));
}

void Director::deliverInput() {
    // Most frames have no input: they skip the lock.
    std::vector<InputEvent>& batch = inputBatch_;
    // Input queued by a handler below goes to input_, not this batch, and waits a frame.
    if (!input_.takeInto(batch)) return;
    for (const InputEvent& event : batch) {
        switch (event.kind) {
            case InputEvent::Kind::TOUCH: deliverTouchEvent(event); break;
            case InputEvent::Kind::KEY_PRESSED: eventDispatcher_->dispatchKey(running_, event.key, true); break;
            case InputEvent::Kind::KEY_RELEASED: eventDispatcher_->dispatchKey(running_, event.key, false); break;
        }
    }
    batch.clear();
}

void Director::deliverTouchEvent(const InputEvent& event) {
    auto find = [this](int id) {
        return std::find_if(activeTouches_.begin(), activeTouches_.end(),
                            [id](const auto& t) { return t.first == id; });
    };
    std::vector<Touch*>& touches = touchScratch_;
    std::vector<RefPtr<Touch>>& keep = touchKeep_;
    touches.clear();
    keep.clear();
    for (size_t i = 0; i < event.touchCount; ++i) {
        const auto& [id, point] = event.touchesBegin()[i];
        auto it = find(id);
        if (event.phase == TouchPhase::BEGAN) {
            if (it != activeTouches_.end()) {
                // A finger that is already down begins again: end the old touch first.
                RefPtr<Touch> old = it->second;
                activeTouches_.erase(it);
                eventDispatcher_->dispatchTouches(running_, TouchPhase::CANCELLED, {old.get()});
            }
            RefPtr<Touch> touch;
            if (!spareTouches_.empty()) {
                touch = std::move(spareTouches_.back());
                spareTouches_.pop_back();
                touch->restart(id, point);
            } else {
                touch = RefPtr<Touch>::adopt(new Touch(id, point));
            }
            activeTouches_.emplace_back(id, touch);
            keep.push_back(touch);
            touches.push_back(touch.get());
        } else {
            // Just this touch is skipped; the event's other touches still go out, and
            // dispatchTouches ignores an empty list.
            if (it == activeTouches_.end()) {
                log("Director: touch %d moved or ended without a begin; ignored", id);
                continue;
            }
            // Holds the touch, since the erase below may drop the list's reference before the
            // dispatch.
            RefPtr<Touch> touch = it->second;
            touch->moveTo(point);
            if (event.phase != TouchPhase::MOVED) activeTouches_.erase(it);
            keep.push_back(touch);
            touches.push_back(touch.get());
        }
    }
    eventDispatcher_->dispatchTouches(running_, event.phase, touches);
    // A finished touch that no listener kept is reused by the next finger.
    for (RefPtr<Touch>& touch : keep) {
        const bool active = std::any_of(activeTouches_.begin(), activeTouches_.end(),
                                        [&](const auto& t) { return t.second.get() == touch.get(); });
        // A count of 1 means keep is the sole holder. A listener that retained the touch makes it
        // 2, and reusing it would change the object under that listener.
        if (!active && touch->getReferenceCount() == 1) spareTouches_.push_back(std::move(touch));
    }
    keep.clear();
    touches.clear();
}

// --- view ---------------------------------------------------------------------------------

void Director::setOpenGLView(View* view) { view_ = view; }

Size Director::getWinSize() const {
    if (view_) {
        const Size& design = view_->getDesignResolutionSize();
        // A view with either side at zero, such as 0 x 720, falls back to the default size.
        if (design.width > 0.f && design.height > 0.f) return design;
    }
    return kDefaultDesignSize;
}

Size Director::getVisibleSize() const { return getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return Vec2(); }

}  // namespace engine
