// The director: the scene stack, the frame loop and the engine services.
//
// ONE FRAME (mainLoop), in this fixed order:
//   (0) when the clock is virtual, Clock::advance(dt).
//   (1) Run the tasks posted with performFunctionInGameThread before the
//       frame began (a task posted by a task waits for the next frame).
//   (2) Deliver the touches and keys queued since the last frame, in the
//       order queued, to the running scene (EventDispatcher.h).
//   (3) The update phase: per-frame updates, then interval timers
//       (Scheduler.h).
//   (4) The action step: every action that existed when step 3 began, then
//       the animators (skeletal animations) (ActionManager.h, Action.h). So
//       an action started by a task or a touch steps in this frame; one
//       started in an update, or by another action's call, first steps in
//       the next frame.
//   (5) If the scene stack changed during this frame, the running scene
//       becomes the top of the stack: the old one gets onExit; then the
//       scenes that left the stack are cleaned up and released (their
//       destructors run now); then the new one gets onEnter.
//   (6) Visit the running scene into the render list.
//   (6b) A replace asked for while no scene was running is applied now (see
//       below).
//   (7) Drain the autorelease pool. Then, if end() was called, purge.
//
// THE SCENE STACK:
// - runWithScene: the first scene; it is running at once (onEnter now), so
//   frame 1 updates and draws it.
// - replaceScene / pushScene / popScene / popToRootScene edit the stack at
//   once and in order: a pop followed by a replace in one handler replaces
//   the exposed scene; two pops remove two scenes. No transitions.
// - The running (displayed) scene changes only at step (5) of the frame in
//   which the stack changed. Until then the old scene is still the running
//   scene: it gets the rest of that frame's touches, its updates and its
//   action step. getRunningScene() is always the displayed scene.
// - A scene that is covered (pushed over) or replaced gets onExit at step
//   (5); covered, it stays alive but is not running: its updates, timers
//   and actions, including ones started and nodes added while covered, wait
//   until it is on top again (at a pop's step 5), when its nodes' onEnter
//   hooks run again. It takes no touches and no keys.
// - A replace asked for before any scene runs (e.g. from a first scene's own
//   init, before runWithScene) is kept and applied at the end of the first
//   frame, after that frame is drawn (6b); the first frame shows the first
//   scene. A null scene is refused with a log line; popping the last scene
//   is refused with a log line.
//
// STOP / START: while the loop is stopped mainLoop does nothing (no tasks, no
// clock, no frame count). The first frame after startAnimation gets the
// animation interval as dt, not the time spent stopped.
//
// end(): at the end of the current frame (or at once, outside a frame) the
// scenes get onExit and clean-up and are released, the loop stops, and
// isEnded() turns true.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/HandoffQueue.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/core/Types.h"

namespace engine {

class Scene;
class View;
class Scheduler;
class ActionManager;
class EventDispatcher;

enum class Projection { _2D, _3D };

class Director {
public:
    static Director* getInstance();

    // --- scenes -----------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // Pops every scene but the bottom one.
    void popToRootScene();
    Scene* getRunningScene() const { return running_.get(); }
    // Bottom first.
    const std::vector<Scene*>& getSceneStack() const { return stack_.raw(); }
    // A push decided now and made at the carrier's next action step: `push`
    // runs then and pushes (or decides not to). It waits while the carrier is
    // covered, and again when something was pushed over the carrier earlier
    // in the same frame (so it lands above that scene's own cover only after
    // it has gone); it is dropped with a carrier that leaves the stack.
    void pushSceneLater(Scene* carrier, std::function<void()> push);
    // A pushSceneLater has not run yet.
    bool isPushPending() const { return pendingPushes_ > 0; }

    // --- frames -----------------------------------------------------------
    // One frame with dt = the animation interval.
    void mainLoop();
    // One frame with the given dt (replaced by the interval on the first
    // frame after a restart).
    void mainLoop(float dt);
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Frames run so far.
    uint64_t getTotalFrames() const { return totalFrames_; }
    // The dt of the current (or last) frame.
    float getDeltaTime() const { return deltaTime_; }
    // Inside mainLoop.
    bool isInFrame() const { return inFrame_; }
    void end();
    bool isEnded() const { return ended_; }

    // The render list of the last frame's step (6). Its nodes are borrowed: one released later in
    // that frame (6b, 7) leaves its entry dangling, so drawing between frames visits afresh.
    const RenderList& getRenderList() const { return renderList_; }

    // --- input (host) -------------------------------------------------------
    // Queued; delivered at step (2) of the next frame. Points in design units.
    // Each call is one event with one touch; queueTouches makes one event
    // with several touches (acting in the same dispatch).
    void queueTouchBegan(int id, const Vec2& point);
    void queueTouchMoved(int id, const Vec2& point);
    void queueTouchEnded(int id, const Vec2& point);
    void queueTouchCancelled(int id, const Vec2& point);
    void queueTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches);
    void queueKeyPressed(KeyCode key);
    void queueKeyReleased(KeyCode key);
    size_t pendingInputCount() const;

    // Thread-safe; runs `task` at step (1) of the next frame.
    void performFunctionInGameThread(std::function<void()> task);

    // The node the keyboard types into (a text field), or nullptr. Borrowed:
    // the node clears it when it leaves the scene or dies.
    void setKeyboardFocus(Node* node) { keyboardFocus_ = node; }
    Node* getKeyboardFocus() const { return keyboardFocus_; }

    // --- view and settings (recorded on the headless view) -------------------
    View* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(View* view);
    // The design size (1280 x 720 until a view says otherwise).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void setProjection(Projection projection) { projection_ = projection; }
    Projection getProjection() const { return projection_; }

    // --- services -------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Back to the state at process start: scenes purged and released, every
    // schedule, action, listener, queued input and task dropped, counters
    // and settings reset, the autorelease pool drained. For tests and the
    // host between runs.
    void reset();

    // The nodes' lifecycle walks keep their child snapshots here, one buffer
    // per nesting depth (a deque keeps the outer walks' buffers in place);
    // empty whenever no walk runs.
    std::deque<std::vector<RefPtr<Node>>>& lifecycleWalkBuffers() { return walkBuffers_; }
    // How many of those buffers the walks running now hold.
    size_t& lifecycleWalkDepth() { return walkDepth_; }

    // Resets, then ends its scheduler, actions and listeners.
    ~Director();

private:
    friend class EngineContext;
    Director();

    struct InputEvent {
        enum class Kind { TOUCH, KEY_PRESSED, KEY_RELEASED };
        Kind kind = Kind::TOUCH;
        TouchPhase phase = TouchPhase::BEGAN;
        // The touches of the event: up to kInlineTouches in place (queueing a
        // tap allocates nothing), more in `moreTouches`.
        static constexpr size_t kInlineTouches = 4;
        std::pair<int, Vec2> inlineTouches[kInlineTouches];
        size_t touchCount = 0;
        std::vector<std::pair<int, Vec2>> moreTouches;
        KeyCode key = KeyCode::NONE;
        const std::pair<int, Vec2>* touchesBegin() const {
            return moreTouches.empty() ? inlineTouches : moreTouches.data();
        }
    };
    void queueTouch(TouchPhase phase, int id, const Vec2& point);
    void enqueue(InputEvent&& event);

    void queueKey(InputEvent::Kind kind, KeyCode key);
    void deliverInput();
    void deliverTouchEvent(const InputEvent& event);
    // The scene in place of the top one (which leaves at step 5), or the first one.
    void putOnTop(Scene* scene);
    void switchScene();
    void applyEarlyReplace();
    void purge();
    bool inStack(const Scene* scene) const;

    RefVector<Scene> stack_;
    RefVector<Scene> leftStack_;  // held until step (5)
    RefPtr<Scene> running_;
    RefPtr<Scene> earlyReplace_;
    bool stackChanged_ = false;
    int pendingPushes_ = 0;

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
    RefPtr<View> view_;
    Node* keyboardFocus_ = nullptr;

    RenderList renderList_;
    std::deque<std::vector<RefPtr<Node>>> walkBuffers_;
    size_t walkDepth_ = 0;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool restarted_ = false;
    bool inFrame_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    uint64_t totalFrames_ = 0;
    float deltaTime_ = 0.f;
    bool displayStats_ = false;
    Projection projection_ = Projection::_2D;

    HandoffQueue<InputEvent> input_;
    // Reused by each frame's input delivery, so a tap allocates nothing.
    std::vector<InputEvent> inputBatch_;
    std::vector<Touch*> touchScratch_;
    std::vector<RefPtr<Touch>> touchKeep_;
    std::vector<RefPtr<Touch>> spareTouches_;  // ended touches nobody else holds
    std::vector<std::pair<int, RefPtr<Touch>>> activeTouches_;
};

}  // namespace engine
