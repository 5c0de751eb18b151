// The mailbox (popup 104): the player's mails in ascending id, one row each.
// A quiz mail's row stays until its paper is answered right, which the paper
// tells with widget message 5; other mails are deleted by a touch.
#pragma once
#include "bus/CUiManage.h"
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class ListView;
class Layout;
}  // namespace engine::ui

class CEmailWidget : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    static constexpr const char* kEmptyText = "这里空空如也！, 赶紧去做任务吧！";

    static CEmailWidget* create();
    ~CEmailWidget() override;
    bool init() override;

    int handleMsg(WIDGET_MSG msg, void* data);
    void touchClose(engine::Ref* sender, TouchType type);

    engine::ui::ListView* getList() const { return m_list; }
    engine::ui::Button* getCloseButton() const { return m_close; }

private:
    engine::ui::ListView* m_list = nullptr;
    engine::ui::Layout* m_frame = nullptr;
    engine::ui::Button* m_close = nullptr;
    bool m_closing = false;
};
