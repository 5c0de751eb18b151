// The not-enough-currency dialog (popup 102): says which currency is missing
// and offers the shop on that currency's tab. Its no button sends widget
// message 4, which resumes the relay scene's countdown when the dialog was
// opened over it (nobody hears it otherwise).
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

class CTipShopDialog : public engine::LayerColor {
public:
    static constexpr int kYesTag = 1;
    static constexpr int kNoTag = 2;

    // code 2: coins; any other code: diamonds.
    static CTipShopDialog* create(int code);
    virtual bool init(int code);

    // Both buttons: yes opens the shop, no sends message 4; both close.
    void touchCb(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The shop tab yes opens: 2 coins, 1 diamonds.
    int getShopTab() const { return m_shopTab; }
    // The shortage as the dialog reads it: 2 coins, 4 diamonds.
    int getCode() const { return m_shopTab == 2 ? 2 : 4; }

protected:
    using engine::LayerColor::init;

private:
    int m_shopTab = 2;
};
