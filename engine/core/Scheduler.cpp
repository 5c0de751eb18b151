#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/SpareSlots.h"

namespace engine {

namespace {
constexpr double kTimerEpsilon = 1e-6;
}  // namespace

struct Scheduler::Entry {
    void* target = nullptr;
    // Empty while it runs: the call holds the closure, so unscheduling or
    // re-scheduling from inside the call cannot destroy it mid-call.
    Callback callback;
    Ref* holder = nullptr;  // retained for each call
    // A node's own update, called in place of `callback` (updates only).
    Node* node = nullptr;
    bool running = false;  // the node's update is on the stack
    TargetInfo* info = nullptr;
    uint64_t serial = 0;
    bool alive = true;
    bool isUpdate = false;
    // Timers only.
    std::string key;
    double interval = 0.0;
    double elapsed = 0.0;
    bool once = false;
};

struct Scheduler::TargetInfo {
    bool paused = false;
    Entry* update = nullptr;
    std::vector<Entry*> timers;
};

Scheduler::Scheduler() {
    reserveSpareSlots(targets_, spareInfos_, kReservedTargets);
    reserveSpares(updates_, spareEntries_, kReservedEntries);
    timers_.reserve(kReservedEntries);
}
Scheduler::~Scheduler() = default;

Scheduler::TargetInfo* Scheduler::findInfo(void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second.get();
}

Scheduler::TargetInfo& Scheduler::infoFor(void* target, bool pausedIfNew) {
    auto it = targets_.find(target);
    if (it != targets_.end()) return *it->second;
    if (auto* info = reuseSpareSlot(targets_, spareInfos_, target)) {
        // A released target's record: spawning nodes reuse the bookkeeping of removed ones.
        info->paused = pausedIfNew;
        info->update = nullptr;
        info->timers.clear();
        return *info;
    }
    auto& fresh = targets_[target];
    fresh = std::make_unique<TargetInfo>();
    fresh->paused = pausedIfNew;
    return *fresh;
}

void Scheduler::releaseInfoIfUnused(void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    const TargetInfo& info = *it->second;
    if (!info.paused && !info.update && info.timers.empty()) keepSpareSlot(targets_, spareInfos_, it);
}

Scheduler::Entry* Scheduler::newEntry(void* target, TargetInfo& info, Callback callback) {
    std::unique_ptr<Entry> entry = takeSpare(spareEntries_);
    entry->target = target;
    entry->callback = std::move(callback);
    entry->info = &info;
    entry->serial = nextSerial_++;
    return entry.release();
}

void Scheduler::kill(Entry* entry) {
    if (!entry->alive) return;
    entry->alive = false;
    entry->callback = nullptr;
    entry->node = nullptr;
    if (TargetInfo* info = entry->info) {
        if (entry->isUpdate) {
            info->update = nullptr;
        } else {
            auto& timers = info->timers;
            timers.erase(std::remove(timers.begin(), timers.end(), entry), timers.end());
        }
    }
    entry->info = nullptr;
    needsCompact_ = true;
    ++deadCount_;
    releaseInfoIfUnused(entry->target);
}

void Scheduler::compact(bool force) {
    if (updating_ || !needsCompact_) return;
    // Dead entries are skipped cheaply; sweep when they pile up (and once per
    // frame), so removing a big tree node by node stays linear.
    if (!force && deadCount_ < 64 && deadCount_ * 4 < updates_.size() + timers_.size()) return;
    sweepIntoSpares(updates_, spareEntries_);
    sweepIntoSpares(timers_, spareEntries_);
    needsCompact_ = false;
    deadCount_ = 0;
}

// --- updates ----------------------------------------------------------------------

void Scheduler::scheduleUpdate(void* target, Callback callback, bool paused) {
    if (!target || !callback) return;
    TargetInfo& info = infoFor(target, paused);
    if (!info.update) addUpdate(target, info, std::move(callback), nullptr);
}

void Scheduler::scheduleNodeUpdate(Node* node, bool paused) {
    if (!node) return;
    TargetInfo& info = infoFor(node, paused);
    if (!info.update) addUpdate(node, info, nullptr, node);
}

void Scheduler::addUpdate(void* target, TargetInfo& info, Callback callback, Node* node) {
    Entry* entry = newEntry(target, info, std::move(callback));
    entry->isUpdate = true;
    entry->node = node;
    info.update = entry;
    updates_.emplace_back(entry);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (TargetInfo* info = findInfo(target))
        if (info->update) kill(info->update);
    compact();
}

bool Scheduler::isScheduledUpdate(void* target) const {
    const TargetInfo* info = findInfo(target);
    return info && info->update;
}

// --- timers -----------------------------------------------------------------------

void Scheduler::schedule(Callback callback, void* target, float interval, const std::string& key, bool paused,
                         Ref* holder) {
    if (!target || !callback) return;
    TargetInfo& info = infoFor(target, paused);
    const double seconds = interval > 0.f ? double(interval) : 0.0;
    for (Entry* timer : info.timers) {
        if (timer->key == key) {
            timer->callback = std::move(callback);
            timer->holder = holder;
            timer->interval = seconds;
            timer->once = false;
            return;
        }
    }
    Entry* entry = newEntry(target, info, std::move(callback));
    entry->holder = holder;
    entry->key = key;
    entry->interval = seconds;
    info.timers.push_back(entry);
    timers_.emplace_back(entry);
}

void Scheduler::scheduleOnce(Callback callback, void* target, float delay, const std::string& key, bool paused,
                             Ref* holder) {
    schedule(std::move(callback), target, delay, key, paused, holder);
    if (TargetInfo* info = findInfo(target))
        for (Entry* timer : info->timers)
            if (timer->key == key) timer->once = true;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetInfo* info = findInfo(target);
    if (!info) return;
    for (Entry* timer : info->timers) {
        if (timer->key == key) {
            kill(timer);
            break;
        }
    }
    compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    const TargetInfo* info = findInfo(target);
    if (!info) return false;
    for (const Entry* timer : info->timers)
        if (timer->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // One at a time, looked up afresh: kill() edits the list and may drop
    // the info (and a dropped closure may reach the scheduler again).
    while (TargetInfo* info = findInfo(target)) {
        Entry* next = !info->timers.empty() ? info->timers.front() : info->update;
        if (!next) break;
        kill(next);
    }
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : updates_) kill(entry.get());
    for (auto& entry : timers_) kill(entry.get());
    compact(true);
}

void Scheduler::reset() {
    unscheduleAll();
    keepAllSpareSlots(targets_, spareInfos_);
    tasks_.clear();
}

// --- pausing ------------------------------------------------------------------------

void Scheduler::pauseTarget(void* target) {
    if (target) infoFor(target, true).paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetInfo* info = findInfo(target)) {
        info->paused = false;
        releaseInfoIfUnused(target);
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    const TargetInfo* info = findInfo(target);
    return info && info->paused;
}

void Scheduler::forgetTarget(void* target) {
    unscheduleAllForTarget(target);
    if (auto it = targets_.find(target); it != targets_.end()) keepSpareSlot(targets_, spareInfos_, it);
}

// --- tasks --------------------------------------------------------------------------

void Scheduler::performFunctionInGameThread(std::function<void()> task) {
    if (!task) return;
    tasks_.push(std::move(task));
}

void Scheduler::runPendingTasks() {
    // Kept between frames so that the queue keeps its room; a nested call
    // (a task running the tasks) works on its own list. Most frames have no
    // task: they skip the lock.
    if (!tasks_.mayHoldItems()) return;
    std::vector<std::function<void()>> batch;
    batch.swap(taskBatch_);
    tasks_.takeInto(batch);
    for (auto& task : batch) task();
    batch.clear();
    if (batch.capacity() > taskBatch_.capacity()) batch.swap(taskBatch_);
}

size_t Scheduler::pendingTaskCount() const { return tasks_.size(); }

// --- the frame ----------------------------------------------------------------------

void Scheduler::call(Entry* entry, float dt) {
    // Entries are swept only outside the update phase, so `entry` outlives the call.
    if (Node* node = entry->node) {
        // Not called a second time by a nested update phase, as a closure is not.
        if (entry->running) return;
        RefPtr<Node> keep(node);
        entry->running = true;
        node->update(dt);
        entry->running = false;
        return;
    }
    // Empty only when a callback runs the update phase again from inside
    // itself: the running entry is not called a second time.
    if (!entry->callback) return;
    RefPtr<Ref> hold(entry->holder);
    Callback callback = std::move(entry->callback);
    callback(dt);
    // Given back unless the call unscheduled the entry or gave it a new callback.
    if (entry->alive && !entry->callback) entry->callback = std::move(callback);
}

void Scheduler::update(float dt) {
    const bool outer = !updating_;
    updating_ = true;
    const uint64_t cutoff = nextSerial_;

    // Index loops: callbacks may append entries (which then wait for the
    // next frame because of the cut-off).
    for (size_t i = 0; i < updates_.size(); ++i) {
        Entry* entry = updates_[i].get();
        if (!entry->alive || entry->serial >= cutoff || entry->info->paused) continue;
        call(entry, dt);
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        Entry* entry = timers_[i].get();
        if (!entry->alive || entry->serial >= cutoff || entry->info->paused) continue;
        entry->elapsed += dt;
        if (entry->elapsed + kTimerEpsilon < entry->interval) continue;
        const double counted = entry->elapsed;
        entry->elapsed = 0.0;
        if (entry->once) {
            RefPtr<Ref> hold(entry->holder);
            Callback callback = std::move(entry->callback);
            kill(entry);
            callback(float(counted));
        } else {
            call(entry, float(counted));
        }
    }

    if (outer) {
        updating_ = false;
        compact(true);
    }
}

size_t Scheduler::updateCount() const {
    return size_t(std::count_if(updates_.begin(), updates_.end(), [](const auto& e) { return e->alive; }));
}

size_t Scheduler::timerCount() const {
    return size_t(std::count_if(timers_.begin(), timers_.end(), [](const auto& e) { return e->alive; }));
}

}  // namespace engine
