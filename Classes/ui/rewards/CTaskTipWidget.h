// The rewards-got tip of a claimed task: shows the row's coins, diamonds
// and prop (already granted by the claim); a tap anywhere closes it.
#pragma once
#include "engine/draw/LayerColor.h"

class CTaskTipWidget : public engine::LayerColor {
public:
    static CTaskTipWidget* createWithInfo(int taskId);
    ~CTaskTipWidget() override;
    virtual bool initWithInfo(int taskId);

    CTaskTipWidget() = default;

private:
    void close();
    bool m_closing = false;
};
