// A button-like node of the built-in demo: a titled rectangle that calls back
// when a touch begins and ends on it (a swallowing one-by-one listener, so a
// touch it claims reaches nothing behind it).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Node.h"

class DemoButton : public engine::Node {
public:
    static DemoButton* create(const std::string& title, const engine::Size& size, std::function<void()> onClick);
    using engine::Node::init;  // not hidden by the overload below
    bool init(const std::string& title, const engine::Size& size, std::function<void()> onClick);

    const std::string& getTitle() const { return title_; }

private:
    friend struct engine::CreateAccess;
    DemoButton() = default;

    std::string title_;
    std::function<void()> onClick_;
};
