// The group popup (112): every league group side by side with its reward,
// and the player's own group with its reward per band of daily ranks and the
// rules of the daily competition. It grants nothing.
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Layout;
}  // namespace engine::ui

class CGroupWidget : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CGroupWidget* create();
    ~CGroupWidget() override;
    bool init() override;

    void checkTouch(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void touchBt(engine::Ref* sender, TouchType type);

    // The group shown as the player's: theirs, or 10 when the table lacks it.
    static int shownGroup();

    engine::ui::CheckBox* getAllTab() const { return m_allTab; }
    engine::ui::CheckBox* getMyTab() const { return m_myTab; }
    engine::ui::Layout* getAllPage() const { return m_allPage; }
    engine::ui::Layout* getMyPage() const { return m_myPage; }
    engine::ui::Button* getCloseButton() const { return m_close; }

private:
    void buildMyPage(int group);
    void buildAllPage(int group);

    engine::ui::CheckBox* m_allTab = nullptr;
    engine::ui::CheckBox* m_myTab = nullptr;
    engine::ui::Layout* m_allPage = nullptr;
    engine::ui::Layout* m_myPage = nullptr;
    engine::ui::CheckBox* m_lastTab = nullptr;
    engine::ui::Layout* m_shownPage = nullptr;
    engine::ui::Button* m_close = nullptr;
};
