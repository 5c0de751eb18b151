// The modal tip shown after a run that raised the player's rank in the
// league table: the player's row slides above the row it passed. Share may
// be pressed any number of times; OK opens a deferred pay-pack offer
// (CGroupUpTip::SnShowPay) and closes the tip.
#pragma once
#include "engine/core/Ref.h"
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Layout;
}  // namespace engine::ui

class CRankOutTip : public engine::LayerColor {
public:
    static CRankOutTip* create();
    ~CRankOutTip() override;
    bool init() override;

    void touchBt(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::ui::Button* getOkButton() const { return m_ok; }
    engine::ui::Button* getShareButton() const { return m_share; }
    // The row just below the player (null when the table has none) and the
    // player's own row.
    engine::ui::Layout* getRowBelow() const { return m_rowBelow; }
    engine::ui::Layout* getPlayerRow() const { return m_playerRow; }

    CRankOutTip() = default;

private:
    engine::ui::Button* m_ok = nullptr;  // children
    engine::ui::Button* m_share = nullptr;
    engine::ui::Layout* m_rowBelow = nullptr;
    engine::ui::Layout* m_playerRow = nullptr;
    bool m_closing = false;
};
