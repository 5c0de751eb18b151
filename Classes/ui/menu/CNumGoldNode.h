// The small price label of the pre-run prop rows: a currency picture (diamond
// for currency 1, coin otherwise) over an amount (tag 1000).
#pragma once
#include "engine/ui/Widget.h"

class CNumGoldNode : public engine::ui::Widget {
public:
    static constexpr int kAmountTag = 1000;

    static CNumGoldNode* create(int currency, int amount, const engine::Size& size);
    virtual bool initWithSizeInfo(int currency, int amount, const engine::Size& size);
};
