// The stamina purchase popup: one batch of stamina for coins or diamonds,
// priced by the batches bought today (the allhash stamina table; 100 coins
// for 5 units when the table is empty). A refused charge opens the shortage
// dialog and keeps the popup open; a purchase closes it.
#pragma once
#include "ui/rewards/CFanDialog.h"

class CBuyFan : public CFanDialog {
public:
    // Today's next offer: `price` in coins when `currency` is 2, else diamonds.
    struct Offer {
        int price = 100;
        int currency = 2;
        int amount = 5;
    };
    static Offer currentOffer();

    static CBuyFan* create();
    bool init() override;

    // Buy (tag 101) or close.
    void touchBuy(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

private:
    // A purchase went through: later presses during the close do nothing.
    bool m_done = false;
};
