// The stamina wait popup: how long until the next unit, and a button that
// opens the purchase popup to fill up at once. Added straight to the running
// scene; its countdown follows the stamina counter's last tick.
#pragma once
#include "ui/rewards/CFanDialog.h"

namespace engine {
class Label;
}

class CWaitFanWidget : public CFanDialog {
public:
    static CWaitFanWidget* create();
    bool init() override;

    // Redraws the countdown from the counter's cycle start and last tick.
    void updataView(float dt);
    // Recover now (tag 101) opens the purchase popup; either button closes.
    void touchBt(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::Label* getTimeLabel() const { return m_timeLabel; }

private:
    engine::Label* m_timeLabel = nullptr;
};
