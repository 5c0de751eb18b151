// Small pieces every dialog of the menus shares: the dim backdrop colour, the
// touch-swallowing listener, the 0.2 s close, the dialog font and a text in
// it, and the sheet-frame button and nine-slice picture the screens are
// built from.
#pragma once
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Node;
class Scale9Sprite;
namespace ui {
class Button;
class CheckBox;
class Layout;
}  // namespace ui
}  // namespace engine

namespace popupkit {

inline constexpr const char* kFont = "fonts/gamefont.ttf";
// Dialog text colour unless a screen names another.
inline const engine::Color3B kTextColour{95, 52, 2};
// Black at 153: the dim over the whole screen under every dialog.
inline const engine::Color4B kDimColour{0, 0, 0, 153};
// A dialog removes itself this long after its closing press.
inline constexpr float kCloseDelay = 0.2f;

// A one-by-one listener on `owner` that claims and swallows every touch, so
// nothing under the dialog reacts; returned for a dialog that also acts on a
// touch's end. Goes with the owner.
engine::EventListenerTouchOneByOne* swallowAllTouches(engine::Node* owner);

// A 0.2 s delay, then `node` leaves its parent.
void closeSoon(engine::Node* node);

// A label in the dialog font at `size` with its text colour.
engine::Label* makeText(const std::string& text, float size, const engine::Color3B& colour = kTextColour);

// A button of two sheet frames (normal, pressed).
engine::ui::Button* makeButton(const std::string& normal, const std::string& pressed);

// A nine-slice sheet frame at `size`.
engine::Scale9Sprite* makePlate(const std::string& frame, const engine::Size& size);

// A layout of `size` on a nine-slice sheet frame.
engine::ui::Layout* makePlateLayout(const std::string& frame, const engine::Size& size);

// A tab's page: a plain layout of `size` at (15, 15) in `frame`, shown or not.
engine::ui::Layout* addTabPage(engine::Node* frame, const engine::Size& size, bool shown);

// `node` with its anchor at `anchor`, placed at `at`; returned for adding.
engine::Node* placed(engine::Node* node, const engine::Vec2& anchor, const engine::Vec2& at);

// Scales `node` down, never up, so that it is at most `room` wide; a text too
// long for its place then shrinks instead of running over its neighbours.
void fitWidth(engine::Node* node, float room);

inline bool isEnded(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::ENDED;
}

// A touch on one of a screen's tabs (check boxes, which the engine has just
// toggled). The chosen tab touched again is only set back to chosen (false);
// another tab plays "sound/key", unselects the chosen one and becomes it
// (true: the caller shows its page instead of the previous one).
bool switchTab(engine::ui::CheckBox* touched, engine::ui::CheckBox*& chosen);

// The stamina countdown text of `left` seconds: minutes and seconds, each
// single-digit part with a leading 0 below ten minutes and for the seconds.
std::string countdownText(int left);

}  // namespace popupkit
