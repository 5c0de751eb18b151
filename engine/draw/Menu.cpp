/*
 * Routes one finger at a time to the menu items among its children. A touch that begins on an item
 * sets tracking_, touchId_ and selected_ together; moves change selected_, and an end or a cancel
 * clears all three through dropSelection. Each step finds its item with getItemForLocation, so an
 * item disabled or hidden during the press stops being a target.
 */
#include "engine/draw/Menu.h"

#include "engine/core/EventDispatcher.h"

namespace engine {

Menu* Menu::create() { return createAutoreleased<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return initAutoreleasedWith(new Menu(), &Menu::initWithArray, items);
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    // z counts only the items added, so {a, null, b} gives a 0 and b 1. Later items lie in front
    // and win where two overlap.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    listener_ = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    listener_->setSwallowTouches(true);
    // The callbacks capture this without owning it; an owning pointer here would form a cycle with
    // listener_ and keep both alive.
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Removal with clean-up drops the listener; a menu added again listens again.
    if (listener_ && !listener_->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

MenuItem* Menu::getItemForLocation(const Vec2& worldPoint) const {
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // front first
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isEnabled() || !item->isVisibleInHierarchy()) continue;
        // An item without a picture has no area to press (closed edges would
        // otherwise make its position pressable).
        const Size size = item->getContentSize();
        if (!(size.width > 0.f && size.height > 0.f)) continue;
        if (item->hitTest(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked, so the selection belongs to a single touch.
    if (!enabled_ || tracking_ || !isVisibleInHierarchy()) return false;
    MenuItem* item = getItemForLocation(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    touchId_ = touch->getId();
    selected_ = RefPtr<MenuItem>(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    MenuItem* item = getItemForLocation(touch->getLocation());
    // Without this test the item would get unselected() and selected() again on every small move.
    // Off all items, item is null but tracking_ stays set, so the finger can slide back and select
    // again.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = RefPtr<MenuItem>(item);
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    // The local reference keeps the item alive once dropSelection has reset selected_.
    RefPtr<MenuItem> item = selected_;
    dropSelection();
    // unselected() has run by now, and the item may have been removed from this menu during the
    // press.
    if (!item || item->getParent() != this) return;
    // activate comes last because its callback can change or remove the menu; no member is used
    // after it.
    if (getItemForLocation(touch->getLocation()) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    dropSelection();
}

void Menu::dropSelection() {
    if (selected_) selected_->unselected();
    selected_.reset();
    tracking_ = false;
    touchId_ = -1;
}

}  // namespace engine
