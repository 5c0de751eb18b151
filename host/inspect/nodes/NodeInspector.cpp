/*
 * Turns a node, or a whole subtree, into JSON. The constructor fills `entries_` with the engine's
 * readers, `state` writes the common fields and then runs the matching entries over them, and
 * `tree` calls itself for the children.
 */
#include "NodeInspector.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "EngineNodeFields.h"
#include "engine/core/Node.h"

using namespace engine;
using nlohmann::json;

namespace {

double num(float value) { return NodeInspector::number(value); }

}  // namespace

// The engine's readers go in before a caller can add its own, so readers added later can overwrite
// their keys.
NodeInspector::NodeInspector() {
    EngineNodeFields::addDrawFields(*this);
    EngineNodeFields::addMediaFields(*this);
    EngineNodeFields::addWidgetFields(*this);
}

double NodeInspector::number(float value) {
    // Works in double so that 0.1f, which widens to 0.10000000149, comes back as 0.1.
    const double rounded = std::round(double(value) * 1000.0) / 1000.0;
    // -0.0004 rounds to -0.0, which compares equal to 0.0 and is replaced by the positive zero.
    return rounded == 0.0 ? 0.0 : rounded;
}

json NodeInspector::state(const Node& node) const {
    json out = json::object();
    out["class"] = node.getDumpClassName();
    out["tag"] = node.getTag();
    out["position"] = {num(node.getPosition().x), num(node.getPosition().y)};
    out["anchor"] = {num(node.getAnchorPoint().x), num(node.getAnchorPoint().y)};
    out["size"] = {num(node.getContentSize().width), num(node.getContentSize().height)};
    out["scale"] = {num(node.getScaleX()), num(node.getScaleY())};
    out["rotation"] = num(node.getRotation());
    out["opacity"] = int(node.getOpacity());
    out["visible"] = node.isVisible();
    out["z"] = node.getLocalZOrder();
    for (const Entry& e : entries_)
        if (e.matches(node)) e.fields(node, out);
    return out;
}

json NodeInspector::tree(const Node& node) const {
    json out = state(node);
    // Starting from an array gives a leaf "children": [] and not null.
    json children = json::array();
    for (const Node* child : node.getChildren()) children.push_back(tree(*child));
    out["children"] = std::move(children);
    return out;
}

std::string NodeInspector::treeText(const Node& node) const { return tree(node).dump(); }
