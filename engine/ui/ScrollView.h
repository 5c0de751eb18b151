// A scroll view: a clipping layout whose children live on an inner container
// that the finger drags along the view's direction.
//
// Children: addChild, removeChild(ByTag), removeAllChildren, getChildByTag
// and getChildren act on the inner container, so a child's parent is the
// inner container and its grandparent the view. The inner container is at
// least as large as the view (setInnerContainerSize grows it); it starts
// with its top-left corner on the view's top-left corner.
//
// Dragging: a touch that begins on the view itself scrolls at once; one that
// begins on a child widget is handed to the view after kDragHandOffDistance
// (Widget.h). With bounce on, the content may be dragged past an end and
// springs back over kBounceDuration after the release; with bounce off it
// stops at the ends. There is no inertia: the content stays where the finger
// let go (unless it bounces back).
//
// Scroll events (to the scroll listener), while the content moves by a drag,
// a release or a bounce-back:
//   SCROLL_TO_TOP / SCROLL_TO_BOTTOM  (kinds 0 and 1): the content arrives at
//       (or past) its top / bottom end - vertical movement only;
//   SCROLL_TO_LEFT / SCROLL_TO_RIGHT (kinds 2 and 3): the same at the left /
//       right end - horizontal movement only;
//   SCROLLING (4): each step that moves the content;
//   BOUNCE_TOP ... BOUNCE_RIGHT (5-8): a bounce-back starts from past that end.
// An end is reported when the content arrives at it, not again while it stays
// there. So a HORIZONTAL view (a horizontal list included) reports its two
// ends as SCROLL_TO_LEFT and SCROLL_TO_RIGHT and never sends kinds 0 or 1.
// moveChildren (the raw step) and the jumps send no event.
#pragma once
#include <functional>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
    };
    using ScrollCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kBounceDuration = 0.3f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }

    Layout* getInnerContainer() const { return inner_; }
    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // The inner container's position (its lower-left corner in the view).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void addEventListener(ScrollCallback callback) { scrollCallback_ = std::move(callback); }

    // Jumps (no animation, no events).
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Whether the content is at (or past) an end.
    bool isAtTop() const;
    bool isAtBottom() const;
    bool isAtLeft() const;
    bool isAtRight() const;
    bool isDragging() const { return dragging_; }
    bool isBouncing() const { return autoScrolling_; }

    // --- children go to the inner container ------------------------------------
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeChildByTag(int tag, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;

    // --- engine hooks ----------------------------------------------------------
    bool isScrollContainer() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;

public:
    // Public for two-phase creation; use create().
    ScrollView();

protected:
    void onSizeChanged() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The drag steps. A subclass (or the game through one) may call them
    // without a touch: a press then stops a bounce and starts a drag, a
    // release ends it (bouncing back into range when past an end).
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // Moves the content by (dx, dy) at once: no bounds, no animation, no event.
    void moveChildren(float dx, float dy);
    // The range of the inner container's position.
    float minInnerX() const;
    float maxInnerX() const;
    float minInnerY() const;
    float maxInnerY() const;
    // Starts a movement of the content to `target` over `duration`.
    void startAutoScroll(const Vec2& target, float duration);
    void stopAutoScroll();
    // After a release: back into range (bouncing) or nothing.
    virtual void settleAfterRelease();
    // The per-frame relayout hook of list and page views.
    virtual void refreshIfNeeded() {}
    void sendScrollEvent(EventType type);
    // Reports the ends the content has just arrived at.
    void reportArrivals();
    void resetArrivalState();

    Layout* inner_ = nullptr;  // a child of the view
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool dragging_ = false;
    bool autoScrolling_ = false;
    Vec2 autoStart_, autoTarget_;
    float autoDuration_ = 0.f, autoElapsed_ = 0.f;
    Vec2 lastTouchLocation_;
    bool hasLastTouch_ = false;
    int dragTouchId_ = -1;

private:
    bool atTop_ = true, atBottom_ = false, atLeft_ = true, atRight_ = false;
    ScrollCallback scrollCallback_;
};

}  // namespace engine::ui
