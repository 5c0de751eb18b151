// The daily league award (popup 114): the player's rank, row and the coins
// the group and rank earn. Claiming pays them, records the day's best score
// in the league (which may promote the player) and then shows the group-up
// tip, which opens the pay-pack offer on closing, or the offer at once.
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
}

class CDailyAward : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CDailyAward* create();
    ~CDailyAward() override;
    bool init() override;

    void touchBt(engine::Ref* sender, TouchType type);

    // The award of a group and rank: the first group reward row that covers
    // them, else 1000 coins.
    static int awardFor(int group, int rank);

    int getCoins() const { return m_coins; }
    engine::ui::Button* getShareButton() const { return m_share; }
    engine::ui::Button* getClaimButton() const { return m_claim; }

private:
    void claim();

    engine::ui::Button* m_share = nullptr;
    engine::ui::Button* m_claim = nullptr;
    int m_coins = 1000;
    bool m_claimed = false;
};
