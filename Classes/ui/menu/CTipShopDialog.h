// The not-enough-currency dialog (popup 102). SEAM: the dialog's owner
// replaces this file. It keeps the shortage code (2 coins, 4 diamonds) and
// closes on any touch; it opens no shop and changes nothing.
#pragma once
#include "engine/draw/LayerColor.h"

class CTipShopDialog : public engine::LayerColor {
public:
    static CTipShopDialog* create(int code);
    ~CTipShopDialog() override;
    int getCode() const { return m_code; }

private:
    bool initWithCode(int code);
    int m_code = 2;
};
