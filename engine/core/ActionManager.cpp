/*
 * Steps the actions and animators of all nodes once per frame and keeps a small record per node
 * with its pause flag, action count and animator. Starting something appends an entry with a
 * rising serial number, and update() steps the live, unpaused entries whose serial lies below the
 * cutoff set by beginFrame(), actions first and animators after them. Stopping only marks an entry
 * dead and detaches it from its node's record; the vectors are swept later, outside the stepping
 * loops, so an action or animator may add or remove others while it runs.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/platform/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SpareSlots.h"

namespace engine {

struct ActionManager::Entry {
    RefPtr<Action> action;   // null once unbound
    Node* target = nullptr;  // borrowed: a node forgets its entries when destroyed
    // Points into targets_ while the entry is alive and is null after kill, so alive has to be
    // tested before info is read.
    TargetInfo* info = nullptr;
    // Drawn from one counter shared with the animators, so a single cutoff value divates old
    // entries from new ones in both lists.
    uint64_t serial = 0;
    bool alive = true;
    bool started = false;
};

struct ActionManager::AnimatorEntry {
    Node* target = nullptr;
    // Empty while it runs: the call holds the closure (see Scheduler).
    Animator animator;
    // Called in place of `animator` when set.
    AnimatorStep step = nullptr;
    TargetInfo* info = nullptr;
    uint64_t serial = 0;
    bool alive = true;
};

// One record per node, kept while the node is paused, has live actions or has an animator. Its
// entries point straight at it, so it may go only when none of them does.
struct ActionManager::TargetInfo {
    bool paused = false;
    size_t actions = 0;
    AnimatorEntry* animator = nullptr;
};

namespace {
// Unbinds and drops the manager's reference to an action that left it.
void finishAction(RefPtr<Action> action, bool started) {
    if (started) action->stop();
}
}  // namespace

ActionManager::ActionManager() {
    reserveSpareSlots(targets_, spareInfos_, kReservedTargets);
    reserveSpares(entries_, spareEntries_, kReservedEntries);
    reserveSpares(animators_, spareAnimators_, kReservedEntries);
}

ActionManager::~ActionManager() { removeAll(); }

ActionManager::TargetInfo* ActionManager::findInfo(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second.get();
}

// An existing record wins: pausedIfNew counts only when the node has none, so starting an action
// on a node already marked paused leaves it paused whatever the caller passes.
ActionManager::TargetInfo& ActionManager::infoFor(Node* target, bool pausedIfNew) {
    auto it = targets_.find(target);
    if (it != targets_.end()) return *it->second;
    if (auto* info = reuseSpareSlot(targets_, spareInfos_, target)) {
        // A released target's record: spawning nodes reuse the bookkeeping of removed ones.
        *info = TargetInfo();
        info->paused = pausedIfNew;
        return *info;
    }
    auto& fresh = targets_[target];
    fresh = std::make_unique<TargetInfo>();
    fresh->paused = pausedIfNew;
    return *fresh;
}

// A resumed node with nothing left to run loses its record. It then reads as not paused, and the
// next action or animator brings its own initial pause state.
void ActionManager::releaseInfoIfUnused(const Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    const TargetInfo& info = *it->second;
    if (!info.paused && info.actions == 0 && !info.animator) keepSpareSlot(targets_, spareInfos_, it);
}

void ActionManager::kill(Entry* entry) {
    // A second kill must change nothing, or both counters would drop twice for one action.
    if (!entry->alive) return;
    entry->alive = false;
    --alive_;
    // The count has to fall before releaseInfoIfUnused runs, since that call keeps a record whose
    // count is not zero.
    if (entry->info) --entry->info->actions;
    entry->info = nullptr;
    releaseInfoIfUnused(entry->target);
    // An action stopped inside its own step finishes that step first; the
    // stepping loop unbinds it afterwards.
    if (entry != stepping_) {
        finishAction(std::move(entry->action), entry->started);
    }
}

void ActionManager::compact(bool force) {
    // update() walks both vectors by index; sweeping during a step would shift the entries under
    // it. Its own forced call at the end catches up.
    if (updating_) return;
    // Dead entries are skipped cheaply; sweep when they pile up (and once per
    // frame), so stopping many nodes one by one stays linear.
    const size_t total = entries_.size() + animators_.size();
    const size_t dead = total - alive_ - animatorsAlive_;
    // Unforced, this waits for 64 dead entries or a quarter of the total: with 100 entries, 24
    // dead are left alone (96 < 100) and 25 trigger a sweep.
    if (dead == 0 || (!force && dead < 64 && dead * 4 < total)) return;
    sweepIntoSpares(entries_, spareEntries_);
    sweepIntoSpares(animators_, spareAnimators_);
}

// --- actions ------------------------------------------------------------------------

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->target_) {
        log("ActionManager::addAction: the action is already running; ignored");
        return;
    }
    TargetInfo& info = infoFor(target, paused);
    std::unique_ptr<Entry> entry = takeSpare(spareEntries_);
    // Bound now (getTarget works at once); started at its first step, so
    // start values are read then.
    action->target_ = target;
    entry->action = action;
    entry->target = target;
    entry->info = &info;
    entry->serial = nextSerial_++;
    ++info.actions;
    ++alive_;
    entries_.push_back(std::move(entry));
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& entry : entries_) {
        if (entry->alive && entry->action.get() == action) {
            kill(entry.get());
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetInfo* info = findInfo(target);
    if (!info || info->actions == 0) return;
    // The size is read again on each pass, so the loop copes with entries_ growing while kill lets
    // go of an action.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* entry = entries_[i].get();
        if (entry->alive && entry->target == target) kill(entry);
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetInfo* info = findInfo(target);
    if (!info || info->actions == 0) return;
    // Takes the oldest match only; further actions with the same tag keep running.
    for (auto& entry : entries_) {
        if (entry->alive && entry->target == target && entry->action && entry->action->getTag() == tag) {
            kill(entry.get());
            break;
        }
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetInfo* info = findInfo(target);
    if (!info || info->actions == 0) return nullptr;
    for (const auto& entry : entries_)
        if (entry->alive && entry->target == target && entry->action->getTag() == tag) return entry->action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetInfo* info = findInfo(target);
    // Counts paused actions and those still waiting for their first step too.
    return info ? info->actions : 0;
}

size_t ActionManager::getNumberOfRunningActions() const { return alive_; }

// --- pausing ------------------------------------------------------------------------

void ActionManager::pauseTarget(Node* target) {
    // Creates a record even for a node with nothing running, so that actions added later find it
    // paused.
    if (target) infoFor(target, true).paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetInfo* info = findInfo(target)) {
        info->paused = false;
        releaseInfoIfUnused(target);
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetInfo* info = findInfo(target);
    return info && info->paused;
}

// --- animators ----------------------------------------------------------------------

ActionManager::AnimatorEntry& ActionManager::animatorFor(Node* target, bool paused) {
    TargetInfo& info = infoFor(target, paused);
    // A node that already has an animator keeps its entry and serial. The new callback takes over
    // the old place in the order, and the paused argument has no effect.
    if (info.animator) return *info.animator;
    std::unique_ptr<AnimatorEntry> entry = takeSpare(spareAnimators_);
    entry->target = target;
    entry->info = &info;
    entry->serial = nextSerial_++;
    info.animator = entry.get();
    animators_.push_back(std::move(entry));
    ++animatorsAlive_;
    return *info.animator;
}

void ActionManager::addAnimator(Node* target, Animator animator, bool paused) {
    if (!target || !animator) return;
    AnimatorEntry& entry = animatorFor(target, paused);
    entry.animator = std::move(animator);
    // Clears the other kind of callback, as update() would prefer a step function left in place.
    entry.step = nullptr;
}

void ActionManager::addAnimator(Node* target, AnimatorStep step, bool paused) {
    if (!target || !step) return;
    AnimatorEntry& entry = animatorFor(target, paused);
    entry.animator = nullptr;
    entry.step = step;
}

void ActionManager::removeAnimator(Node* target) {
    TargetInfo* info = findInfo(target);
    if (!info || !info->animator) return;
    AnimatorEntry* entry = info->animator;
    // The entry stays in the vector until a sweep, so an animator can remove itself while the loop
    // in update() is still using its entry.
    entry->alive = false;
    --animatorsAlive_;
    entry->animator = nullptr;
    entry->step = nullptr;
    entry->info = nullptr;
    info->animator = nullptr;
    releaseInfoIfUnused(target);
    compact();
}

bool ActionManager::hasAnimator(const Node* target) const {
    const TargetInfo* info = findInfo(target);
    return info && info->animator;
}

// --- whole-target and global removal ------------------------------------------------

void ActionManager::forgetTarget(Node* target) {
    removeAllActionsFromTarget(target);
    removeAnimator(target);
    // With actions and animator gone, only a pause flag can have kept the record, and it must not
    // outlive the node whose address is its key.
    if (auto it = targets_.find(target); it != targets_.end()) keepSpareSlot(targets_, spareInfos_, it);
}

void ActionManager::removeAll() {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->alive) kill(entries_[i].get());
    for (auto& entry : animators_) {
        if (entry->alive) --animatorsAlive_;
        entry->alive = false;
        entry->animator = nullptr;
        entry->step = nullptr;
        entry->info = nullptr;
    }
    // Every entry has dropped its info pointer by now, so the records can go, those of paused
    // nodes included.
    keepAllSpareSlots(targets_, spareInfos_);
    compact(true);
}

// --- the frame ----------------------------------------------------------------------

void ActionManager::beginFrame() {
    // If nextSerial_ is 8 here, entries 1 to 7 may step in this frame; one added during the update
    // phase gets 8 and waits for the next.
    frameCutoff_ = nextSerial_;
    cutoffSet_ = true;
}

void ActionManager::update(float dt) {
    if (updating_) return;
    // Without a beginFrame() since the last update, everything present at this moment steps.
    if (!cutoffSet_) frameCutoff_ = nextSerial_;
    cutoffSet_ = false;
    const uint64_t cutoff = frameCutoff_;
    updating_ = true;

    // Entries added by a step are reached by this loop as well, but their serials are at or above
    // the cutoff, so they are skipped.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* entry = entries_[i].get();
        if (!entry->alive || entry->serial >= cutoff || entry->info->paused) continue;
        Action* action = entry->action.get();
        // Both stay valid for the whole step, whatever the step does.
        RefPtr<Node> keepTarget(entry->target);
        RefPtr<Action> keepAction(action);
        stepping_ = entry;
        if (!entry->started) {
            entry->started = true;
            action->startWithTarget(entry->target);
        }
        action->step(dt);
        // Cleared before the checks below, because kill leaves the action in place for whichever
        // entry is marked as stepping.
        stepping_ = nullptr;
        if (!entry->alive) {
            // Stopped during its own step: unbind it now.
            if (entry->action) finishAction(std::move(entry->action), true);
        } else if (action->isDone()) {
            kill(entry);
        }
    }

    for (size_t i = 0; i < animators_.size(); ++i) {
        AnimatorEntry* entry = animators_[i].get();
        if (!entry->alive || entry->serial >= cutoff || entry->info->paused) continue;
        RefPtr<Node> keepTarget(entry->target);
        // A plain function leaves nothing to hand back afterwards, so it may remove or replace its
        // own animator during the call.
        if (AnimatorStep step = entry->step) {
            step(entry->target, dt);
            continue;
        }
        if (!entry->animator) continue;  // running already (a nested step)
        // Runs from a local, so a callback that removes or replaces its own animator does not
        // destroy the closure being executed.
        Animator animator = std::move(entry->animator);
        animator(dt);
        // Given back unless the call removed the animator or registered another.
        if (entry->alive && !entry->animator && !entry->step) entry->animator = std::move(animator);
    }

    // Has to be reset first, since compact returns at once while it is set, even when forced.
    updating_ = false;
    compact(true);
}

}  // namespace engine
