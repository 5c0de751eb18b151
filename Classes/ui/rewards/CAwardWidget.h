// The lucky egg popup (popup 110): three eggs on a board, no close button.
// Tapping any egg hides the popup at once and opens the prize popup over
// the running scene; which egg makes no difference. The draw was paid for
// before the popup opened.
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
}

class CAwardWidget : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CAwardWidget* create();
    ~CAwardWidget() override;
    bool init() override;

    void touchBt(engine::Ref* sender, TouchType type);

    engine::ui::Button* getEgg(int i) const { return m_eggs[i]; }

private:
    engine::ui::Button* m_eggs[3] = {};
    bool m_tapped = false;
};
