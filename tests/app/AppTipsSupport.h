// Walking a built screen in the application tests: every node of a kind
// under a root, the texts of its labels, and effects started since the last
// drain.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/draw/Label.h"
#include "engine/media/Audio.h"

namespace apptest {

template <class T>
void collect(engine::Node* root, std::vector<T*>& out) {
    if (auto* hit = dynamic_cast<T*>(root)) out.push_back(hit);
    for (engine::Node* child : root->getChildren()) collect(child, out);
}

template <class T>
std::vector<T*> all(engine::Node* root) {
    std::vector<T*> out;
    collect(root, out);
    return out;
}

inline std::vector<std::string> texts(engine::Node* root) {
    std::vector<std::string> out;
    for (engine::Label* l : all<engine::Label>(root)) out.push_back(l->getString());
    return out;
}

inline int effectsStarted(const std::string& file) {
    int n = 0;
    for (const auto& s : engine::Audio::getInstance()->drainStarted())
        if (s.kind == engine::Audio::Started::Kind::Effect && s.file == file) ++n;
    return n;
}

}  // namespace apptest
