#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

namespace {
// Insertion counter shared by all nodes: equal z-orders keep this order.
uint64_t g_nextArrival = 1;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// The children a lifecycle walk goes through, held for the walk (a hook may
// remove them). One reused buffer per nesting depth, so a walk allocates only
// when the tree outgrows every earlier one.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const RefVector<Node>& children) : list_(acquire()) {
        list_.assign(children.begin(), children.end());
    }
    ~ChildSnapshot() {
        list_.clear();
        --depth();
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<RefPtr<Node>>& children() const { return list_; }

private:
    static std::deque<std::vector<RefPtr<Node>>>& buffers() { return Director::getInstance()->lifecycleWalkBuffers(); }
    static size_t& depth() { return Director::getInstance()->lifecycleWalkDepth(); }
    static std::vector<RefPtr<Node>>& acquire() {
        auto& all = buffers();
        if (depth() == all.size()) all.emplace_back();
        return all[depth()++];
    }
    std::vector<RefPtr<Node>>& list_;
};
}  // namespace

// --- AffineTransform ----------------------------------------------------------

bool AffineTransform::invert(AffineTransform& out) const {
    const double det = double(a) * d - double(b) * c;
    if (std::fabs(det) < 1e-12) {
        out = AffineTransform::identity();
        return false;
    }
    out.a = float(d / det);
    out.b = float(-b / det);
    out.c = float(-c / det);
    out.d = float(a / det);
    out.tx = float((double(c) * ty - double(d) * tx) / det);
    out.ty = float((double(b) * tx - double(a) * ty) / det);
    return true;
}

// --- the child index ------------------------------------------------------------

// A child whose subtree extent is a box no wider than a cell sits in the cell
// of its left edge (so it meets only that cell and the next); a child that
// paints anywhere, is wider, or lies beyond the cells' range sits in `always`;
// one that paints nothing sits nowhere. A child whose extent went stale waits
// in `stale` (still in its old place) until the next culling walk places it.
// The walk's candidates are kept across frames: a child that changes cells is
// taken out of them or put in at its place in child order, and only a camera
// that reaches other cells, or a reorder, gathers and sorts them afresh.
// (The children's binary search lives here too: it needs the same access.)
struct Node::ChildIndex {
    static constexpr float kCellWidth = 256.f;
    static constexpr float kMaxCoordinate = 1e9f;
    static constexpr int32_t kNowhere = INT32_MIN;
    static constexpr int32_t kAlways = INT32_MIN + 1;

    std::unordered_map<int32_t, std::vector<Node*>> cells;
    std::vector<Node*> always;
    std::vector<Node*> stale;
    // The walk's candidates in child order: every child in `always` or in
    // the cells foundFirst..foundLast, while `foundLive`.
    std::vector<Node*> found;
    bool foundLive = false;
    double foundFirst = 0.0, foundLast = 0.0;

    static bool before(const Node* n, const Node* c) {
        return n->localZOrder_ != c->localZOrder_ ? n->localZOrder_ < c->localZOrder_
                                                  : n->orderOfArrival_ < c->orderOfArrival_;
    }
    // A child's place in a list in child order, or npos. Children are sorted
    // by (z, arrival) and no two arrive together, so a binary search finds it.
    static size_t find(const std::vector<Node*>& children, const Node* child) {
        const auto at = std::lower_bound(children.begin(), children.end(), child, before);
        return at != children.end() && *at == child ? size_t(at - children.begin()) : RefVector<Node>::npos;
    }
    // Whether a child in `cell` is among the candidates.
    bool candidate(int32_t cell) const {
        return cell == kAlways || (cell != kNowhere && cell >= foundFirst && cell <= foundLast);
    }
    void addCandidate(Node* child) { found.insert(std::upper_bound(found.begin(), found.end(), child, before), child); }
    void dropCandidate(Node* child) {
        if (const size_t at = find(found, child); at != RefVector<Node>::npos) found.erase(found.begin() + long(at));
    }
    // The candidates as they stand after a child left `from` for `to`.
    void moveCandidate(Node* child, int32_t from, int32_t to) {
        if (!foundLive) return;
        const bool was = candidate(from), is = candidate(to);
        if (was && !is) dropCandidate(child);
        else if (is && !was) addCandidate(child);
    }
    static void erase(std::vector<Node*>& from, Node* child) {
        auto it = std::find(from.begin(), from.end(), child);
        if (it == from.end()) return;
        *it = from.back();
        from.pop_back();
    }
    void leaveCell(Node* child) {
        if (child->indexCell_ == kAlways) erase(always, child);
        else if (auto it = cells.find(child->indexCell_); it != cells.end()) erase(it->second, child);
        child->indexCell_ = kNowhere;
    }
    void enterCell(Node* child, int32_t cell) {
        child->indexCell_ = cell;
        if (cell == kAlways) always.push_back(child);
        else if (cell != kNowhere) cells[cell].push_back(child);
    }
    void unplace(Node* child) {
        const int32_t from = child->indexCell_;
        if (from == kNowhere) return;
        leaveCell(child);
        moveCandidate(child, from, kNowhere);
    }
    // Where the child belongs now.
    static int32_t cellOf(const Node* child) {
        const DrawExtent& e = child->getSubtreeExtent();
        if (e.kind == DrawExtent::Nothing) return kNowhere;
        const float minX = e.box.getMinX();
        if (e.kind == DrawExtent::Anywhere || !(e.box.size.width <= kCellWidth) || !(std::fabs(minX) < kMaxCoordinate))
            return kAlways;
        return static_cast<int32_t>(std::floor(minX / kCellWidth));
    }
    void markStale(Node* child) {
        if (child->indexStale_) return;
        child->indexStale_ = true;
        stale.push_back(child);
    }
    // A child that moves within its cell keeps its place (and the candidates stay valid).
    void placeStale() {
        for (Node* child : stale) {
            child->indexStale_ = false;
            const int32_t cell = cellOf(child);
            const int32_t from = child->indexCell_;
            if (cell == from) continue;
            if (from != kNowhere) leaveCell(child);
            enterCell(child, cell);
            moveCandidate(child, from, cell);
        }
        stale.clear();
    }
    void remove(Node* child) {
        unplace(child);
        if (child->indexStale_) erase(stale, child);
        child->indexStale_ = false;
    }
    // Every child that may meet [minX, maxX], in child order.
    void collect(float minX, float maxX) {
        // Cells beyond any placed one are all empty: clamping keeps the cell numbers in range.
        constexpr double kCellLimit = double(kMaxCoordinate / kCellWidth) + 2.0;
        const double first = std::clamp(std::floor(double(minX) / kCellWidth) - 1.0, -kCellLimit, kCellLimit);
        const double last = std::clamp(std::floor(double(maxX) / kCellWidth), -kCellLimit, kCellLimit);
        if (foundLive && first == foundFirst && last == foundLast) return;
        foundLive = true;
        foundFirst = first;
        foundLast = last;
        gather(first, last);
        std::sort(found.begin(), found.end(), before);
    }
    void gather(double first, double last) {
        found.assign(always.begin(), always.end());
        if (!(first <= last)) return;
        if (last - first + 1.0 > double(cells.size())) {
            for (const auto& [cell, members] : cells)
                if (cell >= first && cell <= last) found.insert(found.end(), members.begin(), members.end());
            return;
        }
        for (auto cell = static_cast<int32_t>(first); cell <= static_cast<int32_t>(last); ++cell)
            if (auto it = cells.find(cell); it != cells.end())
                found.insert(found.end(), it->second.begin(), it->second.end());
    }
};

void Node::childExtentChanged(Node* child) {
    if (index_) index_->markStale(child);
}

void Node::unindexChild(Node* child) {
    if (!index_) return;
    index_->remove(child);
    if (children_.size() < kMinChildrenForIndex / 2) dropIndex();
}

void Node::dropIndex() {
    if (!index_) return;
    for (Node* child : children_) {
        child->indexCell_ = ChildIndex::kNowhere;
        child->indexStale_ = false;
    }
    index_.reset();
}

// --- creation -------------------------------------------------------------------

Node::Node() : orderOfArrival_(g_nextArrival++) {}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    dropIndex();  // a child kept elsewhere carries no place in this node's index
    for (Node* child : children_.raw()) {
        child->parent_ = nullptr;
        child->worldChanged();  // a child kept elsewhere now stands alone
    }
    children_.clear();
    Director* director = Director::getInstance();
    if (listenersBelow_) director->getEventDispatcher()->orderChanged();  // children kept elsewhere left the tree
    director->getActionManager()->forgetTarget(this);
    director->getScheduler()->forgetTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- tree -----------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZOrder_, child->tag_);
    else addChild(child, 0, INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: the child already has a parent; ignored");
        return;
    }
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("Node::addChild: a node cannot be added under itself; ignored");
            return;
        }
    }
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = g_nextArrival++;
    insertChild(child);
    if (child->listenersBelow_) getEventDispatcher()->subtreeAttached(child);
    child->worldChanged();
    childExtentChanged(child);
    contentsChanged();
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child) {
    // The newest arrival of its z: after every child of lower or equal z.
    children_.insert(insertionIndex(child->localZOrder_), child);
}

size_t Node::insertionIndex(int localZOrder) const {
    const auto& children = children_.raw();
    const auto at = std::upper_bound(children.begin(), children.end(), localZOrder,
                                     [](int z, const Node* n) { return z < n->localZOrder_; });
    return size_t(at - children.begin());
}

const std::vector<Node*>& Node::getChildren() const { return children_.raw(); }

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* scene = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(scene);
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    const size_t index = ChildIndex::find(children_.raw(), child);
    if (index == children_.npos) return;
    detachChild(child, index, cleanup);
}

void Node::detachChild(Node* child, size_t, bool cleanup) {
    // Hold the child: its exit hook may drop other references to it.
    RefPtr<Node> keep(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The hooks may have changed the child list; find the child again.
    const size_t index = ChildIndex::find(children_.raw(), child);
    if (index == children_.npos || child->parent_ != this) return;
    children_.erase(index);  // `keep` holds the child until the end
    unindexChild(child);
    if (child->listenersBelow_) getEventDispatcher()->subtreeDetaching(child);
    child->parent_ = nullptr;
    child->worldChanged();
    contentsChanged();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    dropIndex();
    RefVector<Node> old;
    old.swap(children_);
    if (listenersBelow_) getEventDispatcher()->orderChanged();
    contentsChanged();
    for (Node* child : old.raw()) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        if (child->listenersBelow_) getEventDispatcher()->subtreeDetaching(child);
        child->parent_ = nullptr;
        child->worldChanged();
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    const size_t from = ChildIndex::find(children_.raw(), child);
    if (from == children_.npos) return;
    // The newest arrival of its z: after every other child of lower or equal z
    // (found while the list is still in order, the child at its old place).
    size_t to = insertionIndex(localZOrder);
    if (to > from) --to;
    children_.move(from, to);
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextArrival++;
    if (child->listenersBelow_) getEventDispatcher()->orderChanged();
    if (index_) index_->foundLive = false;  // the candidates' order changed
}

void Node::setLocalZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else localZOrder_ = z;
}

// --- geometry -------------------------------------------------------------------

void Node::transformChanged() {
    toParentDirty_ = true;
    worldChanged();
    extentChanged();
}

void Node::worldChanged() {
    if (toWorldDirty_) return;
    toWorldDirty_ = true;
    for (Node* child : children_) child->worldChanged();
}

void Node::extentChanged() {
    // Already stale: the parent's own-space box, made from this one, is stale as well, or the parent
    // answers "anywhere" without having asked this child (too many children, or one that paints
    // anywhere) until a change that reports. Either way nothing above needs telling again.
    if (extentDirty_) return;
    extentDirty_ = true;
    if (parent_) parent_->childExtentChanged(this);
    if (parent_) parent_->contentsChanged();
    else if (extentOwner_) extentOwner_->drawExtentChanged();  // the owner paints this node as its own
}

void Node::contentsChanged() {
    if (localDirty_) return;  // the mapped box is stale already
    localDirty_ = true;
    extentChanged();
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformChanged();
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    transformChanged();
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    transformChanged();
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();
    drawExtentChanged();  // what a node paints mostly follows its size
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    transformChanged();
}
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformChanged();
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformChanged();
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformChanged();
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}
void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }
void Node::setColor(const Color3B& color) { color_ = color; }
void Node::setVisible(bool visible) {
    if (visible != visible_ && listenersBelow_) getEventDispatcher()->orderChanged();
    visible_ = visible;
}

bool Node::isVisibleInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

const AffineTransform& Node::computeNodeToParentTransform() const {
    toParentDirty_ = false;
    // Most nodes never turn: skip the trigonometry (cos 0 and sin 0 are exact).
    float cs = 1.f, sn = 0.f;
    if (rotation_ != 0.f || std::signbit(rotation_)) {
        const float rad = rotation_ * kDegToRad;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // Clockwise rotation with y up, applied after the scale.
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    const Vec2 a = getAnchorPointInPoints();
    const Vec2 base = ignoreAnchorForPosition_ ? position_ + a : position_;
    t.tx = base.x - (t.a * a.x + t.c * a.y);
    t.ty = base.y - (t.b * a.x + t.d * a.y);
    toParent_ = t;
    return toParent_;
}

const AffineTransform& Node::computeNodeToWorldTransform() const {
    toWorld_ =
        parent_ ? parent_->getNodeToWorldTransform().concat(getNodeToParentTransform()) : getNodeToParentTransform();
    toWorldDirty_ = false;
    return toWorld_;
}

AffineTransform Node::getWorldToNodeTransform() const {
    AffineTransform inv;
    getNodeToWorldTransform().invert(inv);
    return inv;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                             t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool Node::hitTest(const Vec2& worldPoint) const {
    AffineTransform inv;
    if (!getNodeToWorldTransform().invert(inv)) return false;
    const Vec2 p = inv.apply(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

// --- lifecycle ------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    const ChildSnapshot snapshot(children_);
    for (const auto& child : snapshot.children())
        if (child->parent_ == this && !child->running_) child->onEnter();
    resume();
}

void Node::onExit() {
    pause();
    running_ = false;
    const ChildSnapshot snapshot(children_);
    for (const auto& child : snapshot.children())
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    const ChildSnapshot snapshot(children_);
    for (const auto& child : snapshot.children()) child->cleanup();
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// --- scheduling -------------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdate() { getScheduler()->scheduleNodeUpdate(this, !running_); }

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

bool Node::isScheduledUpdate() const { return getScheduler()->isScheduledUpdate(const_cast<Node*>(this)); }

// The node is held for each call (the scheduler retains it), not by a wrapping closure.
void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, key, !running_, this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    getScheduler()->scheduleOnce(std::move(callback), this, delay, key, !running_, this);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// --- actions ----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) {
    if (action && action->getTarget() == this) getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// --- drawing ------------------------------------------------------------------------

void Node::visit(RenderList& list) { visit(list, AffineTransform::identity()); }

void Node::draw(RenderList&, const AffineTransform&) {}

DrawExtent Node::getDrawExtent() const {
    // A subclass may draw; only a plain node is known to draw nothing.
    return typeid(*this) == typeid(Node) ? DrawExtent{DrawExtent::Nothing, {}} : DrawExtent{};
}

namespace {
// The axis-aligned hull of `box` mapped through `t` (most transforms neither
// turn nor shear: two multiplications an axis then).
inline Rect mapBox(const Rect& box, const AffineTransform& t) {
    float minX, maxX, minY, maxY;
    if (t.b == 0.f && t.c == 0.f) {
        const float x0 = t.a * box.getMinX() + t.tx;
        const float x1 = t.a * box.getMaxX() + t.tx;
        const float y0 = t.d * box.getMinY() + t.ty;
        const float y1 = t.d * box.getMaxY() + t.ty;
        minX = std::min(x0, x1);
        maxX = std::max(x0, x1);
        minY = std::min(y0, y1);
        maxY = std::max(y0, y1);
    } else {
        const Vec2 corners[4] = {t.apply({box.getMinX(), box.getMinY()}), t.apply({box.getMaxX(), box.getMinY()}),
                                 t.apply({box.getMinX(), box.getMaxY()}), t.apply({box.getMaxX(), box.getMaxY()})};
        minX = maxX = corners[0].x;
        minY = maxY = corners[0].y;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}
}  // namespace

DrawExtent Node::computeLocalExtent() const {
    if (children_.size() > kMaxChildrenForExtent) return DrawExtent{};
    if (ownDirty_) {
        ownDirty_ = false;
        ownExtent_ = getDrawExtent();
    }
    DrawExtent local = ownExtent_;
    if (local.kind == DrawExtent::Anywhere) return local;
    for (const Node* child : children_) {
        const DrawExtent& e = child->getSubtreeExtent();
        if (e.kind == DrawExtent::Anywhere) return e;
        local.unite(e);
    }
    return local;
}

const DrawExtent& Node::computeSubtreeExtent() const {
    extentDirty_ = false;
    if (localDirty_) {
        localDirty_ = false;
        localExtent_ = computeLocalExtent();
    }
    subtreeExtent_ = localExtent_;
    if (localExtent_.kind == DrawExtent::Box) subtreeExtent_.box = mapBox(localExtent_.box, getNodeToParentTransform());
    return subtreeExtent_;
}

// The list's rectangle, with and without the slack, in the visited node's
// space when its transform neither turns nor shears (the child's extent is
// then compared as it is), else in world space.
struct Node::ChildView {
    bool culling = false;
    bool local = false;
    Rect outer, inner;
    const AffineTransform* transform = nullptr;
};

namespace {
// Two pixels of slack for the rasteriser's edges.
constexpr float kCullSlack = 2.f;

Rect grown(const Rect& r, float by) {
    return Rect(r.getMinX() - by, r.getMinY() - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

// The world rectangle `r` in the space that `t` maps to world (t axis-aligned and invertible).
Rect unmapAxisAligned(const Rect& r, const AffineTransform& t) {
    // Dividing by one changes nothing: a transform that only moves skips it.
    const bool moves = t.a == 1.f && t.d == 1.f;
    float x0 = r.getMinX() - t.tx, x1 = r.getMaxX() - t.tx;
    float y0 = r.getMinY() - t.ty, y1 = r.getMaxY() - t.ty;
    if (!moves) {
        x0 /= t.a;
        x1 /= t.a;
        y0 /= t.d;
        y1 /= t.d;
    }
    return Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}
}  // namespace

[[gnu::always_inline]] inline Node::Placement Node::placementOf(const Node* child, const ChildView& view) {
    const DrawExtent& e = child->getSubtreeExtent();
    if (e.kind == DrawExtent::Anywhere) return Placement::Across;
    if (e.kind == DrawExtent::Nothing) return Placement::Outside;
    const Rect b = view.local ? e.box : mapBox(e.box, *view.transform);
    if (b.getMaxX() < view.outer.getMinX() || b.getMinX() > view.outer.getMaxX() ||
        b.getMaxY() < view.outer.getMinY() || b.getMinY() > view.outer.getMaxY())
        return Placement::Outside;
    const bool inside = b.getMinX() >= view.inner.getMinX() && b.getMaxX() <= view.inner.getMaxX() &&
                        b.getMinY() >= view.inner.getMinY() && b.getMaxY() <= view.inner.getMaxY();
    return inside ? Placement::Inside : Placement::Across;
}

// Inline: called for every child the walk checks.
[[gnu::always_inline]] inline void Node::visitChild(Node* child, RenderList& list, const AffineTransform& transform,
                                                    const ChildView& view) {
    if (!child->visible_) return;
    if (!view.culling) {
        child->visit(list, transform);
        return;
    }
    switch (placementOf(child, view)) {
        case Placement::Outside: return;
        case Placement::Across: child->visit(list, transform); return;
        case Placement::Inside:
            list.pauseCulling();
            child->visit(list, transform);
            list.resumeCulling();
            return;
    }
}

void Node::visit(RenderList& list, const AffineTransform& parentTransform) {
    if (!visible_) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Most drawn nodes are leaves: nothing to check.
    if (children_.empty()) {
        draw(list, transform);
        return;
    }
    ChildView view;
    view.culling = list.isCulling();
    if (view.culling) {
        const Rect& screen = list.getCullRect();
        // Taking the rectangle into this node's space costs more than mapping one or two children out.
        view.local = children_.size() > 2 && transform.b == 0.f && transform.c == 0.f && transform.a != 0.f &&
                     transform.d != 0.f;
        if (view.local) {
            view.outer = unmapAxisAligned(grown(screen, kCullSlack), transform);
            view.inner = unmapAxisAligned(screen, transform);
        } else {
            view.outer = grown(screen, kCullSlack);
            view.inner = screen;
            view.transform = &transform;
        }
    }
    if (view.culling && view.local && children_.size() >= kMinChildrenForIndex) {
        visitIndexed(list, transform, view);
        return;
    }
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) visitChild(children_[i], list, transform, view);
    draw(list, transform);
    for (; i < children_.size(); ++i) visitChild(children_[i], list, transform, view);
}

void Node::visitIndexed(RenderList& list, const AffineTransform& transform, const ChildView& view) {
    if (!index_) {
        index_ = std::make_unique<ChildIndex>();
        for (Node* child : children_) {
            child->indexCell_ = ChildIndex::kNowhere;
            index_->markStale(child);
        }
    }
    index_->placeStale();
    // Whatever the index leaves out lies outside the rectangle; the rest is
    // visited as the plain walk would, in child order.
    index_->collect(view.outer.getMinX(), view.outer.getMaxX());
    const std::vector<Node*>& found = index_->found;
    size_t i = 0;
    for (; i < found.size() && found[i]->localZOrder_ < 0; ++i) visitChild(found[i], list, transform, view);
    draw(list, transform);
    for (; i < found.size(); ++i) visitChild(found[i], list, transform, view);
}

// --- dumps --------------------------------------------------------------------------

std::string Node::getDumpClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Drop the namespaces (outside any template argument list).
    int depth = 0;
    size_t cut = std::string::npos;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return cut == std::string::npos ? name : name.substr(cut);
}

}  // namespace engine
