// The daily-task gift: shown once the day's daily tasks are marked finished;
// the first tap anywhere grants the fixed gift of 10 diamonds and closes it.
#pragma once
#include "engine/draw/LayerColor.h"

class CDailyTaskFinishTip : public engine::LayerColor {
public:
    static CDailyTaskFinishTip* create();
    ~CDailyTaskFinishTip() override;
    bool init() override;

    void grantAndClose();

    int getCoins() const { return m_coins; }
    int getDiamonds() const { return m_diamonds; }

    CDailyTaskFinishTip() = default;

private:
    int m_coins = 0;
    int m_diamonds = 0;
    bool m_granted = false;
};
