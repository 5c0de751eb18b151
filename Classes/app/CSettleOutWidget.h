// The settlement of a finished run, the whole content of the result scene.
//
// SEAM: this is the least the result scene needs until the settlement is
// built. It settles nothing (the run's tallies are not folded into the
// profile, nothing is saved) and counts nothing up; it shows only the
// restart button, active at once, which plays the key sound and goes back
// to a new main scene. The share button, the score panel, the goal tasks
// and the after-run tips come with the settlement.
#pragma once
#include "engine/draw/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
}

class CSettleOutWidget : public engine::Layer {
public:
    static CSettleOutWidget* create();
    bool init() override;

    void touchRestart(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    engine::ui::Button* getRestartButton() const { return m_restart; }

protected:
    CSettleOutWidget() = default;

private:
    engine::ui::Button* m_restart = nullptr;  // a child
};
