// The sign-in reward tip: the day's coins or diamonds with the VIP bonus.
// The first tap anywhere grants them (each saved) and moves the daily chain
// on: the change-name dialog while the guide is at step 3 or below, else the
// daily league results (popup 113).
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

class CSignAwardTip : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CSignAwardTip* create();
    ~CSignAwardTip() override;
    bool init() override;

    void btCallBack();
    void touchBt(engine::Ref* sender, TouchType type);

    int getCoins() const { return m_coins; }
    int getDiamonds() const { return m_diamonds; }

private:
    int m_coins = 0;
    int m_diamonds = 0;
    bool m_granted = false;
};
