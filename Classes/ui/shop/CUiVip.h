// The VIP popup (115): three tabs for VIP, super VIP and the monthly card.
// Each page has the kind's privilege lines on the left and, on the right, a
// content node (tag 104) with the kind's state and its buy or claim button,
// rebuilt after every purchase and claim. A VIP kind lasts 30 days and comes
// with its gift; the card is bought once and claimed once a day, each claim
// raised by the card bonus of the VIP kinds held.
#pragma once
#include "engine/draw/LayerColor.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Layout;
}

class CUiVip : public engine::LayerColor {
public:
    static constexpr int kVipButtonTag = 100;
    static constexpr int kSuperVipButtonTag = 101;
    static constexpr int kCardButtonTag = 102;
    static constexpr int kCloseTag = 103;
    static constexpr int kContentTag = 104;
    // A kind stays active this long after the midnight of its purchase day.
    static constexpr int kVipSeconds = 2591999;
    // The price when the configuration has none: 100 coins.
    static constexpr int kFallbackPrice = 1002;

    static CUiVip* create();
    bool init() override;

    void updateVipView1(engine::Node* content);
    void updateVipView2(engine::Node* content);
    void updateYueKaView(engine::Node* content);

    void checkTouch(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void touchBt(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchvipCb(int tag);
    void doVip(int tag);
    void touchYueCb();
    void gotYueKa();

    // Bit set, days left, and no more than 30 days (less a second) since its start day.
    static bool isVipActive(int kind);
    // The price code of a VIP kind (1 or 2).
    static int vipPrice(int kind);

    engine::ui::CheckBox* getTab(int index) const { return m_tabs[index]; }
    engine::ui::Layout* getPage(int index) const { return m_pages[index]; }
    engine::ui::CheckBox* getSelectedTab() const { return m_selectedTab; }
    engine::Node* getContent(int index) const;

private:
    void updateVipView(engine::Node* content, int kind);
    void addPrivileges(engine::Node* half, int page);

    engine::ui::CheckBox* m_tabs[3] = {};
    engine::ui::Layout* m_pages[3] = {};
    engine::ui::CheckBox* m_selectedTab = nullptr;
    engine::ui::Layout* m_shownPage = nullptr;
};
