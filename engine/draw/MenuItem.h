// A menu entry: a node that a Menu (Menu.h) selects while pressed and
// activates on release. The callback gets the item as its sender.
#pragma once
#include <functional>

#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"

namespace engine {

// An item paints only through its children, whatever its kind.
class MenuItem : public PaintsNothing<Node> {
public:
    using Callback = std::function<void(Ref* sender)>;

    MenuItem() = default;
    static MenuItem* create(Callback callback = nullptr);
    bool init() override;
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the callback when enabled. The item stays valid for the call
    // even if the callback removes it.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
