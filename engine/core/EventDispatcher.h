// The event dispatcher: delivers touches and keys to listeners attached to
// nodes.
//
// Who hears: only listeners whose node is in the displayed ("running") scene
// (Director::getRunningScene), so covered scenes take no touches and no keys.
// For touches the node and all its ancestors must also be visible: a hidden
// node, or a node under a hidden ancestor, takes none (a hidden dialog's own
// swallowing listener stops swallowing). Disabled listeners hear nothing.
//
// Order: front to back in draw order, i.e. the reverse of the visit
// (Node.h): children with z >= 0 (the later / higher first), then the node
// itself, then its children with negative z. So a child comes before its
// parent, and a popup added later before an earlier one. Several listeners on
// one node: in the order they were added. All one-by-one listeners come
// before all all-at-once listeners.
//
// Touches of one event (see EventListenerTouch.h):
// - began: each one-by-one listener in order may claim each touch
//   (onTouchBegan returns true); a swallowing claimer ends that touch's trip.
//   The all-at-once listeners then get the touches nobody swallowed.
// - moved / ended / cancelled: each claimer of the touch (still registered
//   and still in the displayed scene; visibility is not checked again), in
//   order; a swallowing claimer ends the trip. Then the all-at-once
//   listeners get the touches no swallowing claimer holds. Ended and
//   cancelled drop the claims.
// - Event::stopPropagation ends the dispatch of the whole event.
//
// The order of each kind is kept between events and made again only after a
// change that can alter it: a listener added or removed, or a subtree that
// holds listeners added, removed, reordered, hidden or shown.
//
// Safety: each phase's order is fixed when the phase starts; a listener
// removed during the event (or whose node was removed with clean-up) is not
// called afterwards; a listener added during a phase first hears the next
// phase (an all-at-once touch listener added by a one-by-one callback hears
// the same event's all-at-once phase) or the next event.
// Each listener and its node are held for the length of the call, so a
// callback may remove (and release) its own node.
#pragma once
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/EventListener.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Attaches `listener` to `node` (retains the listener). A listener can be
    // registered once; a second registration is refused with a log line.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    // The listeners of `node` (and of its subtree when `recursive`).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::vector<EventListener*> getListenersForTarget(const Node* node) const;
    size_t getListenerCount() const { return listeners_.size(); }

    // Dispatch to the tree under `scene` (the director passes the displayed
    // scene at step 2 of a frame). Touch locations must already be updated.
    void dispatchTouches(Node* scene, TouchPhase phase, const std::vector<Touch*>& touches);
    void dispatchKey(Node* scene, KeyCode key, bool pressed);

    // Hand-off of a claimed touch (for containers that take over a drag from
    // a child): `listener` claims / gives up the touch with that id without a
    // began. Giving up sends nothing to the listener.
    void claimTouch(EventListenerTouchOneByOne* listener, int touchId);
    void releaseTouch(EventListenerTouchOneByOne* listener, int touchId);

    // The listeners of one kind under `root`, front to back, as a dispatch
    // would call them (visibility applied for touch kinds).
    std::vector<EventListener*> listenersInDispatchOrder(Node* root, EventListener::Type type);

    // Node's reports of tree changes under nodes that hold listeners (see
    // Node::listenersBelow_): `child` was just attached to its parent, or is
    // about to leave it; or a reorder or visibility change.
    void subtreeAttached(Node* child);
    void subtreeDetaching(Node* child);
    void orderChanged() { ++orderGeneration_; }

private:
    void collect(Node* node, EventListener::Type type, bool checkVisible, std::vector<EventListener*>& out) const;
    void appendListenersOf(Node* node, EventListener::Type type, std::vector<EventListener*>& out) const;
    void dropClaims(int touchId);
    // Adds `delta` to the listener counts of `node` and its ancestors.
    static void countListeners(Node* node, int delta);
    // The cached order of one kind under `root`, made again when stale.
    const std::vector<EventListener*>& orderFor(Node* root, EventListener::Type type, bool checkVisible);

    // A dispatch's working lists, kept from one dispatch to the next (one set
    // per nesting depth, should a callback dispatch again).
    struct DispatchScratch {
        std::vector<RefPtr<EventListener>> held;
        std::vector<RefPtr<Touch>> touches;
        std::vector<char> swallowed;
        std::vector<Touch*> rest;
    };
    // Takes the set of the next depth for the length of one dispatch.
    struct ScratchLease;

    struct CachedOrder {
        const Node* root = nullptr;
        uint64_t generation = 0;  // none made yet
        std::vector<EventListener*> listeners;
    };
    // One per listener kind, with and without the visibility filter.
    CachedOrder orders_[3][2];
    uint64_t orderGeneration_ = 1;

    std::vector<RefPtr<EventListener>> listeners_;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    uint64_t nextSerial_ = 1;
    std::deque<DispatchScratch> scratch_;
    size_t dispatchDepth_ = 0;
};

}  // namespace engine
