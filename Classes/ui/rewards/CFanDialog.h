// The look both stamina dialogs share: the dim over the whole screen that
// swallows every touch, a 480 x 400 container centred on the screen holding
// the frame "di_01.png" with its inset "di_02.png", and the frame's close
// button (tag 100). Positions of the dialogs' own elements are on the frame.
#pragma once
#include <functional>

#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scale9Sprite;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace engine

class CFanDialog : public engine::LayerColor {
public:
    static constexpr int kCloseTag = 100;
    static constexpr int kActionTag = 101;

    engine::ui::Layout* getContainer() const { return m_container; }
    engine::Scale9Sprite* getFrame() const { return m_frame; }

protected:
    using Handler = std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)>;
    // The shared look with `handler` on the close button; false when the
    // colour layer cannot be built.
    bool initLook(const Handler& handler);
    // The dialog's action button (tag 101) at the container's bottom middle.
    engine::ui::Button* addActionButton(const char* normal, const char* pressed, const Handler& handler);
    // A text on the frame at `position` with `anchor`.
    void addFrameText(const std::string& text, const engine::Vec2& position, const engine::Vec2& anchor);
    // The stamina icon and the headline over the inset, shared by both dialogs.
    void addIconAndHeadline(const std::string& headline);

private:
    engine::ui::Layout* m_container = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
};
