// The scheduler: per-frame updates, interval timers and the game-thread task
// queue.
//
// Targets are plain addresses (a node, a manager, anything), so non-node
// code can be scheduled too (e.g. a service pump run every frame for the
// whole process).
//
// Order and timing (the director calls update() at step (3) of a frame, see
// Director.h):
// - Per-frame updates run first, in the order they were scheduled (a target
//   unscheduled and scheduled again goes to the end). Then interval timers,
//   in the order they were scheduled.
// - Only entries scheduled before this frame's update phase began take part
//   in it: an update or timer scheduled during the update phase (by another
//   update or a timer) first runs in the next frame; one scheduled earlier in
//   the frame (by a task or a touch) runs in this one.
// - A timer adds the frame's dt to its count in each frame it takes part in
//   and fires when the count reaches its interval (within 1e-6 s), at most
//   once per frame, with the counted time as its argument; the count then
//   restarts from zero. So a 0.5 s timer at 60 frames a second fires every 30
//   frames, the first time 30 counted frames after it was scheduled.
//   Interval 0 fires every frame it takes part in.
// - A paused target's entries neither run nor count. Entries unscheduled
//   during the phase are skipped from that moment on.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/HandoffQueue.h"

namespace engine {

class Node;
class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- per-frame updates (one per target) --------------------------------
    // Schedules `callback` every frame for `target`; a target already
    // scheduled keeps its entry (and its place in the order).
    void scheduleUpdate(void* target, Callback callback, bool paused = false);
    // The same for a node whose own update(dt) is the callback: called
    // directly (no closure), the node held for the length of each call.
    void scheduleNodeUpdate(Node* node, bool paused);
    void unscheduleUpdate(void* target);
    bool isScheduledUpdate(void* target) const;

    // --- timers (one per target and key) -----------------------------------
    // Repeats every `interval` seconds. Re-scheduling an existing key changes
    // its callback and interval and keeps its count. A `holder` is retained
    // for the length of each call (a node whose timer may drop its last
    // reference).
    void schedule(Callback callback, void* target, float interval, const std::string& key, bool paused = false,
                  Ref* holder = nullptr);
    // Fires once after `delay` seconds, then unschedules itself.
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key, bool paused = false,
                      Ref* holder = nullptr);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // The target's update and every timer.
    void unscheduleAllForTarget(void* target);
    // Everything, every target.
    void unscheduleAll();
    // unscheduleAll, every pause state and every pending task dropped.
    void reset();

    // --- pausing ------------------------------------------------------------
    // A paused target's update and timers stand still; entries scheduled for
    // it while paused start paused. The state is kept until resumed or
    // forgotten, with or without entries.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    // Drops all entries and the pause state of a target about to be destroyed.
    void forgetTarget(void* target);

    // --- game-thread tasks ----------------------------------------------------
    // Thread-safe. Runs `task` on the game thread at step (1) of the next
    // frame; tasks run in the order posted. A task posted while the tasks run
    // waits for the following frame.
    void performFunctionInGameThread(std::function<void()> task);
    // Runs the tasks posted so far (the director's step 1).
    void runPendingTasks();
    size_t pendingTaskCount() const;

    // --- the frame ------------------------------------------------------------
    // Step (3): per-frame updates, then timers.
    void update(float dt);

    size_t updateCount() const;
    size_t timerCount() const;

private:
    struct TargetInfo;
    struct Entry;

    TargetInfo* findInfo(void* target) const;
    TargetInfo& infoFor(void* target, bool pausedIfNew);
    // A fresh or reused entry (owned by the caller until it is listed).
    Entry* newEntry(void* target, TargetInfo& info, Callback callback);
    void addUpdate(void* target, TargetInfo& info, Callback callback, Node* node);
    void call(Entry* entry, float dt);
    void kill(Entry* entry);
    void releaseInfoIfUnused(void* target);
    void compact(bool force = false);

    std::unordered_map<void*, std::unique_ptr<TargetInfo>> targets_;
    // Released targets' slots, reused by the next new target.
    std::vector<std::unordered_map<void*, std::unique_ptr<TargetInfo>>::node_type> spareInfos_;
    std::vector<std::unique_ptr<Entry>> updates_;
    std::vector<std::unique_ptr<Entry>> timers_;
    // Swept entries, reused by the next schedules.
    std::vector<std::unique_ptr<Entry>> spareEntries_;
    uint64_t nextSerial_ = 1;
    bool updating_ = false;
    bool needsCompact_ = false;
    size_t deadCount_ = 0;

    HandoffQueue<std::function<void()>> tasks_;
    std::vector<std::function<void()>> taskBatch_;
};

}  // namespace engine
