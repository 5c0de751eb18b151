/*
 * Translates one SDL event at a time into at most one window event, leaving the kind None when
 * there is nothing to pass on. The state kept between calls is held_, which a left press inside
 * the design area sets and the left button's release clears; moves and releases count only while
 * it is set. Events must therefore come in the order SDL gave them.
 */
#include "engine/video/WindowInput.h"

#include <algorithm>

#include "engine/core/View.h"

namespace engine {

KeyCode WindowInput::keyFor(SDL_Keycode key) {
    // Offsets from the start of the range, so KeyCode must keep its letters and digits consecutive
    // too: SDLK_c gives A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::BACK;
        case SDLK_MENU: return KeyCode::MENU;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::ENTER;
        case SDLK_SPACE: return KeyCode::SPACE;
        case SDLK_UP: return KeyCode::UP;
        case SDLK_DOWN: return KeyCode::DOWN;
        case SDLK_LEFT: return KeyCode::LEFT;
        case SDLK_RIGHT: return KeyCode::RIGHT;
        case SDLK_BACKSPACE: return KeyCode::BACKSPACE;
        default: return KeyCode::NONE;
    }
}

WindowEvent WindowInput::translate(const SDL_Event& e, const View& view) {
    WindowEvent out;
    const Size design = view.getDesignResolutionSize();
    auto map = [&](int x, int y, bool& inside) {
        // The half added aims at the pixel's centre, not its corner.
        const Vec2 p = view.frameToDesign(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        // Tested before the clamp: at x = -3 the point becomes 0 but `inside` is false.
        inside = p.x >= 0.f && p.y >= 0.f && p.x <= design.width && p.y <= design.height;
        return Vec2(std::clamp(p.x, 0.f, design.width), std::clamp(p.y, 0.f, design.height));
    };
    bool inside = false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || held_) break;
            out.point = map(e.button.x, e.button.y, inside);
            // Leaves kind None and held_ false, so later moves and the release of this press are
            // dropped as well.
            if (!inside) break;
            held_ = true;
            out.kind = WindowEvent::Kind::TouchBegan;
            break;
        case SDL_MOUSEMOTION:
            if (!held_) break;
            out.point = map(e.motion.x, e.motion.y, inside);
            out.kind = WindowEvent::Kind::TouchMoved;
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !held_) break;
            held_ = false;
            out.point = map(e.button.x, e.button.y, inside);
            out.kind = WindowEvent::Kind::TouchEnded;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a key held down gives one KeyPressed.
            if (e.key.repeat) break;
            out.key = keyFor(e.key.keysym.sym);
            if (out.key != KeyCode::NONE)
                out.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyPressed : WindowEvent::Kind::KeyReleased;
            break;
        case SDL_TEXTINPUT:
            out.text = e.text.text;
            if (!out.text.empty()) out.kind = WindowEvent::Kind::Text;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = WindowEvent::Kind::FocusLost; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = WindowEvent::Kind::FocusGained; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.kind = WindowEvent::Kind::Resized;
                    out.size = Size(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2));
                    break;
                case SDL_WINDOWEVENT_CLOSE: out.kind = WindowEvent::Kind::Close; break;
                default: break;
            }
            break;
        // Closing the last window makes SDL send this besides SDL_WINDOWEVENT_CLOSE, so Close can
        // arrive twice.
        case SDL_QUIT: out.kind = WindowEvent::Kind::Close; break;
        default: break;
    }
    return out;
}

}  // namespace engine
