// The node tree, transforms, hit tests and the state the dumps read.
#include <algorithm>
#include <functional>
#include <random>

#include "common/ReferenceWalk.h"
#include "engine/core/CoreSupport.h"

namespace coretest {
namespace {

using CoreNodeTest = CoreTest;

// Returns the tags in child order, which is also the order the children are visited in.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(CoreNodeTest, ChildrenAreOrderedByZThenInsertion) {
    auto* parent = Node::create();
    // The second argument is the z and the third the tag. Sorting z 5, -2, 5, 0 gives tags 2, 4,
    // 1, 3, the two fives in the order they were added.
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -2, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 1, 3}));
    parent->reorderChild(parent->getChildByTag(1), 5);  // a reorder counts as a new insertion
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 3, 1}));
    // Setting z on the child itself has to re-sort the parent's list too, so tag 2 moves from
    // first to last.
    parent->getChildByTag(2)->setLocalZOrder(100);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 3, 1, 2}));
}

TEST_F(CoreNodeTest, TagLookupAndRemovalTakeTheFirstMatchInChildOrder) {
    auto* parent = Node::create();
    auto* later = Node::create();
    auto* earlier = Node::create();
    // The child added first gets the higher z, so insertion order and child order disagree, and
    // the lookup has to follow child order. Removal takes that one match and leaves the other
    // child with the same tag in place.
    parent->addChild(later, 1, 7);
    parent->addChild(earlier, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), earlier);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), later);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeChildByTag(99);  // none: nothing happens
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(CoreNodeTest, BadAdditionsAreRefused) {
    auto* a = Node::create();
    auto* b = Node::create();
    a->addChild(b);
    a->addChild(nullptr);
    a->addChild(b);  // already has a parent
    // If this were accepted, a and b would retain each other and any walk up or down the tree
    // would never end. A refused call changes neither node, so a stays without a parent.
    b->addChild(a);  // a cycle
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(CoreNodeTest, EnterAndExitFollowTheRunningScene) {
    auto* scene = runProbeScene();
    auto* parent = Probe::create();
    auto* child = Probe::create();
    // The child joins while its parent is outside any scene, so it must not start running yet. It
    // enters and exits later purely through what happens to its parent.
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->enters, 1);
    EXPECT_EQ(child->getScene(), scene);
    RefPtr<Probe> keep(parent);
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(child->getScene(), nullptr);
}

TEST_F(CoreNodeTest, RemoveAllChildrenReleasesThemAll) {
    auto* parent = Node::create();
    int destroyed = 0;
    for (int i = 0; i < 3; ++i) {
        auto* child = Probe::create();
        child->onDestroy = [&] { ++destroyed; };
        parent->addChild(child);
    }
    // Held before the pool is cleared, since the pool has the only other reference to the parent.
    // After the clear each child is owned by the parent alone, so removeAllChildren() destroys all
    // three on the spot.
    RefPtr<Node> keep(parent);
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(destroyed, 0);
    parent->removeAllChildren();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(CoreNodeTest, TransformsRoundTripAndRotateClockwise) {
    auto* scene = runProbeScene();
    auto* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90.f);  // clockwise
    scene->addChild(parent);
    auto* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The point is in the child's own space. Its origin sits at (10, 0) in the parent, turning 90
    // degrees clockwise makes that (0, -10), and adding the parent's position gives (100, 40).
    const Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 100.f, 1e-4);
    EXPECT_NEAR(world.y, 40.f, 1e-4);  // +x turned clockwise points down
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0.f, 1e-4);
    EXPECT_NEAR(back.y, 0.f, 1e-4);
}

TEST_F(CoreNodeTest, AnchorPlacesTheNodeAndIsThePivot) {
    auto* sprite = Node::create();
    sprite->setContentSize({100, 40});
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(640, 360);
    // The corner is the position less anchor times size: 640 - 50 and 360 - 20. At scale 2 the box
    // grows about the anchor, giving 640 - 100 and 360 - 40, and with anchor (1, 0) at scale 1 it
    // is 640 - 100 and 360.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(590, 340, 100, 40));
    sprite->setScale(2.f);
    EXPECT_EQ(sprite->getBoundingBox(), Rect(540, 320, 200, 80));
    sprite->setAnchorPoint({1, 0});
    sprite->setScale(1.f);
    EXPECT_EQ(sprite->getBoundingBox(), Rect(540, 360, 100, 40));
}

// A popup layer growing from 0.5 about its centre scales its buttons too.
TEST_F(CoreNodeTest, HitTestsFollowTheRealTransformsOfAScaledLayer) {
    auto* scene = runProbeScene();
    auto* popup = Layer::create();
    scene->addChild(popup);
    auto* button = Node::create();
    button->setContentSize({100, 60});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(840, 460);  // 200 right of and 100 above the centre
    popup->addChild(button);
    struct Case {
        float scale;
        Vec2 point;
        bool hit;
    };
    // The layer scales about (640, 360). At 0.5 the button's centre lands on (740, 410) with half
    // sizes 25 and 15, so (765, 425) is the corner and still a hit, while x 766 is outside. At
    // 0.75 the centre is (790, 435). At scale 0 the button has no area and cannot be hit, even at
    // the point it collapses to.
    const std::vector<Case> cases = {
        {1.0f, {840, 460}, true},  {1.0f, {890, 490}, true},  {1.0f, {891, 460}, false},
        {0.5f, {740, 410}, true},  {0.5f, {765, 425}, true},  {0.5f, {766, 410}, false},
        {0.5f, {840, 460}, false}, {0.75f, {790, 435}, true}, {0.f, {640, 360}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.point.x << "," << c.point.y);
        popup->setScale(c.scale);
        EXPECT_EQ(button->hitTest(c.point), c.hit);
    }
    popup->setScale(1.f);
    popup->setRotation(180.f);
    // Half a turn maps the offset (200, 100) to (-200, -100), which puts the button at (440, 260).
    EXPECT_TRUE(button->hitTest({440, 260}));  // mirrored through the centre
    EXPECT_FALSE(button->hitTest({840, 460}));
}

TEST_F(CoreNodeTest, LayersAndScenesFillTheDesignSizeFromTheirCorner) {
    auto* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1280, 720));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // Because the anchor is ignored for placing, the position is the lower left corner itself; the
    // anchor still serves as the pivot when a layer is scaled.
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 20, 1280, 720));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1280, 720));
}

TEST_F(CoreNodeTest, VisibilityInHierarchy) {
    auto* a = Node::create();
    auto* b = Node::create();
    auto* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    EXPECT_TRUE(c->isVisibleInHierarchy());
    b->setVisible(false);
    // isVisible() reports the node's own flag, which hiding an ancestor leaves alone; the
    // hierarchy query also takes the ancestors into account.
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(c->isVisibleInHierarchy());
}

TEST_F(CoreNodeTest, VisitDrawsBackToFrontAndSkipsHiddenSubtrees) {
    auto* scene = runProbeScene();
    auto* a = addBox(scene, {0, 0}, {1, 1}, 1);
    auto* b = addBox(scene, {0, 0}, {1, 1}, -1);
    auto* hidden = addBox(scene, {0, 0}, {1, 1}, 2);
    addBox(hidden, {0, 0}, {1, 1});
    auto* c = addBox(a, {5, 5}, {1, 1});
    hidden->setVisible(false);
    a->setOpacity(100);
    frame();
    const auto& commands = director()->getRenderList().commands();
    // Three boxes remain: b at z -1, then a at z 1, then c, because a child is drawn right after
    // its parent. The hidden box takes its own child out with it.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].node, b);
    EXPECT_EQ(commands[1].node, a);
    EXPECT_EQ(commands[1].opacity, 100);
    EXPECT_EQ(commands[2].node, c);
    EXPECT_EQ(commands[2].opacity, 255) << "opacity does not cascade";
    EXPECT_FLOAT_EQ(commands[2].transform.tx, 5.f);
}

// A picture-like node: it paints its content box, and says so.
class BoxPainter : public Node {
public:
    static BoxPainter* create() { return createAutoreleased<BoxPainter>(); }
    void draw(RenderList& list, const AffineTransform& t) override { list.add(DrawKind::FILL, this, t, getOpacity()); }
    // The box is in the node's own space, so moving or scaling the node leaves it the same and
    // only a new content size changes it.
    DrawExtent getDrawExtent() const override {
        return {DrawExtent::Box, Rect(0, 0, getContentSize().width, getContentSize().height)};
    }
};

// The returned pointer is borrowed: the parent holds the reference, besides the pool's until the
// next drain.
BoxPainter* addPainter(Node* parent, Vec2 position, Size size) {
    auto* box = BoxPainter::create();
    box->setPosition(position);
    box->setContentSize(size);
    parent->addChild(box);
    return box;
}

// Visits the tree straight into a list of its own and returns the nodes in drawing order. No frame
// runs, so the root needs no scene and the pool is not drained between calls.
std::vector<const Node*> drawnBy(Node* root, bool culling) {
    RenderList list;
    if (culling) list.setCullRect(Rect(0, 0, 1280, 720));
    root->visit(list);
    std::vector<const Node*> nodes;
    for (const RenderCommand& c : list.commands()) nodes.push_back(c.node);
    return nodes;
}

TEST_F(CoreNodeTest, CachedTransformsFollowEveryChangeOfTheNodeAndItsAncestors) {
    auto* root = Node::create();
    auto* middle = Node::create();
    auto* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    leaf->setPosition(10, 20);
    // Compares one point of the leaf against a product computed without any cache. Asking for the
    // world position also leaves the cached transforms filled, so the next change has something
    // stale to invalidate.
    auto expectWorld = [&](const char* after) {
        // The product of the parent chain, each link computed from the fields.
        AffineTransform want = referencewalk::localTransform(*leaf);
        // Each parent's transform goes around the product so far, so a point passes through the
        // leaf first and the outermost ancestor last. For a leaf without a parent the loop does
        // nothing and its local transform is the answer.
        for (const Node* p = leaf->getParent(); p; p = p->getParent())
            want = referencewalk::localTransform(*p).concat(want);
        const Vec2 got = leaf->convertToWorldSpace(Vec2(3, 4));
        const Vec2 expected = want.apply(Vec2(3, 4));
        EXPECT_FLOAT_EQ(got.x, expected.x) << after;
        EXPECT_FLOAT_EQ(got.y, expected.y) << after;
    };
    expectWorld("placed");
    root->setPosition(100, 50);
    expectWorld("the root moved");
    middle->setScale(2.f, 3.f);
    expectWorld("the middle scaled");
    middle->setContentSize(Size(40, 30));
    middle->setAnchorPoint(Vec2(0.5f, 0.5f));
    expectWorld("the middle's anchor and size");
    root->setRotation(30.f);
    expectWorld("the root turned");
    middle->setIgnoreAnchorPointForPosition(true);
    expectWorld("the middle placed by its corner");
    leaf->setScaleX(-1.f);
    leaf->setScaleY(0.5f);
    expectWorld("the leaf mirrored");
    auto* other = Node::create();
    other->setPosition(-500, 7);
    // The extra reference carries the leaf over the stretch without a parent; it is given back
    // once the new parent holds the leaf.
    leaf->retain();
    leaf->removeFromParent();
    expectWorld("the leaf alone");
    other->addChild(leaf);
    leaf->release();
    expectWorld("the leaf under another parent");
    other->setPosition(1, 1);
    expectWorld("the new parent moved");
    leaf->retain();
    // The leaf is detached from the parent's side this time, and that path must drop the old
    // ancestors from the cached transform just as removeFromParent() does.
    other->removeAllChildren();
    expectWorld("the leaf alone again");
    root->addChild(leaf);
    leaf->release();
    middle->setPosition(-9, 9);  // no longer its parent: the leaf's cached transform stays right
    expectWorld("back under the root");
}

TEST_F(CoreNodeTest, ACullingListLeavesOutOnlySubtreesPaintingOffItsRectangle) {
    auto* root = Node::create();
    auto* holder = Node::create();  // draws nothing itself: its extent is its child's
    root->addChild(holder);
    // At x 2000 the box lies beyond the right edge at 1280. The holder draws nothing, so leaving
    // it out depends on the extent gathered from its child.
    BoxPainter* inner = addPainter(holder, Vec2(2000, 100), Size(50, 50));
    BoxPainter* seen = addPainter(root, Vec2(600, 300), Size(50, 50));
    auto* unknown = addBox(root, Vec2(3000, 100), Size(10, 10));  // a kind that may draw anywhere
    EXPECT_EQ(drawnBy(root, false), (std::vector<const Node*>{inner, seen, unknown})) << "no rectangle: all listed";
    EXPECT_EQ(drawnBy(root, true), (std::vector<const Node*>{seen, unknown}));
    // The holder moves the box onto the screen: the box's extent is the same, the holder's moved.
    holder->setPosition(-1500, 0);
    EXPECT_EQ(drawnBy(root, true), (std::vector<const Node*>{inner, seen, unknown}));
    // Touching the edge still counts as seen; beyond the slack it does not.
    inner->setPosition(1500 + 1280 + 1, 100);
    EXPECT_EQ(drawnBy(root, true), (std::vector<const Node*>{inner, seen, unknown}));
    inner->setPosition(1500 + 1280 + 10, 100);
    EXPECT_EQ(drawnBy(root, true), (std::vector<const Node*>{seen, unknown}));
    // A grandchild that reaches back onto the screen brings its whole subtree back.
    BoxPainter* reach = addPainter(inner, Vec2(-900, 0), Size(20, 20));
    EXPECT_EQ(drawnBy(root, true), (std::vector<const Node*>{inner, reach, seen, unknown}));
    reach->setContentSize(Size(0, 0));
    reach->setPosition(500, 0);
    EXPECT_EQ(drawnBy(root, true), (std::vector<const Node*>{seen, unknown}));
    // Growing past the screen's size, or losing the box, counts as well.
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setScale(100.f);
    EXPECT_EQ(drawnBy(root, true), (std::vector<const Node*>{inner, seen, unknown}))
        << "the grandchild, now far off, is left out on its own";
}

// A painter whose box is set apart from its size, reported as a class that says better must.
class StampPainter : public BoxPainter {
public:
    static StampPainter* create() { return createAutoreleased<StampPainter>(); }
    // The node cannot notice a change of stamp_ by itself, as neither its size nor its position
    // changes. Every write to stamp_ must be followed by drawExtentChanged(), or the extents
    // cached here and in the ancestors stay as they were.
    void setStamp(const Rect& r) {
        stamp_ = r;
        drawExtentChanged();
    }
    DrawExtent getDrawExtent() const override { return {DrawExtent::Box, stamp_}; }

private:
    Rect stamp_{0, 0, 10, 10};
};

// The subtree extent from the fields alone: no cache.
DrawExtent freshExtent(const Node& n) {
    // Above this number of children the default extent is returned and no child is asked.
    if (n.getChildrenCount() > Node::kMaxChildrenForExtent) return DrawExtent{};
    DrawExtent local = n.getDrawExtent();
    if (local.kind == DrawExtent::Anywhere) return local;
    for (const Node* child : n.getChildren()) {
        const DrawExtent e = freshExtent(*child);
        // One descendant that may paint anywhere makes the whole subtree unbounded, so the
        // remaining children no longer matter.
        if (e.kind == DrawExtent::Anywhere) return e;
        // The child's result is already in this node's space, so it can be united with the node's
        // own box before the transform below.
        local.unite(e);
    }
    if (local.kind != DrawExtent::Box) return local;
    const AffineTransform t = referencewalk::localTransform(n);
    const Rect& b = local.box;
    // All four corners are transformed because a turned box has its extremes at different corners.
    // A box of 40 by 30 at the origin, turned 90 degrees clockwise, becomes x 0 to 30 and y -40 to
    // 0. The huge starting values give way to the first corner.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const Vec2& p : {Vec2(b.getMinX(), b.getMinY()), Vec2(b.getMaxX(), b.getMinY()),
                          Vec2(b.getMinX(), b.getMaxY()), Vec2(b.getMaxX(), b.getMaxY())}) {
        const Vec2 w = t.apply(p);
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
    }
    return {DrawExtent::Box, Rect(minX, minY, maxX - minX, maxY - minY)};
}

void expectFreshExtent(const Node* n, const std::string& what) {
    const DrawExtent want = freshExtent(*n), got = n->getSubtreeExtent();
    // The kinds have to agree before the boxes are compared, since a box has a meaning only for
    // the Box kind. The assertion leaves this helper alone, so the caller carries on with its
    // other levels.
    ASSERT_EQ(int(got.kind), int(want.kind)) << what;
    if (want.kind != DrawExtent::Box) return;
    EXPECT_NEAR(got.box.getMinX(), want.box.getMinX(), 1e-3f) << what;
    EXPECT_NEAR(got.box.getMinY(), want.box.getMinY(), 1e-3f) << what;
    EXPECT_NEAR(got.box.getMaxX(), want.box.getMaxX(), 1e-3f) << what;
    EXPECT_NEAR(got.box.getMaxY(), want.box.getMaxY(), 1e-3f) << what;
}

// Every level's extent is cached (in its own space and in its parent's); each
// change below a cached level, asked about afterwards from any level, must
// give what the fields give.
TEST_F(CoreNodeTest, CachedSubtreeExtentsFollowEveryChangeBelowThem) {
    auto* root = Node::create();
    auto* holder = Node::create();
    auto* other = Node::create();
    auto* middle = Node::create();
    root->addChild(holder);
    root->addChild(other);
    holder->addChild(middle);
    other->setPosition(3000, 0);
    BoxPainter* leaf = addPainter(middle, Vec2(100, 50), Size(40, 30));
    StampPainter* stamp = StampPainter::create();
    middle->addChild(stamp);
    addPainter(other, Vec2(0, 0), Size(5, 5));
    // The changes are applied in order and are not undone, so each one starts from the tree the
    // previous ones left. No frame runs in between, so the pool keeps nodes such as the removed
    // stamp alive for the later calls.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"the leaf moved", [&] { leaf->setPosition(-700, 20); }},
        {"the leaf moved again", [&] { leaf->setPositionX(900); }},
        {"the leaf resized", [&] { leaf->setContentSize(Size(400, 10)); }},
        {"the stamp painted elsewhere", [&] { stamp->setStamp(Rect(-50, -60, 5, 5)); }},
        {"the stamp moved, then painted elsewhere",
         [&] {
             // Two changes with no query between them: the second arrives when the extents are
             // already out of date and must not get lost.
             stamp->setPosition(10, 10);
             stamp->setStamp(Rect(500, 500, 20, 20));
         }},
        {"the middle scaled", [&] { middle->setScale(2.f, 0.5f); }},
        {"the middle turned", [&] { middle->setRotation(30.f); }},
        {"the middle anchored",
         [&] {
             middle->setContentSize(Size(100, 100));
             middle->setAnchorPoint(Vec2(0.5f, 0.5f));
         }},
        {"the holder moved", [&] { holder->setPosition(-20, 300); }},
        {"the leaf moved under a cached holder", [&] { leaf->setPositionY(-400); }},
        {"the leaf reparented",
         [&] {
             // Holds the leaf while it has no parent. After this step it belongs to other, so
             // emptying the middle later on does not touch it.
             leaf->retain();
             leaf->removeFromParent();
             other->addChild(leaf);
             leaf->release();
         }},
        {"the leaf moved under its new parent", [&] { leaf->setPosition(50, 60); }},
        {"the stamp removed", [&] { stamp->removeFromParent(); }},
        {"a painter added to the middle", [&] { addPainter(middle, Vec2(-300, -300), Size(10, 10)); }},
        {"the middle emptied", [&] { middle->removeAllChildren(); }},
        {"a kind that may paint anywhere added", [&] { addBox(middle, Vec2(0, 0), Size(1, 1)); }},
    };
    const std::vector<const Node*> upward{leaf, middle, other, holder, root};
    for (const auto& c : changes) {
        // Every level cached before the change; each asked afresh after it, the root first.
        for (const Node* n : upward) (void)n->getSubtreeExtent();
        c.change();
        // Asking the root first makes the refresh run down from the top. The second round asks the
        // leaf first, where a lower level that is refreshed early must not hide from its ancestors
        // that they are out of date.
        for (auto n = upward.rbegin(); n != upward.rend(); ++n) expectFreshExtent(*n, c.what);
        c.change();  // the same change again, asked from the leaf up
        for (const Node* n : upward) expectFreshExtent(n, std::string(c.what) + ", twice");
    }
}

// A node with many children keeps them bucketed by x: under children moving
// across the buckets' edges, growing wider than a bucket, added, removed,
// reordered, hidden and moved by their own children, and the camera moving,
// the culling walk must still give the reference walk's list less only what
// paints off the screen.
TEST_F(CoreNodeTest, AnIndexedParentListsWhatTheFullWalkListsOnTheScreen) {
    auto* root = Node::create();
    auto* world = Node::create();
    root->addChild(world);
    // A fixed seed makes a failing step repeatable with the same standard library.
    std::mt19937 random(24);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // n must be above zero, since n - 1 would wrap around for an empty list. The child counts in
    // this test are kept well away from that.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    std::vector<Node*> kids;
    auto addOne = [&] {
        Node* child = nullptr;
        // One fifth of the children may paint anywhere, one fifth paint through a child of their
        // own, and the other three fifths are painters up to 300 wide.
        switch (pick(5)) {
            case 0: child = addBox(world, Vec2(), Size(8, 8)); break;  // may paint anywhere
            case 1: {                                                  // paints through a child of its own
                child = Node::create();
                world->addChild(child);
                addPainter(child, Vec2(uniform(-300, 300), 0), Size(30, 30));
                break;
            }
            default: child = addPainter(world, Vec2(), Size(uniform(0, 300), 40)); break;
        }
        // Position and z are set after the child has joined, so the parent sees an arrival
        // followed by a move and a reorder. The z runs from -1 to 2, which makes many children
        // share one and tests the order among equals.
        child->setPosition(uniform(-1000, 5000), uniform(-100, 800));
        world->reorderChild(child, static_cast<int>(pick(4)) - 1);
        kids.push_back(child);
    };
    for (int i = 0; i < 120; ++i) addOne();
    const Rect view(0, 0, 1280, 720);
    long long dropped = 0, drawn = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // The camera moves by shifting the world to an x between -3500 and 500, while the children
        // start out between -1000 and 5000. Each step therefore has a different part of them on
        // the screen.
        world->setPosition(-uniform(-500, 3500), 0);
        for (int k = 0; k < 10; ++k) {
            Node* child = kids[pick(kids.size())];
            switch (pick(7)) {
                case 0: child->setPositionX(child->getPositionX() + uniform(-300, 300)); break;
                case 1: child->setContentSize(Size(uniform(0, 600), 40)); break;
                case 2: world->reorderChild(child, static_cast<int>(pick(4)) - 1); break;
                case 3: child->setVisible(!child->isVisible()); break;
                case 4:
                    // Children that paint for themselves have no children here, so this acts on
                    // the second kind only: the extent changes while the indexed child itself
                    // stays put.
                    if (!child->getChildren().empty()) child->getChildren()[0]->setPositionX(uniform(-2000, 2000));
                    break;
                case 5:
                    child->removeFromParent();
                    // kids must list just the children still in the world, since later steps pick
                    // from it and reorder what they get.
                    kids.erase(std::find(kids.begin(), kids.end(), child));
                    break;
                default: addOne(); break;
            }
        }
        if (step == 150) {  // down to a few children (the index goes) and up again
            while (kids.size() > 10) {
                kids.back()->removeFromParent();
                kids.pop_back();
            }
        }
        // Nine steps of 20 add 180 children, so the index has to be built again while the other
        // changes go on.
        if (step > 150 && step < 160)
            for (int i = 0; i < 20; ++i) addOne();
        RenderList list;
        list.setCullRect(view);
        root->visit(list);
        // The reference is walked afresh in every step, after the culled list. The comparison
        // accepts missing commands only where they paint off the view, and counts them as dropped.
        const RenderList reference = referencewalk::referenceList(*root);
        const referencewalk::Comparison result = referencewalk::compareToReference(list, reference, view);
        ASSERT_TRUE(result.equivalent) << result.why;
        dropped += static_cast<long long>(result.dropped);
        drawn += static_cast<long long>(list.size());
    }
    // Over 300 steps this asks for more than 20 dropped and 10 drawn per step on average. Without
    // it, a walk that culls nothing or a world that is always out of view would also pass.
    EXPECT_GT(dropped, 300 * 20) << "children off the screen are left out";
    EXPECT_GT(drawn, 300 * 10) << "children on the screen are drawn";
}

// A child that outlives its indexed parent (held elsewhere while the parent
// goes) is placed afresh by the next indexed parent it joins.
TEST_F(CoreNodeTest, AChildOutlivingItsIndexedParentIsDrawnUnderTheNextOne) {
    const Rect view(0, 0, 1280, 720);
    auto walkedNodes = [&](Node* root) {
        RenderList list;
        list.setCullRect(view);
        root->visit(list);
        std::vector<const Node*> nodes;
        for (const RenderCommand& c : list.commands()) nodes.push_back(c.node);
        return nodes;
    };
    auto* first = Node::create();
    // This reference keeps the first parent alive through the clearing of the pool, so that the
    // release() further down is the one that destroys it.
    first->retain();
    // Forty painters from x 3000 on, all off the screen, make the parent large enough to be
    // indexed without adding to the list.
    for (int i = 0; i < 40; ++i) addPainter(first, Vec2(3000.f + 10.f * float(i), 100), Size(10, 10));
    BoxPainter* kept = addPainter(first, Vec2(100, 100), Size(10, 10));
    BoxPainter* waiting = addPainter(first, Vec2(300, 100), Size(10, 10));
    EXPECT_EQ(walkedNodes(first), (std::vector<const Node*>{kept, waiting}));
    waiting->setPosition(5000, 100);  // stale in the first index when it goes
    // Once the pool is cleared and the first parent has gone, these are the only references the
    // two painters have left. They are given back after the second parent has taken its own.
    kept->retain();
    waiting->retain();
    AutoreleasePool::getInstance()->clear();
    first->release();  // the first parent and its index go; the two painters stay
    auto* second = Node::create();
    for (int i = 0; i < 40; ++i) addPainter(second, Vec2(4000.f + 10.f * float(i), 100), Size(10, 10));
    // Walking here indexes the second parent before the two join, so they arrive in an existing
    // index still carrying whatever the first one left on them.
    EXPECT_TRUE(walkedNodes(second).empty());
    second->addChild(kept);
    second->addChild(waiting);
    // Moved after joining and before any walk: the new index has to find it at 600, not at the
    // 5000 it arrived with.
    waiting->setPosition(600, 100);
    kept->release();
    waiting->release();
    EXPECT_EQ(walkedNodes(second), (std::vector<const Node*>{kept, waiting}));
}

// With the camera still, the indexed parent may reuse its last candidates;
// each single change below must still reach the list on the very next frame.
TEST_F(CoreNodeTest, AnIndexedParentWithAStillCameraSeesEachSingleChangeAtOnce) {
    auto* root = Node::create();
    auto* world = Node::create();
    root->addChild(world);
    // With this offset the screen shows the world's x from 300 to 1580, so the columns from 300 to
    // 1500 are on it.
    world->setPosition(-300, 0);
    std::vector<BoxPainter*> kids;
    // Two rows of painters 100 apart, from far left of the screen to far right.
    for (int i = 0; i < 40; ++i)
        kids.push_back(addPainter(world, Vec2(100.f * float(i % 20), 100.f + 300.f * float(i / 20)), Size(40, 40)));
    auto* holder = Node::create();  // paints through its child
    world->addChild(holder);
    // At 5000 it starts far off the screen; later changes move only this node and never its
    // holder.
    BoxPainter* held = addPainter(holder, Vec2(5000, 50), Size(40, 40));
    const Rect view(0, 0, 1280, 720);
    auto expectReference = [&](const std::string& what) {
        SCOPED_TRACE(what);
        // The first pass has to notice the change, and the second, with nothing new, may answer
        // from the kept candidates. Both must match the reference, so a change that is seen once
        // and then forgotten fails as well.
        for (int frame = 0; frame < 2; ++frame) {  // the change, then a frame with nothing new
            RenderList list;
            list.setCullRect(view);
            root->visit(list);
            const referencewalk::Comparison result =
                referencewalk::compareToReference(list, referencewalk::referenceList(*root), view);
            ASSERT_TRUE(result.equivalent) << result.why;
        }
    };
    // The changes add up in this order. The camera step of 256 is one bucket, so with edges at its
    // multiples moving from 500 to 520 crosses the one at 512, while 900 to 905 stays between 768
    // and 1024.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"a reorder on the screen", [&] { world->reorderChild(kids[8], 3); }},
        {"a reorder back among equals", [&] { world->reorderChild(kids[8], 0); }},
        {"a z change through the child", [&] { kids[12]->setLocalZOrder(-1); }},
        {"a move inside its bucket", [&] { kids[9]->setPositionX(kids[9]->getPositionX() + 5.f); }},
        {"a move over a bucket's edge", [&] { kids[5]->setPositionX(520.f); }},
        {"a move back over it", [&] { kids[5]->setPositionX(500.f); }},
        {"a move into a bucket the walk does not look at", [&] { kids[1]->setPositionX(-100.f); }},
        {"a move back into one it looks at", [&] { kids[1]->setPositionX(100.f); }},
        {"a move across the screen and over several edges", [&] { kids[2]->setPositionX(1400.f); }},
        {"a move onto the screen from far off", [&] { kids[0]->setPositionX(4000.f); }},
        {"a move back", [&] { kids[0]->setPositionX(700.f); }},
        {"a move off the screen", [&] { kids[10]->setPositionX(-5000.f); }},
        {"a grandchild moving onto the screen", [&] { held->setPositionX(900.f); }},
        {"a grandchild moving off again", [&] { held->setPositionX(9000.f); }},
        {"hidden", [&] { kids[11]->setVisible(false); }},
        {"shown", [&] { kids[11]->setVisible(true); }},
        {"grown wider than a bucket", [&] { kids[13]->setContentSize(Size(900, 40)); }},
        {"shrunk to nothing", [&] { kids[13]->setContentSize(Size(0, 0)); }},
        {"removed", [&] { kids[14]->removeFromParent(); }},
        {"added on the screen", [&] { addPainter(world, Vec2(800, 400), Size(40, 40)); }},
        {"added above everything", [&] { world->addChild(BoxPainter::create(), 5); }},
        {"the parent scaled", [&] { world->setScale(0.5f); }},
        {"the camera moved a bucket", [&] { world->setPositionX(-300.f - 256.f); }},
    };
    // A mismatch ends the check for that change but not the loop, so the later changes are still
    // tried on the same tree.
    for (const auto& c : changes) {
        c.change();
        expectReference(c.what);
    }
}

}  // namespace
}  // namespace coretest
