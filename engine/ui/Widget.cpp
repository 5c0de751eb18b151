/*
 * Turns the touches of a UI element into press, move, release and cancel events, and draws its
 * renderers, which are held apart from its child nodes. A claimed touch is followed by its id
 * until it ends, is cancelled or is lost to a scroll container; the nearest enclosing container
 * sees each touch step before the widget sends its own event. highlighted_ also records whether
 * the finger is over the widget, which decides between release and cancel. Size changes pass
 * through applyContentSize, so subclasses can lay out again in onSizeChanged.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/core/Touch.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

Widget::Widget() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() { return Node::init(); }

Widget::~Widget() {
    // The listener's lambdas hold a plain this pointer, so it must be gone before the widget is.
    // Renderers may outlive the widget through other references, hence the owner reset below.
    unregisterListener();
    for (Node* renderer : renderers_)
        if (renderer->getExtentOwner() == this) renderer->setExtentOwner(nullptr);
}

// --- touch state ------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) registerListener();
    else unregisterListener();
}

void Widget::registerListener() {
    // Makes repeated calls harmless: both setTouchEnabled and onEnter come here.
    if (listener_ && listener_->isRegistered()) return;
    // A listener dropped by a clean-up is replaced rather than re-registered.
    listener_ = EventListenerTouchOneByOne::create();
    // Carries over a flag set while there was no listener.
    listener_->setSwallowTouches(swallowTouches_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::unregisterListener() {
    if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
    listener_.reset();
}

// Also overwrites bright_, so a setBright(false) made earlier is lost on setEnabled(true). A press
// in progress is not cancelled here; onTouchEnded checks enabled_ at the release.
void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    bright_ = enabled;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::containsWorldPoint(const Vec2& worldPoint) const { return Node::hitTest(worldPoint); }

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Starts at the parent, so the widget's own clipping does not count. A single clipping
    // ancestor that misses the point is enough to refuse it: a button half scrolled out of a list
    // cannot be pressed on its hidden half.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        const auto* layout = dynamic_cast<const Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->Node::hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::canClaimTouchAt(const Vec2& worldPoint) const {
    if (!touchEnabled_ || !enabled_ || !isVisibleInHierarchy()) return false;
    return containsWorldPoint(worldPoint) && isClippingParentContainsPoint(worldPoint);
}

Widget* Widget::findScrollContainer() const {
    // The nearest container wins when they are nested. Since the search starts at the parent, a
    // scroll container finds an outer one, not itself.
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n); w && w->isScrollContainer()) return w;
    return nullptr;
}

// --- touch steps ------------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!canClaimTouchAt(touch->getLocation())) return false;
    // Callbacks below may drop the last reference to the widget, or to the container, so both are
    // held until the step is done.
    RefPtr<Widget> self(this);
    touchId_ = touch->getId();
    touchLost_ = false;
    setHighlighted(true);
    if (Widget* container = findScrollContainer()) {
        RefPtr<Widget> hold(container);
        container->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touchLost_ || touch->getId() != touchId_) return;
    RefPtr<Widget> self(this);
    const Vec2 p = touch->getLocation();
    // Sliding off clears the highlight and sliding back restores it, so only the finger's place at
    // its last step counts for the release.
    setHighlighted(containsWorldPoint(p) && isClippingParentContainsPoint(p));
    if (Widget* container = findScrollContainer()) {
        RefPtr<Widget> hold(container);
        container->interceptTouchEvent(TouchEventType::MOVED, this, touch);
    }
    // The container may have taken the touch during the call above. CANCELED has then been sent
    // already, and no MOVED may follow it.
    if (!touchLost_) moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touchLost_ || touch->getId() != touchId_) return;
    RefPtr<Widget> self(this);
    // Reset before any callback, so a further step of this touch fails the id test.
    touchId_ = -1;
    if (Widget* container = findScrollContainer()) {
        RefPtr<Widget> hold(container);
        container->interceptTouchEvent(TouchEventType::ENDED, this, touch);
    }
    // Disabled or hidden while the finger was down: the press does not count.
    const bool pressed = highlighted_ && enabled_ && touchEnabled_ && isVisibleInHierarchy();
    // Clears highlighted_, so pressed has to be read before this.
    setHighlighted(false);
    if (pressed) releaseUpEvent();
    else cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touchLost_ || touch->getId() != touchId_) return;
    RefPtr<Widget> self(this);
    touchId_ = -1;
    if (Widget* container = findScrollContainer()) {
        RefPtr<Widget> hold(container);
        container->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    }
    setHighlighted(false);
    cancelUpEvent();
}

// Takes the running touch away from the widget and ends its press with CANCELED. touchLost_ stays
// set until the next claimed touch, so a second call does nothing and CANCELED is sent once. With
// a null touch the dispatcher is not told, but the press still ends.
void Widget::loseTouchToContainer(Touch* touch) {
    if (touchLost_) return;
    RefPtr<Widget> self(this);
    touchLost_ = true;
    touchId_ = -1;
    if (listener_ && touch) getEventDispatcher()->releaseTouch(listener_.get(), touch->getId());
    setHighlighted(false);
    cancelUpEvent();
}

// Does nothing here; scroll containers override it to follow touches that begin on their
// descendants.
void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

void Widget::pushDownEvent() { sendTouchEvent(TouchEventType::BEGAN); }
void Widget::moveEvent() { sendTouchEvent(TouchEventType::MOVED); }
void Widget::releaseUpEvent() { sendTouchEvent(TouchEventType::ENDED); }
void Widget::cancelUpEvent() { sendTouchEvent(TouchEventType::CANCELED); }

void Widget::sendTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    // The callback may replace itself (or drop this widget); call a copy.
    TouchCallback callback = touchCallback_;
    callback(this, type);
}

// --- size -------------------------------------------------------------------------

void Widget::setContentSize(const Size& size) {
    // A size set explicitly ends automatic sizing. Code that sizes the widget to its content must
    // call applyContentSize instead, which leaves the flag alone.
    ignoreSize_ = false;
    applyContentSize(size);
}

void Widget::applyContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

// Switching it on takes the renderer's size at once; switching it off keeps the current size.
void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    if (ignore) applyContentSize(getVirtualRendererSize());
}

void Widget::adaptToRendererSize(const Size& pictureSize) {
    // A widget with a fixed size of 100 x 40 keeps it when its picture turns out to be 64 x 64.
    if (ignoreSize_) applyContentSize(pictureSize);
}

// --- lifecycle --------------------------------------------------------------------

void Widget::onEnter() {
    // A removal with clean-up drops the listener; a widget added again keeps
    // taking touches.
    if (touchEnabled_) registerListener();
    Node::onEnter();
}

void Widget::onExit() {
    // A finger down on a widget that leaves the scene is forgotten.
    if (highlighted_) setHighlighted(false);
    // Later steps of that touch fail the id test, so the touch listener gets neither ENDED nor
    // CANCELED for it.
    touchId_ = -1;
    Node::onExit();
}

// --- renderers --------------------------------------------------------------------

void Widget::addRenderer(Node* renderer) { insertRenderer(renderers_.size(), renderer); }

void Widget::insertRenderer(size_t index, Node* renderer) {
    if (!renderer || renderers_.contains(renderer)) return;
    // An index past the end is clamped and appends. The order matters: visit draws the renderers
    // from first to last.
    renderers_.insert(std::min(index, renderers_.size()), renderer);
    renderer->setExtentOwner(this);
    drawExtentChanged();
}

void Widget::removeRenderer(Node* renderer) {
    if (!renderer || !renderers_.contains(renderer)) return;
    // Done before the erase, which may release the last reference to the renderer. The check
    // leaves an owner set by someone else in place.
    if (renderer->getExtentOwner() == this) renderer->setExtentOwner(nullptr);
    renderers_.eraseObject(renderer);
    drawExtentChanged();
}

DrawExtent Widget::getDrawExtent() const {
    DrawExtent out = DrawExtent::nothing();
    for (const Node* renderer : renderers_) {
        const DrawExtent& e = renderer->getSubtreeExtent();
        // Nothing can widen Anywhere, so the rest need not be looked at. With no renderers the
        // result is nothing().
        if (e.kind == DrawExtent::Anywhere) return e;
        out.unite(e);
    }
    return out;
}

void Widget::centreRenderer(Node* renderer) const {
    if (!renderer) return;
    renderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor in the middle, content of 200 x 50 puts the renderer at (100, 25).
    renderer->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

Node* Widget::createPicture(const std::string& name, TextureResType type, bool scale9) {
    // An empty name means no picture is wanted: nullptr without a log line. A name that cannot be
    // loaded also gives nullptr, but is logged, so callers must handle null either way.
    if (name.empty()) return nullptr;
    Node* picture = nullptr;
    if (type == TextureResType::PLIST) {
        picture = scale9 ? static_cast<Node*>(Scale9Sprite::createWithSpriteFrameName(name))
                         : static_cast<Node*>(Sprite::createWithSpriteFrameName(name));
    } else {
        picture = scale9 ? static_cast<Node*>(Scale9Sprite::create(name)) : static_cast<Node*>(Sprite::create(name));
    }
    if (!picture) {
        // Limits the log to the first report for each name, since the same picture may be asked
        // for many times.
        if (SpriteFrameCache::getInstance()->firstMissingReport("ui picture " + name))
            log("ui: picture \"%s\" (%s) not found; the widget shows nothing for it", name.c_str(), resTypeName(type));
    }
    return picture;
}

void Widget::visit(RenderList& list, const AffineTransform& parentTransform) {
    // Needed here as well as in Node::visit, or a hidden widget would still draw its renderers.
    if (!isVisible()) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    for (Node* renderer : renderers_) renderer->visit(list, transform);
    // Comes after the renderers, so children are drawn on top of them. It gets parentTransform,
    // not transform, because Node::visit applies the widget's own transform itself.
    Node::visit(list, parentTransform);
}

}  // namespace engine::ui
