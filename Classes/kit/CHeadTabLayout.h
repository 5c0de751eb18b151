// The start screen's row of offer buttons: gift packs, the limited discount
// pack with its countdown (one pack at a time, rotating every 60 hours of
// countdown, kept in the profile between screens and launches), free
// diamonds and, when the host allows it, a rewarded video.
#pragma once
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Layout;
}  // namespace engine::ui

class CHeadTabLayout : public engine::PaintsNothing<engine::Layer> {
public:
    // A discount's countdown: 60 hours.
    static constexpr int kDiscountSeconds = 216000;
    // The profile's discount index once discounts are over for good.
    static constexpr int kDiscountsFinished = -2;
    enum { TAG_HOURS = 100, TAG_MINUTES = 101, TAG_SECONDS = 102 };

    static CHeadTabLayout* create();
    // Writes the countdown and the pack shown back to the profile.
    ~CHeadTabLayout() override;
    bool init() override;

    // The countdown tick; the start screen calls it every frame.
    void updateView(float dt);
    // Keeps the current discount pack (unless force) or moves to the next.
    void findNextDiscount_2(bool force);
    void adjustBtPostion();

    void touchTabBt(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchDiscount(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchShowAds(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    int getCurrentDiscount() const { return m_current; }
    int getRemaining() const { return m_remaining; }
    engine::ui::Layout* getDiscountPanel() const { return m_panel; }
    engine::ui::Button* getGiftButton() const { return m_giftBt; }
    engine::ui::Button* getDiscountButton() const { return m_discountBt; }
    engine::ui::Button* getFreeButton() const { return m_freeBt; }
    engine::ui::Button* getVideoButton() const { return m_videoBt; }
    // The countdown as shown, "hh:mm:ss" ("" without a panel).
    std::string getCountdownText() const;

    // The countdown's time accumulator, shared by every bar: the game
    // context's, so each context starts at 0.
    struct Shared {
        float accumulated = 0.f;
    };
    // nullptr outside a game context (the countdown then stands still).
    static Shared* shared();

    CHeadTabLayout() = default;

private:
    void buildDiscountPanel();
    void showCountdown();
    // Whether a configured pack may still be bought.
    static bool isAvailable(int packId);

    engine::ui::Button* m_giftBt = nullptr;  // children (the discount button of the panel)
    engine::ui::Button* m_discountBt = nullptr;
    engine::ui::Button* m_freeBt = nullptr;
    engine::ui::Button* m_videoBt = nullptr;
    engine::ui::Layout* m_panel = nullptr;
    int m_remaining = 0;
    int m_current = -1;
    // The panel's removal is under way (it comes 0.5 s after the last pack went).
    bool m_panelClosing = false;
};
