/*
 * Decides which listeners get a touch or key and calls them front to back. listeners_ holds the
 * references, byNode_ finds listeners by node, and each node's listenersBelow_ counts those in its
 * subtree, so collect can skip empty branches. Registering, removing, attaching and detaching
 * change orderGeneration_, which makes orderFor rebuild its cached order. A dispatch first copies
 * that order into a scratch level of its own, so callbacks may add or remove listeners, or
 * dispatch again, while it runs.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/core/Node.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// --- registration -----------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a listener needs a listener object and a node; ignored");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: the listener is already registered; ignored");
        return;
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->serial_ = nextSerial_++;
    listeners_.emplace_back(listener);
    byNode_[node].push_back(listener);
    countListeners(node, 1);
    ++orderGeneration_;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Lowered first: a dispatch in progress tests this before each call, so a listener removed by
    // a callback is skipped from then on.
    listener->registered_ = false;
    countListeners(listener->node_, -1);
    ++orderGeneration_;
    auto it = byNode_.find(listener->node_);
    if (it != byNode_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
        if (list.empty()) byNode_.erase(it);
    }
    listener->node_ = nullptr;
    // Otherwise a listener registered again would get the moves of a touch it claimed in its
    // earlier registration.
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    // Last: this may drop the last reference to the listener.
    for (auto pos = listeners_.begin(); pos != listeners_.end(); ++pos) {
        if (pos->get() == listener) {
            listeners_.erase(pos);
            break;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = byNode_.find(node);
    if (it != byNode_.end()) {
        // A copy, because each removal erases from this very vector and the last one erases the
        // map entry.
        const std::vector<EventListener*> doomed = it->second;
        for (EventListener* listener : doomed) removeEventListener(listener);
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (auto& listener : listeners_) doomed.push_back(listener.get());
    for (EventListener* listener : doomed) removeEventListener(listener);
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
    auto it = byNode_.find(node);
    return it == byNode_.end() ? std::vector<EventListener*>{} : it->second;
}

// --- order ------------------------------------------------------------------------

void EventDispatcher::countListeners(Node* node, int delta) {
    // A negative delta works through unsigned wraparound: -1 becomes 4294967295, and 3 plus that
    // is 2.
    for (Node* n = node; n; n = n->parent_) n->listenersBelow_ += uint32_t(delta);
}

void EventDispatcher::subtreeAttached(Node* child) {
    // The counts inside the subtree already hold; a child with 3 listeners in its subtree adds 3
    // to each ancestor. parent_ must be set by now.
    countListeners(child->parent_, int(child->listenersBelow_));
    ++orderGeneration_;
}

void EventDispatcher::subtreeDetaching(Node* child) {
    // Must run while parent_ still points to the old parent, or the ancestors would keep the
    // count.
    countListeners(child->parent_, -int(child->listenersBelow_));
    ++orderGeneration_;
}

const std::vector<EventListener*>& EventDispatcher::orderFor(Node* root, EventListener::Type type, bool checkVisible) {
    CachedOrder& cached = orders_[size_t(type)][checkVisible ? 1 : 0];
    // There is one cached order per type and visibility mode, rebuilt when the root or generation
    // differs. The result refers to the cache, so callers copy it before running callbacks that
    // may rebuild it.
    if (cached.root != root || cached.generation != orderGeneration_) {
        cached.listeners.clear();
        collect(root, type, checkVisible, cached.listeners);
        cached.root = root;
        cached.generation = orderGeneration_;
    }
    return cached.listeners;
}

void EventDispatcher::appendListenersOf(Node* node, EventListener::Type type, std::vector<EventListener*>& out) const {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    for (EventListener* listener : it->second)
        if (listener->getType() == type) out.push_back(listener);
}

void EventDispatcher::collect(Node* node, EventListener::Type type, bool checkVisible,
                              std::vector<EventListener*>& out) const {
    // A subtree that holds no listener adds nothing, whatever its size.
    if (!node->listenersBelow_ || (checkVisible && !node->isVisible())) return;
    const auto& children = node->getChildren();
    // The children must be sorted by z-order. With -1, 0 and 2, firstFront is 1 and the walk gives
    // 2, 0, the node itself, then -1, which is drawn behind it.
    size_t firstFront = 0;
    while (firstFront < children.size() && children[firstFront]->getLocalZOrder() < 0) ++firstFront;
    // Front to back: the reverse of the draw order.
    for (size_t i = children.size(); i-- > firstFront;) collect(children[i], type, checkVisible, out);
    appendListenersOf(node, type, out);
    for (size_t i = firstFront; i-- > 0;) collect(children[i], type, checkVisible, out);
}

std::vector<EventListener*> EventDispatcher::listenersInDispatchOrder(Node* root, EventListener::Type type) {
    if (!root) return {};
    // Visibility is not checked for keys, so listeners on hidden nodes are listed for them.
    return orderFor(root, type, type != EventListener::Type::KEYBOARD);
}

// --- touches ----------------------------------------------------------------------

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

void EventDispatcher::claimTouch(EventListenerTouchOneByOne* listener, int touchId) {
    if (listener && listener->registered_ && !listener->hasClaimed(touchId)) listener->claimed_.push_back(touchId);
}

void EventDispatcher::releaseTouch(EventListenerTouchOneByOne* listener, int touchId) {
    if (!listener) return;
    auto& claimed = listener->claimed_;
    claimed.erase(std::remove(claimed.begin(), claimed.end(), touchId), claimed.end());
}

// Goes over all registered listeners, not just the dispatched scene's, so no claim is left to
// match when the id is used for a new finger.
void EventDispatcher::dropClaims(int touchId) {
    for (auto& listener : listeners_)
        if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            releaseTouch(static_cast<EventListenerTouchOneByOne*>(listener.get()), touchId);
}

struct EventDispatcher::ScratchLease {
    EventDispatcher& dispatcher;
    DispatchScratch& scratch;
    explicit ScratchLease(EventDispatcher& owner) : dispatcher(owner), scratch(take(owner)) {}
    ~ScratchLease() {
        scratch.held.clear();
        scratch.touches.clear();
        scratch.rest.clear();
        --dispatcher.dispatchDepth_;
    }
    static DispatchScratch& take(EventDispatcher& owner) {
        // A dispatch made inside a callback gets the next level, so the outer one's lists stay
        // intact. Levels must not move when scratch_ grows, since outer leases refer to them.
        const size_t depth = owner.dispatchDepth_++;
        while (owner.scratch_.size() <= depth) owner.scratch_.emplace_back();
        return owner.scratch_[depth];
    }
};

void EventDispatcher::dispatchTouches(Node* root, TouchPhase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const bool finishing = phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;
    if (!root) {
        // With no scene to hear it, a finished touch must still lose its claims.
        if (finishing)
            for (Touch* touch : touches) dropClaims(touch->getId());
        return;
    }
    EventTouch event(phase, touches);
    const ScratchLease lease(*this);
    DispatchScratch& scratch = lease.scratch;
    scratch.touches.assign(touches.begin(), touches.end());

    // The order is fixed now; claimers of a touch in progress are not
    // filtered by visibility again.
    std::vector<RefPtr<EventListener>>& oneByOne = scratch.held;
    {
        const auto& order = orderFor(root, EventListener::Type::TOUCH_ONE_BY_ONE, phase == TouchPhase::BEGAN);
        // References taken here keep a listener alive when a callback removes it during the loop.
        oneByOne.assign(order.begin(), order.end());
    }

    std::vector<char>& swallowed = scratch.swallowed;
    swallowed.assign(touches.size(), 0);
    for (size_t t = 0; t < touches.size() && !event.isStopped(); ++t) {
        Touch* touch = touches[t];
        for (auto& held : oneByOne) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(held.get());
            if (!listener->registered_ || !listener->isEnabled()) continue;
            // The callback may remove its own node; this keeps the node alive until the call
            // returns.
            RefPtr<Node> keepNode(listener->node_);
            event.setCurrentTarget(listener->node_);
            bool swallow = false;
            if (phase == TouchPhase::BEGAN) {
                if (!listener->onTouchBegan) continue;
                auto began = listener->onTouchBegan;  // the callback may replace its own slot
                const bool claimed = began(touch, &event);
                if (claimed) {
                    // A claimer that removed itself still swallows this touch.
                    if (listener->registered_ && !listener->hasClaimed(touch->getId()))
                        listener->claimed_.push_back(touch->getId());
                    // A claimer that does not swallow lets the touch go on, so several listeners
                    // can claim one touch.
                    swallow = listener->isSwallowTouches();
                }
            } else {
                if (!listener->hasClaimed(touch->getId())) continue;
                std::function<void(Touch*, Event*)> callback;
                if (phase == TouchPhase::MOVED) callback = listener->onTouchMoved;
                else if (phase == TouchPhase::ENDED) callback = listener->onTouchEnded;
                else callback = listener->onTouchCancelled;
                // Released before the callback, which therefore finds hasClaimed false for this
                // touch.
                if (finishing) releaseTouch(listener, touch->getId());
                // Read before the callback can change it; a claimer with no callback for this
                // phase still swallows.
                swallow = listener->isSwallowTouches();
                if (callback) callback(touch, &event);
            }
            if (swallow) {
                swallowed[t] = 1;
                break;
            }
            if (event.isStopped()) break;
        }
    }
    // Clears claims the loop did not reach, such as those of disabled listeners or after a stop.
    if (finishing)
        for (Touch* touch : touches) dropClaims(touch->getId());
    if (event.isStopped()) return;

    std::vector<Touch*>& rest = scratch.rest;
    rest.clear();
    // If touches 1 and 2 arrive and a one-by-one listener swallows 1, the all-at-once listeners
    // get just 2.
    for (size_t t = 0; t < touches.size(); ++t)
        if (!swallowed[t]) rest.push_back(touches[t]);
    if (rest.empty()) return;

    std::vector<RefPtr<EventListener>>& allAtOnce = scratch.held;
    {
        // Asked for after the one-by-one callbacks, so it reflects listeners they added or
        // removed. These listeners claim nothing, so visibility is tested in each phase.
        const auto& order = orderFor(root, EventListener::Type::TOUCH_ALL_AT_ONCE, true);
        allAtOnce.assign(order.begin(), order.end());
    }
    for (auto& held : allAtOnce) {
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(held.get());
        if (!listener->registered_ || !listener->isEnabled()) continue;
        std::function<void(const std::vector<Touch*>&, Event*)> callback;
        switch (phase) {
            case TouchPhase::BEGAN: callback = listener->onTouchesBegan; break;
            case TouchPhase::MOVED: callback = listener->onTouchesMoved; break;
            case TouchPhase::ENDED: callback = listener->onTouchesEnded; break;
            case TouchPhase::CANCELLED: callback = listener->onTouchesCancelled; break;
        }
        if (!callback) continue;
        RefPtr<Node> keepNode(listener->node_);
        event.setCurrentTarget(listener->node_);
        // The list belongs to this dispatch's scratch level, so a listener that needs it later
        // must copy it.
        callback(rest, &event);
        if (event.isStopped()) break;
    }
}

// --- keys -------------------------------------------------------------------------

void EventDispatcher::dispatchKey(Node* root, KeyCode key, bool pressed) {
    if (!root) return;
    EventKeyboard event(key, pressed);
    const ScratchLease lease(*this);
    DispatchScratch& scratch = lease.scratch;
    {
        const auto& order = orderFor(root, EventListener::Type::KEYBOARD, false);
        scratch.held.assign(order.begin(), order.end());
    }
    for (auto& held : scratch.held) {
        auto* listener = static_cast<EventListenerKeyboard*>(held.get());
        if (!listener->registered_ || !listener->isEnabled()) continue;
        // A copy, so the callback may replace its own slot while it runs.
        auto callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!callback) continue;
        RefPtr<Node> keepNode(listener->node_);
        event.setCurrentTarget(listener->node_);
        callback(key, &event);
        // Keys have no claims: each enabled listener with a callback gets the key until one stops
        // the event.
        if (event.isStopped()) break;
    }
}

}  // namespace engine
