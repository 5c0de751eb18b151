/*
 * Shows one page per role in a page view, with the role's figure, its score and coin bonuses and
 * its skill slot. init walks the roles in display order and adds a page, a role id and a skill
 * slot in each pass, so one index serves all three; the later lookups depend on that. The pages
 * are also tagged with the role id, which updateRole uses to redraw one in place. Two different
 * roles matter here: the one on the page in view, which touches act on, and the one stored as
 * selected in the user data, which selectSkill acts on.
 */
#include "ui/menu/CRoleSelcetLayout.h"

#include <algorithm>
#include <cstdio>

#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"
#include "data/Util.h"
#include "engine/draw/Label.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "play/PlayerAnimation.h"

using namespace engine;

namespace {

constexpr float kWidth = 640.f;
constexpr float kHeight = 480.f;
const Color3B kLabelColour{112, 78, 43};
const Color3B kFreshBonusColour{244, 57, 0};
const Color3B kBonusColour{250, 201, 2};
constexpr int kLabelElement = 1;
constexpr int kBonusElement = 2;

DataManager* data() { return DataManager::getInstance(); }

// Rounds to a whole percent, so 12.6 becomes "+13%". The doubled percent sign prints a single one.
std::string bonusText(float percent) {
    char text[32];
    std::snprintf(text, sizeof text, "+%1.f%%", percent);
    return text;
}

// A fresh bonus is drawn smaller and in another colour than a redrawn one, so the look tells
// whether updateRole has run for that role.
ui::RichElementText* bonusElement(float percent, bool fresh) {
    return ui::RichElementText::create(kBonusElement, fresh ? kFreshBonusColour : kBonusColour, 255, bonusText(percent),
                                       popupkit::kFont, fresh ? 18.f : 22.f);
}

// The label is element 0 and the bonus element 1. redrawBonus removes by that index, so the order
// must stay.
ui::RichText* bonusLine(const char* label, float percent, float y, int tag) {
    ui::RichText* line = ui::RichText::create();
    line->pushBackElement(ui::RichElementText::create(kLabelElement, kLabelColour, 255, label, popupkit::kFont, 18.f));
    line->pushBackElement(bonusElement(percent, true));
    line->setPosition(Vec2(90.f, y));
    line->setTag(tag);
    return line;
}

// Replaces element 1 of the rich text with a redrawn bonus.
void redrawBonus(Node* panel, int tag, float percent) {
    auto* line = dynamic_cast<ui::RichText*>(panel->getChildByTag(tag));
    if (!line) return;
    // With the old bonus gone, the new one is appended at index 1 again, so the line can be
    // redrawn any number of times.
    line->removeElement(1);
    line->pushBackElement(bonusElement(percent, false));
}

}  // namespace

// Adds up the role's level, its skill and, if asked, VIP, as a pair of score and coin percentages:
// 10 for the level, 5 for the skill and 3 for VIP make 18. A role the player does not own gives 0
// for both, and a missing table row adds nothing.
std::pair<float, float> CRoleSelcetLayout::roleBonus(int roleId, bool withVip) {
    const UserDataManager* user = data()->getUserDataManager();
    const _role_user* owned = user->getRoleUser(roleId);
    if (!owned) return {0.f, 0.f};
    float score = 0.f, coin = 0.f;
    if (const _roleup* row = data()->getRoleUpManager()->getRoleUpInfo(roleId, owned->level)) {
        score += static_cast<float>(row->ScoreAddPercentage);
        coin += static_cast<float>(row->CoinAddPercentage);
    }
    const auto& skills = user->getSkills();
    // The skills map leads from a skill id to its level, and both are needed to find the bonus
    // row.
    if (auto it = skills.find(owned->skillId); it != skills.end())
        if (const _skillLevelInfo* row =
                data()->getSkillUpConfigManager()->getSkillLevelInfo(owned->skillId, it->second)) {
            score += static_cast<float>(row->ScoreAdd);
            coin += static_cast<float>(row->CoinAdd);
        }
    if (withVip) {
        // Super VIP first, then VIP, as the bonuses are summed.
        for (int kind : {2, 1}) {
            // The VIP value is a set of bits, so a value of 3 holds both kinds and earns both
            // bonuses.
            if (!(user->getVip() & kind)) continue;
            if (const VipInfo* vip = data()->getAHashConfigManager()->getVipInfo(kind)) {
                score += static_cast<float>(vip->scoreBonus);
                coin += static_cast<float>(vip->coinBonus);
            }
        }
    }
    return {score, coin};
}

CRoleSelcetLayout* CRoleSelcetLayout::create() { return createAutoreleased<CRoleSelcetLayout>(); }

bool CRoleSelcetLayout::init() {
    if (!Layout::init()) return false;
    // The ids and slots have to start empty together with the page count, or their indexes would
    // no longer match the pages.
    m_roleIds.clear();
    m_skillSlots.clear();
    m_pageCount = 0;
    setContentSize(Size(kWidth, kHeight));

    const UserDataManager* user = data()->getUserDataManager();
    const std::map<int, _role_user*> owned = user->getRoles();
    const int selected = user->getCurSelRole();

    m_pageView = ui::PageView::create();
    m_pageView->setContentSize(Size(kWidth, kHeight));
    m_pageView->setUsingCustomScrollThreshold(true);
    // A drag over a tenth of the width, 64 units, is enough to turn the page.
    m_pageView->setCustomScrollThreshold(kWidth / 10);
    addChild(m_pageView);

    std::vector<const _role*> roles;
    for (const auto& [id, role] : data()->getRoleConfigManager()->getRoleInfos())
        if (role) roles.push_back(role);
    // Roles with the same Order keep the order they have in the role table.
    std::stable_sort(roles.begin(), roles.end(), [](const _role* a, const _role* b) { return a->Order < b->Order; });

    // Stays at the first page if the selected role is not among the roles.
    int startPage = 0;
    for (const _role* role : roles) {
        const int id = role->ID;
        const auto ownedIt = owned.find(id);
        const _role_user* record = ownedIt == owned.end() ? nullptr : ownedIt->second;

        ui::Layout* page = ui::Layout::create();
        page->setContentSize(Size(kWidth, kHeight));
        page->setTag(id);
        m_pageView->insertPage(page, m_pageCount);
        if (id == selected) startPage = m_pageCount;
        ++m_pageCount;

        ui::Button* roleButton = ui::Button::create();
        roleButton->setScale9Enabled(true);
        roleButton->setContentSize(Size(100.f, 100.f));
        roleButton->setPosition(320.f, 140.f);
        roleButton->setTouchEnabled(true);
        roleButton->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchRole(sender, type); });
        page->addChild(roleButton, 1, kRoleButtonTag);
        if (PlayerAnimation* figure = PlayerAnimation::create(PlayerAnimationTypeSpine, id)) {
            figure->playRun(1);
            roleButton->addChild(figure);
        }

        ui::Layout* panel = ui::Layout::create();
        panel->setContentSize(Size(180.f, 155.f));
        panel->setPosition(460.f, 300.f);
        page->addChild(panel, 0, kBonusPanelTag);
        Label* title = popupkit::makeText("当前加成", 24, kLabelColour);
        title->setPosition(90.f, 155.f - 25.f - title->getContentSize().height / 2);
        panel->addChild(title);
        // These first values leave out VIP. For an owned role updateRole replaces them right away
        // with the full sum; a role not owned keeps the fresh look and its 0%.
        const auto [score, coin] = roleBonus(id, false);
        panel->addChild(bonusLine("分数：", score, 42.5f, kScoreTextTag));
        panel->addChild(bonusLine("金币：", coin, 77.5f, kCoinTextTag));

        // Must follow the page's insertion, its tag and the bonus lines, because updateRole finds
        // them all by tag.
        updateRole(id);

        if (!record) {
            Sprite* lock = Sprite::createWithSpriteFrameName("imgLock.png");
            lock->setPosition(50.f, 50.f);
            roleButton->addChild(lock, 100, kLockTag);
        }

        // A role not owned has no record to read a skill from, so its slot shows the default one.
        const int skill = record ? record->skillId : kDefaultSkill;
        ui::Button* slot = popupkit::makeButton("start/jinengkuang_01.png", "start/jinengkuang_01.png");
        slot->setPosition(slot->getContentSize().width / 2 + 100.f, 300.f);
        slot->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchSkill(sender, type); });
        if (const _skillInfo* info = data()->getSkillConfigManager()->getSkillInfo(skill)) {
            Sprite* icon = Sprite::createWithSpriteFrameName(info->Ico);
            icon->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
            slot->addChild(icon);
        }
        page->addChild(slot, 100);

        // Both lists grow once per page, after the page is inserted, so entry i belongs to page i.
        m_roleIds.push_back(id);
        m_skillSlots.emplace_back(slot, skill);
    }
    m_pageView->jumpToPage(startPage);
    return true;
}

// Brings a page up to date after the role was bought or its bonuses changed: the lock goes and
// both bonuses are redrawn with VIP included. An id of -1 stands for the selected role. An unknown
// role, or one not owned, is left alone, so its lock stays.
void CRoleSelcetLayout::updateRole(int roleId) {
    const UserDataManager* user = data()->getUserDataManager();
    if (roleId == -1) roleId = user->getCurSelRole();
    if (!m_pageView || !data()->getRoleConfigManager()->getRoleInfo(roleId)) return;
    ui::Widget* page = m_pageView->getPageByTag(roleId);
    if (!page || !user->getRoleUser(roleId)) return;

    const auto [score, coin] = roleBonus(roleId, true);
    if (Node* roleButton = page->getChildByTag(kRoleButtonTag))
        if (roleButton->getChildByTag(kLockTag)) roleButton->removeChildByTag(kLockTag);
    if (Node* panel = page->getChildByTag(kBonusPanelTag)) {
        redrawBonus(panel, kScoreTextTag, score);
        redrawBonus(panel, kCoinTextTag, coin);
    }
}

// Scrolls to the role's page and leaves the selection stored in the user data unchanged. An id
// without a page is ignored.
void CRoleSelcetLayout::selectRole(int roleId) {
    if (!m_pageView || !data()->getRoleConfigManager()->getRoleInfo(roleId)) return;
    const auto it = std::find(m_roleIds.begin(), m_roleIds.end(), roleId);
    if (it != m_roleIds.end()) m_pageView->scrollToPage(static_cast<int>(it - m_roleIds.begin()));
}

// Puts the skill's icon in the slot of the selected role, even when another page is in view. The
// skill is not stored in the user data here.
void CRoleSelcetLayout::selectSkill(int skillId) {
    const _skillInfo* info = data()->getSkillConfigManager()->getSkillInfo(skillId);
    if (!info) return;
    const int selected = data()->getUserDataManager()->getCurSelRole();
    const auto it = std::find(m_roleIds.begin(), m_roleIds.end(), selected);
    if (it == m_roleIds.end()) return;
    // The names refer to the list entry itself, so setting shown below also changes the skill that
    // touchSkill passes on later.
    auto& [slot, shown] = m_skillSlots[it - m_roleIds.begin()];
    slot->removeAllChildren();
    Sprite* icon = Sprite::createWithSpriteFrameName(info->Ico);
    icon->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
    slot->addChild(icon);
    shown = skillId;
}

// Gives the role on the page in view, which can differ from the selected one. An index out of
// range falls back to the first page, and without any pages the default role is returned.
int CRoleSelcetLayout::getSelectRoleID() const {
    if (m_roleIds.empty()) return kDefaultRole;
    int index = m_pageView ? m_pageView->getCurrentPageIndex() : 0;
    if (index < 0 || index >= static_cast<int>(m_roleIds.size())) index = 0;
    return m_roleIds[index];
}

// The sender is not needed, as the page in view tells which role was touched.
void CRoleSelcetLayout::touchRole(Ref*, TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    const int role = getSelectRoleID();
    CUiManage::getInstance()->show(UI_POPUP_ROLE, UI_OPERATOR_SHOW, &role);
}

void CRoleSelcetLayout::touchSkill(Ref*, TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    int skill = kDefaultSkill;
    // The skill comes from the slot list, so it is the one last shown on this page; an index
    // outside the list leaves the default skill.
    const int index = m_pageView ? m_pageView->getCurrentPageIndex() : 0;
    if (index >= 0 && index < static_cast<int>(m_skillSlots.size())) skill = m_skillSlots[index].second;
    CUiManage::getInstance()->show(UI_POPUP_SKILL, UI_OPERATOR_SHOW, &skill);
}
