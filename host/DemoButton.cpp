/*
 * Makes a node act as a button by hit-testing a touch at both its start and its end. create passes
 * its arguments to init, which stores the callback and ties the touch listener to the node.
 */
#include "DemoButton.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"

using namespace engine;

DemoButton* DemoButton::create(const std::string& title, const Size& size, std::function<void()> onClick) {
    return createAutoreleased<DemoButton>(title, size, std::move(onClick));
}

bool DemoButton::init(const std::string& title, const Size& size, std::function<void()> onClick) {
    if (!Node::init()) return false;
    title_ = title;
    onClick_ = std::move(onClick);
    setContentSize(size);
    // The position then means the centre: a 240 x 80 button at (640, 360) covers x 520..760 and y
    // 320..400.
    setAnchorPoint({0.5f, 0.5f});

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, which is what brings onTouchEnded later; false leaves it to
    // other listeners.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return hitTest(touch->getLocation()); };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        // A press that slides off the button and is let go elsewhere does nothing.
        if (hitTest(touch->getLocation()) && onClick_) onClick_();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
