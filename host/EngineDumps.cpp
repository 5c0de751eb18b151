/*
 * Registers dumps that turn live engine state into JSON when they are asked for. The callbacks
 * fetch the engine's singletons at the time of the call, so registration needs no scene or sound
 * to exist. The tree dump works in two passes: NodeInspector describes the nodes, then
 * addScreenBoxes walks the same nodes again and adds geometry and touch state to the finished
 * JSON. Most dumps just read, but the sounds dump also empties the list it reports.
 */
#include "EngineDumps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "Host.h"
#include "NodeInspector.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/draw/MenuItem.h"
#include "engine/media/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Widget.h"

namespace {

// Adds to each node of `tree` (the node's NodeInspector::tree) where it lies on the
// screen, "screenBox": [x, y, width, height] in design points (y up, the box
// around its content rectangle), and "touchable": whether a touch there can
// reach it (shown, and an enabled widget, menu item or touch listener of its own).
void addScreenBoxes(const engine::Node* node, const engine::AffineTransform& parent, bool shown, nlohmann::json& tree) {
    // The node's own transform is applied first and the parent's after it, which takes a point
    // from the node's space to the screen's design space.
    const engine::AffineTransform toWorld = parent.concat(node->getNodeToParentTransform());
    const engine::Size size = node->getContentSize();
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    bool first = true;
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // outermost. An unrotated 50 x 50 node centred on (100, 400) gives x 75..125 and y 375..425,
    // so its box is [75, 375, 50, 50].
    for (const engine::Vec2& corner : {engine::Vec2(0.f, 0.f), engine::Vec2(size.width, 0.f),
                                       engine::Vec2(0.f, size.height), engine::Vec2(size.width, size.height)}) {
        const engine::Vec2 p = toWorld.apply(corner);
        // The first corner seeds the box. Starting from the zeros above would stretch it to the
        // origin.
        x0 = first ? p.x : std::min(x0, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        x1 = first ? p.x : std::max(x1, p.x);
        y1 = first ? p.y : std::max(y1, p.y);
        first = false;
    }
    tree["screenBox"] = {NodeInspector::number(x0), NodeInspector::number(y0), NodeInspector::number(x1 - x0),
                         NodeInspector::number(y1 - y0)};
    // shown is a by-value copy, so a hidden node makes its whole subtree untouchable without
    // affecting its siblings.
    shown = shown && node->isVisible();
    bool takes = false;
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(node))
        takes = widget->isTouchEnabled() && widget->isEnabled();
    else if (const auto* item = dynamic_cast<const engine::MenuItem*>(node)) takes = item->isEnabled();
    // A listener can make a node touchable even when it is neither a widget nor a menu item, or is
    // a disabled one. Keyboard listeners don't count, as no touch reaches them.
    for (const engine::EventListener* l : node->getEventDispatcher()->getListenersForTarget(node))
        takes = takes || (l->isEnabled() && l->getType() != engine::EventListener::Type::KEYBOARD);
    tree["touchable"] = shown && takes;
    const auto& children = node->getChildren();
    // A node described without children ends the walk here; indexing the key regardless would add
    // a null "children" entry to the JSON.
    if (!tree.contains("children")) return;
    nlohmann::json& kids = tree["children"];
    // Nodes and JSON entries are paired by index, so NodeInspector::tree must list children in the
    // order of getChildren. The double bound stops at the shorter list.
    for (size_t i = 0; i < children.size() && i < kids.size(); ++i)
        addScreenBoxes(children[i], toWorld, shown, kids[i]);
}

}  // namespace

// The flag after the name is true just for "store", the one dump here that uses its argument.
void registerEngineDumps(Host& host, const NodeInspector& nodes) {
    host.registerDump(
        "scene", false,
        [](const std::string&) {
            engine::Director* director = engine::Director::getInstance();
            nlohmann::json stack = nlohmann::json::array();
            for (engine::Scene* s : director->getSceneStack()) stack.push_back(s->getDumpClassName());
            engine::Scene* running = director->getRunningScene();
            // With no running scene this is JSON null, while "stack" is still an array, possibly
            // empty.
            return nlohmann::json{{"scene", running ? nlohmann::json(running->getDumpClassName()) : nullptr},
                                  {"stack", stack}};
        },
        "{\"scene\": CLASS, \"stack\": [CLASS, ...]}");
    host.registerDump(
        "tree", false,
        [&nodes](const std::string&) {
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            if (!running) return nlohmann::json{{"tree", nullptr}};
            nlohmann::json tree = nodes.tree(*running);
            // The running scene is the root, so the walk starts with no parent transform and
            // nothing hidden above it.
            addScreenBoxes(running, engine::AffineTransform::identity(), true, tree);
            return nlohmann::json{{"tree", tree}};
        },
        "the running scene's node tree; each node with its \"screenBox\" [x, y, w, h] in design points and "
        "whether it is \"touchable\"");
    host.registerDump(
        "store", true,
        [](const std::string& key) {
            std::string value;
            bool found = engine::UserDefault::getInstance()->lookup(key, value);
            // An absent key gives null, which keeps it apart from a key stored with empty text.
            return nlohmann::json{{"key", key}, {"value", found ? nlohmann::json(value) : nullptr}};
        },
        "{\"key\": KEY, \"value\": TEXT or null} (ARG is the key)");
    host.registerDump(
        "sounds", false,
        [](const std::string&) {
            nlohmann::json list = nlohmann::json::array();
            // Draining removes the entries, so a sound is reported by one dump and anything else
            // that drains the list takes it from here.
            for (const engine::Audio::Started& s : engine::Audio::getInstance()->drainStarted()) {
                nlohmann::json one{{"kind", s.kind == engine::Audio::Started::Kind::Music ? "music" : "effect"},
                                   {"file", s.file},
                                   {"loop", s.loop}};
                // Music entries leave these three fields out, so a reader must not expect them
                // there.
                if (s.kind == engine::Audio::Started::Kind::Effect) {
                    one["pitch"] = NodeInspector::number(s.pitch);
                    one["pan"] = NodeInspector::number(s.pan);
                    one["gain"] = NodeInspector::number(s.gain);
                }
                list.push_back(std::move(one));
            }
            engine::Audio* audio = engine::Audio::getInstance();
            return nlohmann::json{{"sounds", list},
                                  {"musicVolume", NodeInspector::number(audio->getMusicVolume())},
                                  {"effectsVolume", NodeInspector::number(audio->getEffectsVolume())}};
        },
        "effects and music started since the last dump, and the music and effect volumes");
    host.registerDump(
        "clock", false,
        [](const std::string&) {
            // Milliseconds are as fine as a frame-stepped clock needs, and keep the
            // line free of float noise.
            double now = std::round(engine::Clock::now() * 1000.0) / 1000.0;
            // For example, 12.34567 s is reported as 12.346.
            return nlohmann::json{{"clock", now}, {"frames", engine::Director::getInstance()->getTotalFrames()}};
        },
        "{\"clock\": wall-clock seconds, \"frames\": frames run}");
}
