#include "engine/draw/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    return initAutoreleasedWith(new MenuItem(), &MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);    // the callback may remove (and release) this item
    Callback callback = callback_;  // and may replace its own callback
    callback(this);
}

}  // namespace engine
