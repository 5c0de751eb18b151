// The role pager of the start screen: one page per role of the role table in
// display order, each with the role's animated figure (locked when not
// owned), its current score and coin bonuses and its skill slot. The page
// showing when a run starts decides the run's role. The figure opens the
// role screen (108) and the slot the skill screen (107).
#pragma once
#include <utility>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {
class Button;
class PageView;
}  // namespace engine::ui

class CRoleSelcetLayout : public engine::ui::Layout {
public:
    static constexpr int kBonusPanelTag = 100;
    static constexpr int kScoreTextTag = 101;
    static constexpr int kCoinTextTag = 102;
    static constexpr int kRoleButtonTag = 103;
    static constexpr int kLockTag = 104;
    // Shown for roles not owned, and in the skill slot of a role not owned.
    static constexpr int kDefaultRole = 1001;
    static constexpr int kDefaultSkill = 1001;

    static CRoleSelcetLayout* create();
    bool init() override;

    // Redraws the lock and both bonuses of an owned role's page (-1: the
    // selected role); nothing for a role without a page or not owned.
    void updateRole(int roleId);
    // Turns to the role's page.
    void selectRole(int roleId);
    // Shows the skill in the selected role's slot.
    void selectSkill(int skillId);
    // The role of the current page.
    int getSelectRoleID() const;

    void touchRole(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchSkill(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::ui::PageView* getPageView() const { return m_pageView; }
    const std::vector<int>& getRoleIds() const { return m_roleIds; }
    // The skill shown in each page's slot, in page order.
    int getSlotSkill(size_t page) const { return page < m_skillSlots.size() ? m_skillSlots[page].second : 0; }

    // The role's score and coin bonus in percent at its level and its
    // skill's level, with the VIP kinds the player holds; (0, 0) when the
    // role is not owned.
    static std::pair<float, float> roleBonus(int roleId, bool withVip);

private:
    std::vector<int> m_roleIds;
    std::vector<std::pair<engine::ui::Button*, int>> m_skillSlots;
    engine::ui::PageView* m_pageView = nullptr;
    int m_pageCount = 0;
};
