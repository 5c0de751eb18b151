// The task dialog (popup 103): the goal-task list panel with a close button.
// Closing tells the start screen (refresh 10).
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

class CTaskView;
namespace engine::ui {
class Button;
}

class CTaskWidget : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CTaskWidget* create();
    ~CTaskWidget() override;
    bool init() override;

    void touchClose(engine::Ref* sender, TouchType type);

    CTaskView* getView() const { return m_view; }
    engine::ui::Button* getCloseButton() const { return m_close; }

    CTaskWidget() = default;

private:
    CTaskView* m_view = nullptr;
    engine::ui::Button* m_close = nullptr;
    bool m_closing = false;
};
