// Keys: codes, the key event and the keyboard listener.
//
// Key events go to the keyboard listeners of the displayed scene only (a
// covered scene hears no keys, so a run under the pause scene cannot jump),
// front to back like touches; visibility does not matter for keys.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/EventListener.h"

namespace engine {

enum class KeyCode {
    NONE = 0,
    BACK,  // the phone's back key (Escape on a desktop)
    MENU,
    ENTER,
    SPACE,
    UP,
    DOWN,
    LEFT,
    RIGHT,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    DIGIT_0,
    DIGIT_1,
    DIGIT_2,
    DIGIT_3,
    DIGIT_4,
    DIGIT_5,
    DIGIT_6,
    DIGIT_7,
    DIGIT_8,
    DIGIT_9,
    BACKSPACE,  // erases the character before the cursor of the focused text field
};

// "back", "menu", "enter", "space", "up" ... , "backspace", "a".."z" (any case), "0".."9";
// NONE for an unknown name.
KeyCode keyCodeFromName(std::string_view name);
// The lower-case name keyCodeFromName accepts ("" for NONE).
std::string keyCodeName(KeyCode code);

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace engine
