// The stamina counter of the start screen: the count, the time to the next
// unit, a pulsing icon and a plus button. Its tick is the regeneration
// itself: one unit per 600 s while the count is 9 or less, caught up on the
// first tick after any absence (the counter exists only inside the start
// screen, so nothing regenerates during a run).
#pragma once
#include "data/HeartCycle.h"
#include "engine/ui/Layout.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class CFantuanLayout : public engine::ui::Layout {
public:
    static constexpr int kCycleSeconds = 600;
    // Regeneration stops at this count; purchases may go beyond it.
    static constexpr int kCap = 10;

    // Start of the current refill cycle (HeartCycle.h), under the counter's name.
    static inline int& sCilcle_STime = HeartCycle::start;
    // The time of the last tick that ran below the cap (the wait popup's
    // countdown reads it).
    static int sCur_STime;

    static CFantuanLayout* create();
    bool init() override;

    // The tick: redraws the count and countdown and adds what has accrued.
    void updataFantuan(float dt);
    // The plus button: the wait popup below the cap, the purchase popup at it.
    void touchBt(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::Label* getCountLabel() const { return m_countLabel; }
    engine::Label* getTimeLabel() const { return m_timeLabel; }
    engine::Sprite* getSeparator() const { return m_separator; }

private:
    engine::Label* m_countLabel = nullptr;
    engine::Label* m_timeLabel = nullptr;
    engine::Sprite* m_separator = nullptr;
};
