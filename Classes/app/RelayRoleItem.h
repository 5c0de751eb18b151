// One continue offer of the relay scene: a card with the partner's running
// figure, its skill icon and the price (coins, diamonds, a video or free).
// The card's origin is the bottom middle of its select button.
#pragma once
#include "data/RunOnceDataManager.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
class Button;
}

class RelayRoleItem : public engine::ui::Layout {
public:
    static RelayRoleItem* create(const _relay_role& offer);
    ~RelayRoleItem() override;
    virtual bool init(const _relay_role& offer);

    engine::ui::Button* getSelectButton() const { return m_select; }

protected:
    using engine::ui::Layout::init;
    RelayRoleItem() = default;

private:
    engine::RefPtr<engine::ui::Button> m_select;
};
