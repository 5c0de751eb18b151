// The daily league results (popup 113): the 30 rows of the player's league
// group, scrolled by themselves to the player's row 0.2 s after opening. The
// button opens the daily award (popup 114).
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

class CNewListview;
namespace engine::ui {
class Button;
}

class CDailyRank : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CDailyRank* create();
    ~CDailyRank() override;
    bool init() override;

    void touchBt(engine::Ref* sender, TouchType type);

    // How far the list moves up for a rank: none for ranks 1 and 2, ranks
    // above 28 count as 28.7.
    static float scrollFor(int rank);

    CNewListview* getList() const { return m_list; }
    engine::ui::Button* getOkButton() const { return m_ok; }

private:
    CNewListview* m_list = nullptr;
    engine::ui::Button* m_ok = nullptr;
    bool m_done = false;
};
