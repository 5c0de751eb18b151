// Turns a window's events into the game's input: the mouse as one touch
// (down, move while held, up), keys as key codes (Escape is the back key),
// the window's text input (UTF-8, as typed or composed by an input method),
// focus loss and gain, and the window's close.
//
// Window points are mapped to design units through the view (show-all: the
// bars around the design area belong to no point of it). A press in a bar
// is ignored; while a touch is held, moves and the release are clamped onto
// the design area's edge, so a touch always ends.
#pragma once
#include <SDL2/SDL_events.h>

#include <string>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Types.h"

namespace engine {

class View;

struct WindowEvent {
    enum class Kind {
        None,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        KeyPressed,
        KeyReleased,
        Text,
        FocusLost,
        FocusGained,
        Resized,
        Close
    };
    Kind kind = Kind::None;
    Vec2 point;  // touches: design units
    KeyCode key = KeyCode::NONE;
    Size size;         // Resized: the new window size in pixels
    std::string text;  // Text: what the keyboard (or its input method) typed, UTF-8
};

class WindowInput {
public:
    // `view` gives the frame size and the design area (the caller keeps its
    // frame size equal to the window's).
    WindowEvent translate(const SDL_Event& event, const View& view);
    bool isTouchHeld() const { return held_; }
    static KeyCode keyFor(SDL_Keycode key);

private:
    bool held_ = false;
};

}  // namespace engine
