// One row of the start screen's pre-run prop panel: the prop's icon with the
// owned count, its name and description, its price and a buy button. Prop 1
// is the lucky draw: not stored as a prop, its purchase pays the day's next
// draw price and opens the lucky-egg popup (110).
#pragma once
#include "engine/ui/Layout.h"

struct _prop;

class CStartGoldNode : public engine::ui::Layout {
public:
    static constexpr int kLuckyDraw = 1;
    static constexpr int kCountTag = 100;
    static constexpr int kPriceTag = 101;

    static CStartGoldNode* create(_prop* prop, int currency, const engine::Size& size);
    virtual bool initWithSizeInfo(_prop* prop, int currency, const engine::Size& size);

    // The buy button; the sender is not read, so the guide calls it without one.
    void touchBuy(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Redraws the owned count (dt is not read).
    void updateToolNum(float dt);

    engine::Node* getCountPlate() const { return m_countPlate; }
    int getPropCode() const { return m_propCode; }

    // The price code of the draw after `drawsToday` draws today (the last
    // entry of the list from its end on); 0 for an empty list.
    static int drawPriceCode(int drawsToday);

private:
    engine::Node* m_countPlate = nullptr;
    int m_propCode = 0;
    int m_currency = 2;
};
