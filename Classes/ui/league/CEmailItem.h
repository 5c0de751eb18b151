// One mail's row in the mailbox: the mail's title and content on a button
// tagged with the mail id. Touching a quiz mail opens its paper (popup 111);
// touching any other mail deletes it and the row goes 0.2 s later.
#pragma once
#include "data/UserRecords.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
}

class CEmailItem : public engine::ui::Layout {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    static constexpr float kWidth = 585.f;
    static constexpr float kHeight = 110.f;

    static CEmailItem* createWithInfo(const _mailMsg& mail);
    virtual bool initWithInfo(const _mailMsg& mail);

    void touchCb(engine::Ref* sender, TouchType type);

    engine::ui::Button* getButton() const { return m_button; }

private:
    engine::ui::Button* m_button = nullptr;
};
