// The lucky draw's prize popup: at creation it draws one row of the award
// table by weight and lists the row's currency and game-tool items; the
// first tap, on the panel or the dimmed area, grants them (each with its own
// save) and closes it. A row of only roles, skills or VIP shows and grants
// nothing; so does an award table without any row that can win.
#pragma once
#include <map>
#include <vector>

#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"
#include "kit/AwardItemInfo.h"

struct _award;

class CAwardTipWidget : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CAwardTipWidget* create();
    ~CAwardTipWidget() override;
    bool init() override;

    void touchCB(engine::Ref* sender, TouchType type);

    // One winning row id, weighted by PROB over the rows whose id is not a
    // multiple of 10; 0 when no row can win (no row, or all weights 0 or
    // less). Draws from the game's seeded random source.
    static int drawAwardId(const std::map<int, _award>& table);
    // Whether the game's award table has a row that can win.
    static bool canDraw();

    const std::vector<AwardItemInfo>& getLines() const { return m_lines; }
    int getDrawnId() const { return m_drawnId; }

private:
    void grantAndClose();

    std::vector<AwardItemInfo> m_lines;
    int m_drawnId = 0;
    bool m_claimed = false;
};
