// The scene-graph node: tree, transform, visibility, lifecycle hooks, and the
// node-side entry points to the scheduler, the action manager and the event
// dispatcher.
//
// Tree: children are kept ordered by local z-order, then by insertion order
// (a child added later with the same z lies above the earlier ones; a
// reorder counts as a new insertion). The parent owns its children (a
// RefVector): adding retains the child, removing releases it.
//
// Transform: a point p of the node's own space (origin at its lower-left
// corner, content size w x h) maps into the parent's space as
//     parent = position - A + R(S(p - a)) + a        with A = a when the
// node is positioned by its anchor (the default), A = 0 when it ignores the
// anchor for positioning (layers and scenes). Here a is the anchor in points
// (anchor x w, anchor y h), S the scale (x, y) and R a CLOCKWISE rotation by
// `rotation` degrees (y up). So scale and rotation always pivot about the
// anchor; a layer, whose anchor is its centre, grows about its centre while
// its position stays its lower-left corner.
//
// Lifecycle: a node is "running" while it is in the scene the director is
// displaying. onEnter runs when it becomes running (added to a running
// parent, or its scene becomes the displayed one again after a pop), onExit
// when it stops (removed, or its scene covered or replaced). A node that is
// not running has its per-frame update, timers and actions suspended: work
// started on it meanwhile waits until it runs. Overrides must call the base.
//
// Removal with clean-up stops the node's actions, timers and touch/key
// listeners, for the whole subtree. A node stays valid until its own update,
// action step or listener callback returns, even if that call removes it
// (the engine holds a reference for the duration of the call).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Action;
class Scene;
class Touch;
class Scheduler;
class ActionManager;
class EventDispatcher;
class RenderList;

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * other: apply `other` first, then this. Inline: the walk does one per node.
    constexpr AffineTransform concat(const AffineTransform& o) const {
        AffineTransform r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    float determinant() const { return a * d - b * c; }
    // The inverse; false (and identity) when the transform is singular.
    bool invert(AffineTransform& out) const;
    bool operator==(const AffineTransform& o) const = default;
};

class Texture2D;

// What a draw command asks the backend to draw. Each kind is drawn by one
// function of the backend; the node that emitted the command carries the
// kind's details (its frame, text, shapes...) unless the command holds them.
enum class DrawKind : uint8_t {
    SPRITE,        // a Sprite's frame (trimmed, turned, flipped), tinted
    NINE_SLICE,    // a Scale9Sprite
    PROGRESS,      // a ProgressTimer (bar or radial)
    TEXT,          // a Label, with its shadow and outline
    CHAR_MAP,      // a LabelAtlas
    FILL,          // `colour` over the node's box (a colour layer)
    GRADIENT,      // a LayerGradient
    SHAPES,        // a DrawNode's filled shapes
    TILES,         // a TMXLayer's tiles
    CLIP_STENCIL,  // begins a clip to a ClippingNode's stencil (inverted or not)
    CLIP_BOX,      // begins a clip to the node's box (0, 0, content size)
    CLIP_END,      // ends the innermost clip
    SKELETON,      // a SkeletonAnimation, drawn part by part
    PARTICLES,     // a ParticleSystem's live particles
    QUAD,          // one textured or coloured quad, all in `quad`
};

// A textured or coloured quadrilateral in world space: what skeleton parts,
// particles and other free-form pictures are drawn as.
struct DrawQuad {
    // The picture (nullptr: a plain coloured quad) and the part of it shown,
    // in texture pixels from its top-left; the part's size is its upright
    // size. `rotated`: stored turned a quarter clockwise in the texture, so
    // it occupies size.height x size.width there.
    const Texture2D* texture = nullptr;
    Rect source;
    bool rotated = false;
    // World corners of the part's lower-left, lower-right, upper-right and
    // upper-left (a parallelogram: the image of a rectangle by an affine map).
    Vec2 corners[4];
    Color4B colour;         // tint and alpha (multiplied with each texel)
    bool additive = false;  // added to what is there instead of blended over
    bool operator==(const DrawQuad& o) const = default;
};

// One entry of the render list: what a frame draws, in order.
struct RenderCommand {
    DrawKind kind = DrawKind::FILL;
    const class Node* node = nullptr;  // who emitted it
    AffineTransform transform;         // node space -> world (design) space
    uint8_t opacity = 255;             // the node's own opacity (no cascading)
    Color4B colour;                    // FILL: the colour (opacity included)
    DrawQuad quad;                     // QUAD only
    // Two lists that compare equal draw the same frame.
    bool operator==(const RenderCommand& o) const = default;
};

// The ordered draw list a visit produces (back to front). Clips nest: each
// CLIP_STENCIL or CLIP_BOX is closed by one CLIP_END.
class RenderList {
public:
    // The world rectangle the list is drawn into. A list with one leaves out
    // subtrees whose drawing provably lies outside it; without one (the
    // default) every visible node is listed.
    void setCullRect(const Rect& rect) {
        cullRect_ = rect;
        culling_ = true;
    }
    bool isCulling() const { return culling_ && cullingPaused_ == 0; }
    // A walk inside a subtree wholly within the rectangle checks nothing below it.
    void pauseCulling() { ++cullingPaused_; }
    void resumeCulling() { --cullingPaused_; }
    const Rect& getCullRect() const { return cullRect_; }

    void add(DrawKind kind, const Node* node, const AffineTransform& transform, uint8_t opacity) {
        // Copying a blank whole is cheaper than building it field by field.
        static constexpr RenderCommand kBlank{};
        RenderCommand& c = commands_.emplace_back(kBlank);
        c.kind = kind, c.node = node, c.transform = transform, c.opacity = opacity;
    }
    void addFill(const Node* node, const AffineTransform& transform, const Color4B& colour) {
        add(DrawKind::FILL, node, transform, colour.a);
        commands_.back().colour = colour;
    }
    void addQuad(const Node* node, const DrawQuad& quad) {
        add(DrawKind::QUAD, node, AffineTransform::identity(), quad.colour.a);
        commands_.back().quad = quad;
    }
    const std::vector<RenderCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }
    void clear() { commands_.clear(); }

private:
    std::vector<RenderCommand> commands_;
    Rect cullRect_;
    bool culling_ = false;
    int cullingPaused_ = 0;
};

// What a node's own draw() can paint, in the node's own space: nothing, only
// inside `box`, or anything anywhere (the safe answer for an unknown kind).
struct DrawExtent {
    enum Kind : uint8_t { Nothing, Box, Anywhere };
    Kind kind = Anywhere;
    Rect box;

    static constexpr DrawExtent nothing() { return {Nothing, {}}; }
    // A box of size `s` and a unit more each side (a placeholder's outline is drawn across its edge).
    static constexpr DrawExtent padded(const Size& s) { return {Box, Rect(-1.f, -1.f, s.width + 2.f, s.height + 2.f)}; }
    // Grows this extent to hold `other` too (anywhere holds everything).
    constexpr void unite(const DrawExtent& other) {
        if (kind == Anywhere || other.kind == Nothing) return;
        if (kind == Nothing || other.kind == Anywhere) {
            *this = other;
            return;
        }
        box = other.box.unionWith(box);
    }
};

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Prefer create(); a subclass's create() constructs, inits and autoreleases.
    Node();
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree -------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Children in z-order, then insertion order (the draw order, back to front).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    // First child (in child order) with that tag, or nullptr.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    // The nearest Scene among this node and its ancestors, or nullptr.
    Scene* getScene() const;

    // Both remove with clean-up.
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    // Removes the first child with that tag.
    virtual void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Changes a child's z-order; it then lies above the children of equal z.
    virtual void reorderChild(Node* child, int localZOrder);

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Rises with every insertion or reorder: equal z-orders draw in this order.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- geometry ---------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Normalised anchor: (0,0) lower-left ... (1,1) upper-right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // Layers and scenes: the position is the lower-left corner, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    // Uniform scale sets both axes.
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (meaningful as "the" scale when both axes are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, positive = clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- appearance -------------------------------------------------------
    // Opacity and colour belong to this node only; they do not cascade.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // A subclass may take this slot over (e.g. to tint a skeleton).
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // This node and every ancestor visible.
    bool isVisibleInHierarchy() const;

    // --- transforms and hit tests -----------------------------------------
    // Both are cached and recomputed only after a change of position, scale,
    // rotation, anchor, size or parent (of this node or, for the world
    // transform, of an ancestor).
    const AffineTransform& getNodeToParentTransform() const {
        return toParentDirty_ ? computeNodeToParentTransform() : toParent_;
    }
    const AffineTransform& getNodeToWorldTransform() const {
        return toWorldDirty_ ? computeNodeToWorldTransform() : toWorld_;
    }
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle (0,0,w,h) in the parent's space (axis-aligned hull).
    Rect getBoundingBox() const;
    // Whether a world (design) point falls on the content rectangle, through
    // the real transforms of this node and its ancestors (closed edges).
    // False when some scale is zero.
    bool hitTest(const Vec2& worldPoint) const;

    // --- lifecycle --------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its subtree.
    virtual void cleanup();

    // --- per-frame update and timers --------------------------------------
    // Called every frame while scheduled and running (see Director.h, step 3).
    virtual void update(float dt);
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isScheduledUpdate() const;
    // An interval timer under `key` (one per key; re-scheduling a key changes
    // its interval). The first call comes one interval after scheduling;
    // interval 0 means every frame. The callback gets the time since its
    // previous call.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // Fires once, `delay` seconds after scheduling.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every timer and the per-frame update.
    void unscheduleAllCallbacks();
    // Suspends / resumes this node's update, timers and actions (onExit /
    // onEnter do this; the game rarely needs it directly).
    virtual void pause();
    virtual void resume();

    // --- actions ----------------------------------------------------------
    // Starts `action` on this node (see Action.h for the timing); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- drawing (headless) -------------------------------------------------
    // Walks the subtree into `list` in draw order: children with negative z,
    // then this node's draw, then the others. Hidden nodes and their
    // subtrees are skipped, and so, when the list culls, is a child whose
    // whole subtree's drawing lies outside the list's rectangle.
    // `parentTransform` maps the parent's space to world.
    virtual void visit(RenderList& list, const AffineTransform& parentTransform);
    void visit(RenderList& list);
    // Adds this node's own drawing to the list; a plain node draws nothing.
    virtual void draw(RenderList& list, const AffineTransform& transform);
    // Where draw() can paint. A node of exactly this class paints nothing; any
    // other class paints anywhere unless it says better. A class that says
    // better reports each change of it through drawExtentChanged() (a change
    // of the content size counts without it). Asked again only after one.
    virtual DrawExtent getDrawExtent() const;
    // A box (in the parent's space) around everything this subtree can paint,
    // or Anywhere. Cached; a node with many children answers Anywhere without
    // looking at them (such a node is never worth culling as a whole).
    const DrawExtent& getSubtreeExtent() const { return extentDirty_ ? computeSubtreeExtent() : subtreeExtent_; }
    static constexpr size_t kMaxChildrenForExtent = 16;
    // A node with at least this many children keeps them bucketed by where
    // they paint, so that a culling walk looks only at those near the screen.
    static constexpr size_t kMinChildrenForIndex = 32;
    // A node drawn by `owner` without being its child (a widget's renderer)
    // reports its extent's changes to it, as a child would; nullptr stops.
    // The owner clears this before it lets the node go.
    void setExtentOwner(Node* owner) { extentOwner_ = owner; }
    Node* getExtentOwner() const { return extentOwner_; }

    // --- dumps --------------------------------------------------------------
    // Class name for dumps: the dynamic type without namespace.
    virtual std::string getDumpClassName() const;

    // --- engine services --------------------------------------------------
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    void detachChild(Node* child, size_t index, bool cleanup);
    // A subclass whose getDrawExtent() answer changed says so here.
    void drawExtentChanged() {
        ownDirty_ = true;
        contentsChanged();
    }

private:
    const AffineTransform& computeNodeToParentTransform() const;
    const AffineTransform& computeNodeToWorldTransform() const;
    // The world transform of this subtree went stale (a node's is clean only
    // while its parent's is, so a stale node's subtree is stale already).
    void worldChanged();
    const DrawExtent& computeSubtreeExtent() const;
    // What this node and its children paint, in this node's space.
    DrawExtent computeLocalExtent() const;
    // The local transform changed: both cached transforms and the extent go stale.
    void transformChanged();
    // This subtree's box in the parent's space is stale: so are the parent's
    // (or extent owner's) own-space box and everything above it.
    void extentChanged();
    // What this node or one of its children paints changed: its own-space box is stale too.
    void contentsChanged();
    // Inserts into children_ after every child of lower or equal z.
    void insertChild(Node* child);
    // Where a child of that z goes: after every child of lower or equal z.
    size_t insertionIndex(int localZOrder) const;
    // Where the child's whole subtree paints against the list's rectangle,
    // this node's world transform being `transform`.
    enum class Placement { Outside, Inside, Across };
    // The list's rectangle as this node's children are checked against it (see Node.cpp).
    struct ChildView;
    static Placement placementOf(const Node* child, const ChildView& view);
    // Visits a child, leaving it out when it paints outside the list's rectangle.
    static void visitChild(Node* child, RenderList& list, const AffineTransform& transform, const ChildView& view);
    // Visits the children the index says may meet the list's rectangle, in child order.
    void visitIndexed(RenderList& list, const AffineTransform& transform, const ChildView& view);
    // The child's place in this node's index went stale.
    void childExtentChanged(Node* child);
    void unindexChild(Node* child);
    void dropIndex();

    Node* parent_ = nullptr;
    Node* extentOwner_ = nullptr;  // see setExtentOwner; only while parent_ is null
    RefVector<Node> children_;
    uint64_t orderOfArrival_ = 0;
    int localZOrder_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchorForPosition_ = false;

    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool running_ = false;

    // Caches: the local transform, the world transform (marked stale down the
    // subtree by every change above it) and the subtree's extent, both in this
    // node's own space (stale when this node's drawing or a child's extent
    // changes) and mapped into the parent's (stale as well when this node
    // moves). A stale own-space box implies a stale mapped one; a stale mapped
    // one, a stale own-space box of the parent, or a parent that answers
    // "anywhere" without asking its children until a change that reports. So
    // a moving node marks its ancestors once, and a node that only moved maps
    // its cached box again.
    mutable bool toParentDirty_ = true;
    mutable bool toWorldDirty_ = true;
    mutable bool extentDirty_ = true;
    mutable bool localDirty_ = true;
    mutable bool ownDirty_ = true;  // getDrawExtent()'s answer, kept until reported changed
    mutable AffineTransform toParent_;
    mutable AffineTransform toWorld_;
    mutable DrawExtent subtreeExtent_;
    mutable DrawExtent localExtent_;
    mutable DrawExtent ownExtent_;

    // The children bucketed by the x of their extent (see Node.cpp); only
    // for a node with many children, kept beside children_.
    struct ChildIndex;
    std::unique_ptr<ChildIndex> index_;
    // This node's bucket in its parent's index, and whether it waits there to be placed again.
    int32_t indexCell_ = INT32_MIN;  // nowhere
    bool indexStale_ = false;

    // Listeners registered on this node and its descendants, kept by the
    // event dispatcher: a change under a node with none leaves its cached
    // dispatch order as it is.
    friend class EventDispatcher;
    uint32_t listenersBelow_ = 0;
};

}  // namespace engine
