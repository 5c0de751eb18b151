// The coin and diamond counters in a menu's top right corner, each with its
// icon and a plus button into the shop on the matching tab. They poll the
// profile twice a second and redraw a counter only when its value changed.
#pragma once
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Layout;
}  // namespace engine::ui

class CCoinLayout : public engine::PaintsNothing<engine::Layer> {
public:
    // Tags of the counters in the bar and of a counter's children.
    enum { TAG_DIAMOND = 1, TAG_COIN = 2 };
    enum { TAG_ICON = 100, TAG_VALUE = 101, TAG_PLUS = 102, TAG_FRAME = 103 };
    // A counter is this wide, or kWideWidth when its parts need more.
    static constexpr float kNarrowWidth = 200.f;
    static constexpr float kWideWidth = 240.f;

    // withCounters false: a bar without counters.
    static CCoinLayout* create(bool withCounters);
    ~CCoinLayout() override;
    using engine::Layer::init;  // not hidden by the overload below
    virtual bool init(bool withCounters);

    void updateView(float dt);
    // Bit value 2 redraws the coin counter, 1 the diamond counter.
    void refrush(int flags);
    // Redraws one counter (null is ignored) when its value changed.
    void updateTicketNode2(engine::Node* counter);
    void touchShop(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::ui::Layout* getCoinCounter() const { return m_coinCounter; }
    engine::ui::Layout* getDiamondCounter() const { return m_diamondCounter; }
    engine::ui::Button* getCoinPlus() const { return m_coinPlus; }
    engine::ui::Button* getDiamondPlus() const { return m_diamondPlus; }
    // How many times a counter was redrawn (its value changed).
    int getRedrawCount() const { return m_redraws; }

    CCoinLayout() = default;

private:
    engine::ui::Layout* buildCounter(int tag, const char* icon);

    int m_shownCoin = -1;
    int m_shownDiamond = -1;
    engine::ui::Button* m_coinPlus = nullptr;  // children of the counters
    engine::ui::Button* m_diamondPlus = nullptr;
    engine::ui::Layout* m_coinCounter = nullptr;  // children
    engine::ui::Layout* m_diamondCounter = nullptr;
    int m_redraws = 0;
};
