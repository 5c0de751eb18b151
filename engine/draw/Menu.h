// A menu: a layer holding menu items (MenuItem.h, MenuItemSprite.h,
// MenuItemImage.h) that it presses with one finger at a time.
//
// Placed at (0, 0) by default (its position is its lower-left corner). Its
// one-by-one touch listener swallows what it claims:
// - began: claimed only when it lands on an item that is enabled and
//   visible with all its ancestors (the front-most such item, in draw
//   order; hit-tested through the real transforms; an item of zero width or
//   height cannot be hit). That item is selected.
//   A touch on nothing, on a hidden item or while the menu is disabled goes
//   on to other listeners.
// - moved: the selection follows the finger (the item under it, or none).
// - ended: the selection is dropped; the item is activated when the touch
//   ends on the item that was selected (and is still in this menu).
// - cancelled: the selection is dropped, nothing is activated.
// The listener is registered again when a menu removed with clean-up is
// added to a running scene again.
#pragma once
#include <initializer_list>
#include <vector>

#include "engine/core/EventListenerTouch.h"
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/draw/MenuItem.h"
#include "engine/draw/MenuItemImage.h"
#include "engine/draw/MenuItemSprite.h"

namespace engine {

// A menu paints only through its items.
class Menu : public PaintsNothing<Layer> {
public:
    Menu() = default;
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item being pressed, or nullptr.
    MenuItem* getSelectedItem() const { return selected_.get(); }
    // The front-most enabled, visible item under a world point, or nullptr.
    MenuItem* getItemForLocation(const Vec2& worldPoint) const;

    void onEnter() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void dropSelection();

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selected_;
    int touchId_ = -1;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
