// Reads a node tree for the host's dumps (`dump tree`): each node's common
// fields (class, tag, position, anchor, size, scale, rotation, opacity,
// visible, z) and the fields of the classes it is an instance of, through
// their getters; the nodes themselves know nothing of the dump.
//
// The engine's node classes are known from the start; the game's and the
// host's own are added from above (add<T>). A node gets the fields of every
// added class it is an instance of, in the order they were added, so a class
// is added after its bases and may overwrite a base's key.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Node;
}

class NodeInspector {
public:
    template <class T>
    using Fields = std::function<void(const T& node, nlohmann::json& out)>;

    // With the engine's node classes.
    NodeInspector();

    template <class T>
    void add(Fields<T> fields) {
        entries_.push_back({[](const engine::Node& node) { return dynamic_cast<const T*>(&node) != nullptr; },
                            [fields = std::move(fields)](const engine::Node& node, nlohmann::json& out) {
                                fields(static_cast<const T&>(node), out);
                            }});
    }

    // The node's own fields (an object).
    nlohmann::json state(const engine::Node& node) const;
    // state() plus "children" (an array, in child order), recursively.
    nlohmann::json tree(const engine::Node& node) const;
    // tree() as compact JSON text, for a caller that only searches it (and so
    // need not compile the JSON library).
    std::string treeText(const engine::Node& node) const;

    // Rounds a float to 3 decimals so dumps print stable, short numbers (never "-0").
    static double number(float value);

private:
    struct Entry {
        bool (*matches)(const engine::Node& node);
        Fields<engine::Node> fields;
    };
    std::vector<Entry> entries_;
};
