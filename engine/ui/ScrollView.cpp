/*
 * Moves an inner container holding the content behind a clipped view, by drags, timed glides and
 * direct calls. Touches come in through the view's own handlers or, when a child received them,
 * through interceptTouchEvent; both lead to the press, move and release logic. A release calls
 * settleAfterRelease, which may start a glide that update advances. At rest the container's
 * position lies between view size minus content size and 0 on each axis. Flags such as atTop_
 * remember which ends are already reached, so an end is reported on arrival and not again while
 * the content stays there.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"

namespace engine::ui {

namespace {
// Slack for float rounding, so that a position a hair short of an end still counts as reaching it.
constexpr float kEndEpsilon = 0.01f;
}

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    if (!inner_) return false;
    // The container is attached to the view itself; addChild sends other children on to the
    // container once it exists.
    Node::addChild(inner_, 0, INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::onEnter() {
    // A clean-up drops the per-frame update; a view added again bounces again.
    scheduleUpdate();
    Layout::onEnter();
}

// --- geometry ---------------------------------------------------------------------

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    resetArrivalState();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The size can change before init has made the container.
    if (!inner_) return;
    // Keep the inner area at least as large as the view, its top edge where it was.
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!inner_) return;
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    // Never smaller than the view, which keeps each minimum position at or below its maximum of 0,
    // as std::clamp requires.
    const Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    // At y = -100 and height 300 the top edge is at 200; growing to 400 then moves y to -200 and
    // leaves the top in place.
    const float topEdge = inner_->getPositionY() + old.height;
    inner_->setContentSize(fitted);
    // The top edge of the content stays put, then the position is brought into range.
    Vec2 pos(inner_->getPositionX(), topEdge - fitted.height);
    // A container that had no size yet has no edge to keep, so it starts at its top left.
    if (old.height == 0.f && old.width == 0.f) pos = Vec2(0.f, view.height - fitted.height);
    pos.x = std::clamp(pos.x, minInnerX(), maxInnerX());
    pos.y = std::clamp(pos.y, minInnerY(), maxInnerY());
    inner_->setPosition(pos);
    // The flags take the new state silently, so a change of layout is not reported as an arrival.
    resetArrivalState();
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// Neither clamps the position nor sends events; callers pass a position that suits them.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(position);
    resetArrivalState();
}

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

float ScrollView::minInnerX() const { return getContentSize().width - inner_->getContentSize().width; }
float ScrollView::maxInnerX() const { return 0.f; }
// With a view 200 high and content 500 high, y runs from -300, where the top shows, to 0, where
// the bottom shows.
float ScrollView::minInnerY() const { return getContentSize().height - inner_->getContentSize().height; }
float ScrollView::maxInnerY() const { return 0.f; }

// The top shows at the lowest y. Content no taller than the view is at its top and its bottom at
// once.
bool ScrollView::isAtTop() const { return inner_->getPositionY() <= minInnerY() + kEndEpsilon; }
bool ScrollView::isAtBottom() const { return inner_->getPositionY() >= maxInnerY() - kEndEpsilon; }
bool ScrollView::isAtLeft() const { return inner_->getPositionX() >= maxInnerX() - kEndEpsilon; }
bool ScrollView::isAtRight() const { return inner_->getPositionX() <= minInnerX() + kEndEpsilon; }

void ScrollView::jumpToTop() {
    // Stopped first, or the next update would carry on towards the old target.
    stopAutoScroll();
    setInnerContainerPosition(Vec2(inner_->getPositionX(), minInnerY()));
}
void ScrollView::jumpToBottom() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(inner_->getPositionX(), maxInnerY()));
}
void ScrollView::jumpToLeft() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(maxInnerX(), inner_->getPositionY()));
}
void ScrollView::jumpToRight() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(minInnerX(), inner_->getPositionY()));
}

void ScrollView::moveChildren(float dx, float dy) {
    inner_->setPosition(inner_->getPosition() + Vec2(dx, dy));
    resetArrivalState();
}

// --- events -----------------------------------------------------------------------

void ScrollView::sendScrollEvent(EventType type) {
    if (!scrollCallback_) return;
    // The listener may drop the last reference to the view or replace the callback, so both are
    // held here for the length of the call.
    RefPtr<ScrollView> self(this);
    ScrollCallback callback = scrollCallback_;
    callback(this, type);
}

void ScrollView::resetArrivalState() {
    if (!inner_) return;
    atTop_ = isAtTop();
    atBottom_ = isAtBottom();
    atLeft_ = isAtLeft();
    atRight_ = isAtRight();
}

void ScrollView::reportArrivals() {
    const bool top = isAtTop(), bottom = isAtBottom(), left = isAtLeft(), right = isAtRight();
    const bool vertical = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    const bool horizontal = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    // An end counts as new only if its flag was clear, which gives one event per arrival.
    const bool newTop = top && !atTop_, newBottom = bottom && !atBottom_;
    const bool newLeft = left && !atLeft_, newRight = right && !atRight_;
    // Stored before the events go out: a listener may move the content, which sets the flags
    // again, and a later write here would overwrite them with old values.
    atTop_ = top;
    atBottom_ = bottom;
    atLeft_ = left;
    atRight_ = right;
    if (vertical && newTop) sendScrollEvent(EventType::SCROLL_TO_TOP);
    if (vertical && newBottom) sendScrollEvent(EventType::SCROLL_TO_BOTTOM);
    if (horizontal && newLeft) sendScrollEvent(EventType::SCROLL_TO_LEFT);
    if (horizontal && newRight) sendScrollEvent(EventType::SCROLL_TO_RIGHT);
}

// --- dragging ---------------------------------------------------------------------

void ScrollView::handlePressLogic(Touch* touch) {
    // A touch catches gliding content where it is.
    stopAutoScroll();
    dragging_ = true;
    // Without a touch there is no starting point, so the first move only records one and scrolls
    // nothing.
    hasLastTouch_ = touch != nullptr;
    if (touch) lastTouchLocation_ = convertToNodeSpace(touch->getLocation());
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!touch || !inner_) return;
    const Vec2 location = convertToNodeSpace(touch->getLocation());
    if (!hasLastTouch_) {
        lastTouchLocation_ = location;
        hasLastTouch_ = true;
        return;
    }
    Vec2 delta = location - lastTouchLocation_;
    lastTouchLocation_ = location;
    // The axis the list does not scroll along is dropped, and NONE drops both.
    if (direction_ == Direction::VERTICAL) delta.x = 0.f;
    else if (direction_ == Direction::HORIZONTAL) delta.y = 0.f;
    else if (direction_ == Direction::NONE) delta = Vec2();
    if (delta.x == 0.f && delta.y == 0.f) return;

    Vec2 pos = inner_->getPosition() + delta;
    // Without bounce the content stops at its ends. lastTouchLocation_ has followed the finger all
    // the same, so the content moves as soon as the finger turns back.
    if (!bounce_) {
        pos.x = std::clamp(pos.x, minInnerX(), maxInnerX());
        pos.y = std::clamp(pos.y, minInnerY(), maxInnerY());
    }
    // A drag held against an end changes nothing and therefore sends no event.
    if (pos == inner_->getPosition()) return;
    inner_->setPosition(pos);
    sendScrollEvent(EventType::SCROLLING);
    reportArrivals();
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    // Applies the last stretch of the drag before settling, so that the release point counts.
    if (touch) handleMoveLogic(touch);
    // Cleared before settling, because update does not advance a glide while dragging_ is set.
    dragging_ = false;
    hasLastTouch_ = false;
    settleAfterRelease();
}

void ScrollView::settleAfterRelease() {
    const Vec2 pos = inner_->getPosition();
    const Vec2 target(std::clamp(pos.x, minInnerX(), maxInnerX()), std::clamp(pos.y, minInnerY(), maxInnerY()));
    // Content within range stays where it was let go.
    if (target == pos) return;
    if (bounce_) {
        // With a minimum of -300, a release at y = -340 sends BOUNCE_TOP and the content glides
        // back to -300.
        if (pos.y < minInnerY()) sendScrollEvent(EventType::BOUNCE_TOP);
        if (pos.y > maxInnerY()) sendScrollEvent(EventType::BOUNCE_BOTTOM);
        if (pos.x > maxInnerX()) sendScrollEvent(EventType::BOUNCE_LEFT);
        if (pos.x < minInnerX()) sendScrollEvent(EventType::BOUNCE_RIGHT);
    }
    startAutoScroll(target, kBounceDuration);
}

void ScrollView::startAutoScroll(const Vec2& target, float duration) {
    autoStart_ = inner_->getPosition();
    autoTarget_ = target;
    autoDuration_ = duration;
    autoElapsed_ = 0.f;
    autoScrolling_ = true;
    // A glide without duration does not wait for a frame: update takes the progress as 1 and goes
    // straight to the target.
    if (duration <= 0.f) update(0.f);
}

void ScrollView::stopAutoScroll() { autoScrolling_ = false; }

void ScrollView::update(float dt) {
    // Listeners called below may release the view, which must last until the method ends.
    RefPtr<ScrollView> self(this);
    // Runs before the glide step, since a layout can change the container's size and position.
    refreshIfNeeded();
    if (!autoScrolling_ || dragging_) return;
    autoElapsed_ += dt;
    const float t = autoDuration_ <= 0.f ? 1.f : std::min(1.f, autoElapsed_ / autoDuration_);
    // Ease out: fast at first, settling gently.
    const float eased = 1.f - (1.f - t) * (1.f - t);
    // Halfway through the time eased is 0.75, so a glide from -340 to -300 is at -310. The last
    // step uses the target itself, free of rounding.
    const Vec2 pos = t >= 1.f ? autoTarget_ : autoStart_ + (autoTarget_ - autoStart_) * eased;
    // Cleared before the events, so a glide started by a listener is not cancelled here.
    if (t >= 1.f) autoScrolling_ = false;
    if (pos == inner_->getPosition()) return;
    inner_->setPosition(pos);
    sendScrollEvent(EventType::SCROLLING);
    reportArrivals();
}

// --- touches ----------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    // Moves and endings count only for the touch remembered here; others just pass on to Layout.
    dragTouchId_ = touch->getId();
    handlePressLogic(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (touch->getId() == dragTouchId_) handleMoveLogic(touch);
    Layout::onTouchMoved(touch, event);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ScrollView> self(this);
    if (touch->getId() == dragTouchId_) {
        // The id is forgotten before the release logic runs, as that may call listeners.
        dragTouchId_ = -1;
        handleReleaseLogic(touch);
    }
    Layout::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollView> self(this);
    if (touch->getId() == dragTouchId_) {
        dragTouchId_ = -1;
        // A cancelled touch adds no last move; the content settles from where it is.
        handleReleaseLogic(nullptr);
    }
    Layout::onTouchCancelled(touch, event);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!touch) return;
    switch (type) {
        case TouchEventType::BEGAN: handlePressLogic(touch); break;
        case TouchEventType::MOVED: {
            // The view already gets this touch through onTouchMoved, and handling it here too
            // would process the move twice.
            if (dragTouchId_ == touch->getId()) break;
            const Vec2 travel = touch->getLocation() - touch->getStartLocation();
            float distance = std::hypot(travel.x, travel.y);
            // Only travel along the scrolling axis counts, so a sideways swipe on a child in a
            // vertical view leaves the touch with the child.
            if (direction_ == Direction::VERTICAL) distance = std::fabs(travel.y);
            else if (direction_ == Direction::HORIZONTAL) distance = std::fabs(travel.x);
            else if (direction_ == Direction::NONE) distance = 0.f;
            EventListenerTouchOneByOne* own = getTouchListener();
            // Until the travel exceeds the limit the child keeps its touch. A view that takes no
            // touches, or has no registered listener, cannot claim it at all.
            if (distance <= kDragHandOffDistance || !isTouchEnabled() || !own || !own->isRegistered()) break;
            // The drag is ours from here: the child lets go, the view claims the touch.
            sender->loseTouchToContainer(touch);
            getEventDispatcher()->claimTouch(own, touch->getId());
            // From here on the view's own handlers accept this touch.
            dragTouchId_ = touch->getId();
            handleMoveLogic(touch);
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            // A tap on a child: the press ends without moving the content.
            if (dragTouchId_ != touch->getId()) handleReleaseLogic(nullptr);
            break;
    }
}

// --- children ---------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // Before init has made the container, children go to the view itself.
    if (!inner_ || child == inner_) Layout::addChild(child, localZOrder, tag);
    else inner_->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // The container and other direct children of the view go through Layout; the rest is looked
    // for on the container.
    if (child == inner_ || child->getParent() == this) Layout::removeChild(child, cleanup);
    else if (inner_) inner_->removeChild(child, cleanup);
}

void ScrollView::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Empties the container but keeps it, so the view can be filled again.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (inner_) inner_->removeAllChildrenWithCleanup(cleanup);
}

// Callers see the content as the view's children, without the container in between. This needs the
// container, so init must have succeeded.
const std::vector<Node*>& ScrollView::getChildren() const { return inner_->getChildren(); }

size_t ScrollView::getChildrenCount() const { return inner_->getChildrenCount(); }

Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }

}  // namespace engine::ui
