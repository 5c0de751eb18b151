// The shop (popup 101): on the coin tab diamonds are exchanged for coins, on
// the diamond tab diamond packs are taken, one goods cell per row of the
// shop table. Until the first diamond pack, and while the player lacks
// skill 1002, both tabs start with a banner promising that skill, which the
// first pack grants. It opens the pay-pack offer 0.2 s after opening while
// packs remain unbought, and its close sends widget message 4 (the relay
// scene's countdown resumes when the shop was opened over it).
#pragma once
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

struct _shopConfigInfo;

namespace engine::ui {
class Layout;
class ListView;
}  // namespace engine::ui

// The parameter of popup 101: 1 opens the diamond tab, any other value the coin tab.
enum ShopTab {
    SHOP_TAB_DIAMOND = 1,
    SHOP_TAB_COIN = 2,
};

class CShopWidget : public engine::PaintsNothing<engine::Layer> {
public:
    static constexpr int kCoinTabTag = 1000;
    static constexpr int kDiamondTabTag = 1001;
    static constexpr int kCoinPageTag = 100;
    static constexpr int kDiamondPageTag = 101;
    static constexpr int kBannerTag = 888888;
    // The skill the first diamond pack grants.
    static constexpr int kFirstPurchaseSkill = 1002;

    static CShopWidget* create(int tab);
    virtual bool init(int tab);

    // The goods cell of one shop row.
    engine::ui::Layout* createWidthInfo(const _shopConfigInfo& row);
    // A goods buy button (tagged with its row's ID).
    void touchBuy(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Grants a diamond pack of n and, the first time, the first-purchase skill.
    void buyDiamon(int n);
    void closeTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Both tabs, on every event.
    void checkTouch(engine::Ref* sender, engine::ui::CheckBox::EventType type);

    engine::ui::ListView* getCoinList() const { return m_coinList; }
    engine::ui::ListView* getDiamondList() const { return m_diamondList; }
    engine::ui::Layout* getPanel() const { return m_panel; }
    engine::ui::CheckBox* getSelectedTab() const { return m_selectedTab; }

protected:
    using engine::Layer::init;

private:
    engine::ui::ListView* makePage(int tag, bool shown);
    engine::ui::Layout* makeBanner(bool coinPage);
    engine::ui::CheckBox* tab(int tag) const;

    engine::ui::ListView* m_coinList = nullptr;
    engine::ui::ListView* m_diamondList = nullptr;
    engine::ui::Layout* m_panel = nullptr;
    engine::ui::CheckBox* m_selectedTab = nullptr;
};
