// A node's subtree as the host's `dump tree` prints it (the engine's and the
// run's node classes), for tests that look for a text or a picture name in it.
// Only for test programs that link the host.
#pragma once
#include <string>

#include "NodeInspector.h"
#include "RunInspector.h"

inline std::string nodeTreeText(const engine::Node& node) {
    NodeInspector inspector;
    RunInspector::addNodeFields(inspector);
    return inspector.treeText(node);
}
