// The pay-pack offer (popup 116): one or two packs of the pay-pack table,
// each a full picture with a buy and a close button over a dimmed screen.
// Which packs is decided once, at creation, from the offer type, the packs'
// purchase limits and their weights. Buying charges the pack's price, grants
// its award list and counts the purchase; with nothing to offer the popup
// removes itself 0.2 s after it opened.
#pragma once
#include <vector>

#include "data/PackPayConfigManager.h"
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine {
class Layer;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace engine

// The parameter of popup 116: a discount pack's ID (ending in 1), 2 (up to
// two packs of different kinds), another number ending in 2 (one pack), 0
// (one regular pack, limits ignored); anything else offers nothing.
using PayOfferType = int;

class CShowPayWidget : public engine::LayerColor {
public:
    static constexpr int kCloseTag = 100;
    static constexpr int kBuyTag = 102;
    static constexpr PayOfferType kDefaultOffer = 2;

    static CShowPayWidget* createWithType(PayOfferType type);
    virtual bool init(PayOfferType type);

    // Chooses the offered packs; false when there is none.
    bool initData(PayOfferType type);
    // Shows the pack at the current index.
    void updateView();
    // Buy (102) and close (100).
    void touchCb(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Grants and counts the shown pack.
    void giveGood();
    // Ends the shown pack: the next one, or the close.
    void doClose();

    const std::vector<_payPackInfo>& getOffered() const { return m_offered; }
    int getShownIndex() const { return m_index; }
    engine::Layer* getPanel() const { return m_panel; }
    engine::ui::Button* getBuyButton() const { return m_buy; }
    engine::ui::Button* getCloseButton() const { return m_close; }

    // A pack with no purchases, or fewer than its limit, or no limit.
    static bool mayStillBuy(const _payPackInfo& pack, const std::map<int, int>& bought);

protected:
    using engine::LayerColor::init;

private:
    engine::Layer* m_panel = nullptr;
    engine::ui::ImageView* m_picture = nullptr;
    engine::ui::Button* m_buy = nullptr;
    engine::ui::Button* m_close = nullptr;
    int m_index = 0;
    std::vector<_payPackInfo> m_offered;
};
