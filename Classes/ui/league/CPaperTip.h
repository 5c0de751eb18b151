// The quiz reward popup: the props the last paper drew; the first touch
// anywhere grants each of them once and closes it.
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
}

class CPaperTip : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CPaperTip* create();
    ~CPaperTip() override;
    bool init() override;

    void touchBt(engine::Ref* sender, TouchType type);

    engine::ui::Button* getButton() const { return m_button; }

private:
    void grant();

    engine::ui::Button* m_button = nullptr;
    bool m_granted = false;
};
