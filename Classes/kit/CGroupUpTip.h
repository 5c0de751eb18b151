// The modal tip shown after a run (or a daily award) that promoted the
// player to a new league group: "晋级为" and the new group's badge. Any touch
// closes it; SnShowPay makes the closing open the deferred pay-pack offer.
#pragma once
#include "engine/core/Ref.h"
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

class CGroupUpTip : public engine::LayerColor {
public:
    // 1: the next after-run tip that closes opens the pay-pack offer and
    // sets this back to 0.
    static int SnShowPay;

    static CGroupUpTip* create();
    ~CGroupUpTip() override;
    bool init() override;

    void touchBt(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void doClose();

    CGroupUpTip() = default;
};
