// The action manager: steps the running actions of every node, and the
// animators (skeletal animations and the like) that advance with them.
//
// Step (4) of a frame (Director.h): first every action that existed when the
// frame's update phase began (beginFrame() marks that moment), in the order
// the actions were started; then every animator registered before that
// moment, in registration order. Actions started and animators registered
// later first step in the next frame. Paused targets (nodes that are not
// running) are skipped entirely, their clocks standing still.
//
// Animators are the hook for media nodes whose state advances with the
// action step without being actions: a skeleton node registers one for
// itself when it is created and removes it in its destructor. Unlike
// actions, animators survive stopAllActions and removal with clean-up (a
// pooled node keeps animating when re-added); they follow the node's pause
// state, so a covered scene's skeletons stand still.
//
// The manager retains each action while it runs and holds its node for the
// length of each step, so a node may remove itself (and drop its last
// reference) inside its own action.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    using Animator = std::function<void(float)>;

    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; `paused` applies when the target has no
    // pause state yet. An action that is already running is left alone.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    // The first running action of `target` with that tag.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One animator per target (a second registration replaces the callback).
    void addAnimator(Node* target, Animator animator, bool paused);
    // The same with a plain function of the node (no closure to carry: the
    // per-frame path of media nodes).
    using AnimatorStep = void (*)(Node* target, float dt);
    void addAnimator(Node* target, AnimatorStep step, bool paused);
    void removeAnimator(Node* target);
    bool hasAnimator(const Node* target) const;

    // Drops every action, the animator and the pause state of a node about
    // to be destroyed.
    void forgetTarget(Node* target);
    void removeAll();

    // Marks the start of the update phase (the director calls it).
    void beginFrame();
    // Step (4).
    void update(float dt);

private:
    struct TargetInfo;
    struct Entry;
    struct AnimatorEntry;

    TargetInfo* findInfo(const Node* target) const;
    TargetInfo& infoFor(Node* target, bool pausedIfNew);
    AnimatorEntry& animatorFor(Node* target, bool paused);
    void kill(Entry* entry);
    void releaseInfoIfUnused(const Node* target);
    void compact(bool force = false);

    std::unordered_map<const Node*, std::unique_ptr<TargetInfo>> targets_;
    // Released targets' slots, reused by the next new target.
    std::vector<std::unordered_map<const Node*, std::unique_ptr<TargetInfo>>::node_type> spareInfos_;
    std::vector<std::unique_ptr<Entry>> entries_;
    // Swept action entries, reused by the next actions.
    std::vector<std::unique_ptr<Entry>> spareEntries_;
    std::vector<std::unique_ptr<AnimatorEntry>> animators_;
    // Swept animator entries, likewise.
    std::vector<std::unique_ptr<AnimatorEntry>> spareAnimators_;
    uint64_t nextSerial_ = 1;
    uint64_t frameCutoff_ = 1;
    bool cutoffSet_ = false;
    Entry* stepping_ = nullptr;
    bool updating_ = false;
    size_t alive_ = 0;
    size_t animatorsAlive_ = 0;
};

}  // namespace engine
