// The render list as the frame's walk made it before it kept caches: every
// node visited, children sorted by (z, arrival) on each visit, every
// transform computed from the node's fields, nothing left out. The cached,
// culling walk must produce this list, less commands that paint nothing on
// the screen; compareToReference checks exactly that.
//
// The walk calls each node's own draw(), so it stays meaningful whatever a
// node puts into the list. A class that draws besides its children (a clip,
// a widget's renderers, a render texture's picture) is walked here as its
// visit walks it (its clip commands around its children).
#pragma once
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/RenderTexture.h"
// A program below the widget kit (the run's tests) cannot make a widget, so it walks none.
#if __has_include("engine/ui/Layout.h")
#define REFERENCE_WALK_WIDGETS 1
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#endif

namespace referencewalk {

using engine::AffineTransform;
using engine::DrawExtent;
using engine::DrawKind;
using engine::Node;
using engine::Rect;
using engine::RenderCommand;
using engine::RenderList;
using engine::Vec2;

// The node-to-parent transform from the node's fields (no cache).
inline AffineTransform localTransform(const Node& n) {
    float cs = 1.f, sn = 0.f;
    const float rotation = n.getRotation();
    if (rotation != 0.f || std::signbit(rotation)) {
        const float rad = rotation * (3.14159265358979323846f / 180.f);
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    AffineTransform t;
    t.a = cs * n.getScaleX();
    t.b = -sn * n.getScaleX();
    t.c = sn * n.getScaleY();
    t.d = cs * n.getScaleY();
    const Vec2 a = n.getAnchorPointInPoints();
    const Vec2 base = n.isIgnoreAnchorPointForPosition() ? n.getPosition() + a : n.getPosition();
    t.tx = base.x - (t.a * a.x + t.c * a.y);
    t.ty = base.y - (t.b * a.x + t.d * a.y);
    return t;
}

inline std::vector<Node*> sortedChildren(const Node& n) {
    std::vector<Node*> children = n.getChildren();
    std::sort(children.begin(), children.end(), [](const Node* l, const Node* r) {
        if (l->getLocalZOrder() != r->getLocalZOrder()) return l->getLocalZOrder() < r->getLocalZOrder();
        return l->getOrderOfArrival() < r->getOrderOfArrival();
    });
    return children;
}

inline void walk(Node& node, RenderList& list, const AffineTransform& parent);

inline void walkPlain(Node& node, RenderList& list, const AffineTransform& parent) {
    const AffineTransform t = parent.concat(localTransform(node));
    const std::vector<Node*> children = sortedChildren(node);
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(*children[i], list, t);
    node.draw(list, t);
    for (; i < children.size(); ++i) walk(*children[i], list, t);
}

inline void walk(Node& node, RenderList& list, const AffineTransform& parent) {
    if (!node.isVisible()) return;
    if (dynamic_cast<engine::ClippingNode*>(&node)) {
        const AffineTransform t = parent.concat(localTransform(node));
        list.add(DrawKind::CLIP_STENCIL, &node, t, node.getOpacity());
        walkPlain(node, list, parent);
        list.add(DrawKind::CLIP_END, &node, t, node.getOpacity());
        return;
    }
#ifdef REFERENCE_WALK_WIDGETS
    if (auto* layout = dynamic_cast<engine::ui::Layout*>(&node); layout && layout->isClippingEnabled()) {
        const AffineTransform t = parent.concat(localTransform(node));
        list.add(DrawKind::CLIP_BOX, &node, t, node.getOpacity());
        for (Node* renderer : layout->getRenderers()) walk(*renderer, list, t);
        walkPlain(node, list, parent);
        list.add(DrawKind::CLIP_END, &node, t, node.getOpacity());
        return;
    }
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(&node)) {
        const AffineTransform t = parent.concat(localTransform(node));
        for (Node* renderer : widget->getRenderers()) walk(*renderer, list, t);
    }
#endif
    if (auto* picture = dynamic_cast<engine::RenderTexture*>(&node))
        walk(*picture->getSprite(), list, parent.concat(localTransform(node)));
    walkPlain(node, list, parent);
}

inline RenderList referenceList(Node& root) {
    RenderList list;
    walk(root, list, AffineTransform::identity());
    return list;
}

// Whether a command's own drawing provably misses the rectangle: its node
// paints nothing, or only inside a box whose image lies wholly outside.
inline bool paintsOutside(const RenderCommand& cmd, const Rect& view) {
    const DrawExtent e = cmd.node->getDrawExtent();
    if (e.kind == DrawExtent::Nothing) return true;
    if (e.kind == DrawExtent::Anywhere) return false;
    const Rect& b = e.box;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const Vec2& p : {Vec2(b.getMinX(), b.getMinY()), Vec2(b.getMaxX(), b.getMinY()),
                          Vec2(b.getMinX(), b.getMaxY()), Vec2(b.getMaxX(), b.getMaxY())}) {
        const Vec2 w = cmd.transform.apply(p);
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    // A little inside the walk's own two pixels of slack: float rounding of
    // the subtree's hull may put a box a hair over the line.
    constexpr float kSlack = 1.5f;
    return maxX < view.getMinX() - kSlack || minX > view.getMaxX() + kSlack || maxY < view.getMinY() - kSlack ||
           minY > view.getMaxY() + kSlack;
}

inline bool sameCommand(const RenderCommand& a, const RenderCommand& b) { return a == b; }

struct Comparison {
    bool equivalent = true;
    std::string why;
    size_t dropped = 0;  // reference commands the walk left out
};

// The walk's list must be the reference in the same order with the same
// commands (clips included), less commands that paint outside `view`. A clip
// command's node (a clipping node or layout) may paint anywhere, so clips are
// never left out.
inline Comparison compareToReference(const RenderList& walked, const RenderList& reference, const Rect& view) {
    Comparison out;
    const auto& got = walked.commands();
    const auto& want = reference.commands();
    size_t r = 0;
    for (size_t k = 0; k < got.size(); ++k) {
        while (r < want.size() && !sameCommand(got[k], want[r])) {
            if (!paintsOutside(want[r], view)) {
                std::ostringstream why;
                why << "reference command " << r << " (" << want[r].node->getDumpClassName() << " at "
                    << want[r].transform.tx << "," << want[r].transform.ty << ") is missing, and it can be seen";
                out.equivalent = false;
                out.why = why.str();
                return out;
            }
            ++out.dropped;
            ++r;
        }
        if (r == want.size()) {
            out.equivalent = false;
            out.why = "walked command " + std::to_string(k) + " (" + got[k].node->getDumpClassName() +
                      ") is not in the reference, or out of order";
            return out;
        }
        ++r;
    }
    for (; r < want.size(); ++r) {
        if (!paintsOutside(want[r], view)) {
            out.equivalent = false;
            out.why = "reference command " + std::to_string(r) + " (" + want[r].node->getDumpClassName() +
                      ") is missing at the end, and it can be seen";
            return out;
        }
        ++out.dropped;
    }
    return out;
}

}  // namespace referencewalk

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace referencewalk {

// Steps the director one frame and compares the frame's render list with the
// reference walk of the running scene. On a frame that switched scenes (the
// list may be the old scene's) the running scene is walked afresh instead.
class FrameChecker {
public:
    // Empty when the frame was equivalent, else why not.
    std::string step(float dt) {
        auto* director = engine::Director::getInstance();
        engine::Scene* before = director->getRunningScene();
        director->mainLoop(dt);
        engine::Scene* scene = director->getRunningScene();
        ++frames_;
        if (!scene) return "";
        const engine::Size screen = director->getWinSize();
        const Rect view(0.f, 0.f, screen.width, screen.height);
        const RenderList reference = referenceList(*scene);
        Comparison result;
        if (scene == before) {
            result = compareToReference(director->getRenderList(), reference, view);
        } else {
            RenderList fresh;
            fresh.setCullRect(view);
            scene->visit(fresh);
            result = compareToReference(fresh, reference, view);
        }
        dropped_ += result.dropped;
        drawn_ += reference.size() - result.dropped;
        return result.equivalent ? "" : "frame " + std::to_string(frames_) + ": " + result.why;
    }
    // Steps `n` frames; the first difference, or empty.
    std::string steps(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            std::string why = step(dt);
            if (!why.empty()) return why;
        }
        return "";
    }
    long long frames() const { return frames_; }
    // Reference commands left out (painting off the screen) and kept, over all frames.
    long long dropped() const { return dropped_; }
    long long drawn() const { return drawn_; }

private:
    long long frames_ = 0;
    long long dropped_ = 0;
    long long drawn_ = 0;
};

}  // namespace referencewalk
