// The seven-day sign-in calendar (popup 105), the first screen of a day. Its
// one button signs the player in, opens the start screen beneath and shows
// the day's reward tip (CSignAwardTip). The streak index is read once, when
// the popup is built, so the calendar and the tip agree.
#pragma once
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
}

class CSignInWidget : public engine::PaintsNothing<engine::Layer> {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    // The streak index (0 to 6) before today's sign-in.
    static int m_accDay;

    static CSignInWidget* create();
    bool init() override;
    bool initData();

    void touchSignIn(engine::Ref* sender, TouchType type);

    engine::ui::Button* getSignInButton() const { return m_button; }

private:
    engine::ui::Button* m_button = nullptr;
    bool m_signed = false;
};
