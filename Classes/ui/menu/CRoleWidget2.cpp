/*
 * Builds a page for each role in one pass and keeps its widgets in a map keyed by role id, with
 * one id marking the page on show. Touch handlers learn their role from the touched button's tag
 * or from that shown id, ask the profile for the change and redraw only when it answers 0. The
 * redraw methods reread the profile and the level table and write into the stored widgets, so the
 * change has to come first. The two guide steps call the same touch handlers as real taps.
 */
#include "ui/menu/CRoleWidget2.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bus/CUiManage.h"
#include "kit/GuideScene.h"
#include "data/DataManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "ui/menu/RoleSkillDraw.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::LoadingBar;
using engine::ui::ScrollView;
using D = RoleSkillDraw;
using TexType = engine::ui::Widget::TextureResType;

namespace {

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }
RoleUpManager* ups() { return DataManager::getInstance()->getRoleUpManager(); }

// The owned level, or 1 for a role not owned.
int roleLevel(int roleId) {
    const _role_user* owned = user()->getRoleUser(roleId);
    return owned ? owned->level : 1;
}

// The row of the shown level, the highest row standing in when it is missing.
const _roleup* currentRow(int roleId) {
    const _roleup* row = ups()->getRoleUpInfo(roleId, roleLevel(roleId));
    return row ? row : ups()->getRoleUpInfo(roleId, -1);
}

// Used where the table has no row. It lives as long as the program, so a reference that orNone
// returns to it stays valid.
const _roleup kNoRow{};

// Lets callers read columns without a null check; a missing row then reads as the empty one.
const _roleup& orNone(const _roleup* row) { return row ? *row : kNoRow; }

}  // namespace

CRoleWidget2* CRoleWidget2::createWithRoleId(int roleId) {
    return initAutoreleasedWith(new CRoleWidget2(), &CRoleWidget2::initWithRoleId, roleId);
}

CRoleWidget2::~CRoleWidget2() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CRoleWidget2::initWithRoleId(int roleId) {
    if (!Layer::init()) return false;
    // buildFrame also fills m_closeButton, which showUseGuide later passes to touchClose as the
    // sender.
    Layout* panel = D::buildFrame(
        this, [this](Ref* s, TouchType t) { touchClose(s, t); }, &m_closeButton);
    const auto& roles = DataManager::getInstance()->getRoleConfigManager()->getRoleInfos();
    // An id the table lacks would leave no page to show: show the first role instead.
    m_showRoleId = roles.count(roleId) ? roleId : -1;

    ScrollView* strip = D::strip(panel, Size(470, 230), Vec2(60, 15));

    std::vector<const _role*> ordered;
    for (const auto& [id, role] : roles) ordered.push_back(role);
    // Pages and avatars follow Order rather than the order of the table. The sort is stable, so
    // roles with equal Order keep the sequence in which the table lists them.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const _role* a, const _role* b) { return a->Order < b->Order; });
    // Running x of the next avatar, passed by reference and moved on by buildPage. With pictures
    // 100 wide the avatars land at 70, 195 and 320.
    float avatarX = 70.f;
    for (const _role* role : ordered) buildPage(role->ID, panel, strip, avatarX);

    // Must follow the loop, since the views are filled there. The shown avatar is lifted from 105
    // to 155; touchSkillList hands the same 50 to turnPage, so the two numbers have to change
    // together.
    if (auto it = m_views.find(m_showRoleId); it != m_views.end())
        it->second.avatar->setPositionY(it->second.avatar->getPositionY() + 50);

    // Queued as an action instead of called directly, because inside init the widget has not been
    // added to a parent yet.
    if (user()->getGuideStep() <= 3) runAction(CallFunc::create([this] { showRoleGuide(); }));
    return true;
}

// Creates one role's avatar and page and records them in m_views at the very end. Until then the
// helpers called from here cannot look the role up, which is why they take the panel or button as
// an argument. A role not owned is drawn with its level 1 values.
void CRoleWidget2::buildPage(int roleId, Layout* panel, Layout* strip, float& avatarX) {
    tagView view;
    const bool owned = user()->getRoleUser(roleId) != nullptr;
    const int level = roleLevel(roleId);
    const _roleup& row = orNone(ups()->getRoleUpInfo(roleId, level));
    const _roleup& top = orNone(ups()->getRoleUpInfo(roleId, -1));
    const _role* info = DataManager::getInstance()->getRoleConfigManager()->getRoleInfo(roleId);

    view.page = D::page(panel);

    const std::string id = std::to_string(roleId);
    view.avatar = Button::create("roleskill/touxiang_" + id + (owned ? "_01.png" : "_02.png"), "", "", TexType::PLIST);
    // The tag carries the role id; touchSkillList reads it back to know which page to turn to.
    view.avatar->setTag(roleId);
    view.avatar->setPosition(Vec2(avatarX, 105));
    avatarX += view.avatar->getContentSize().width + 25;
    view.avatar->setTouchEnabled(true);
    view.avatar->addTouchEventListener([this](Ref* s, TouchType t) { touchSkillList(s, t); });
    strip->addChild(view.avatar);

    Layout* infoBox = D::box(760, 150, Vec2(0, 410));
    view.page->addChild(infoBox);
    infoBox->addChild(D::picture("roleskill/role_" + id + ".png", Vec2(25, 85)));
    view.levelNode = D::levelNode(level, roleId);
    view.levelNode->setPosition(Vec2(255, 85));
    infoBox->addChild(view.levelNode);
    infoBox->addChild(D::at(D::label("生命", 24), Vec2(425, 85)));
    infoBox->addChild(D::picture("roleskill/shengming_01.png", Vec2(495, 85)));
    // The bar measures life at the current level against life at the highest level, not against
    // other roles.
    view.lifeBar =
        LoadingBar::create("roleskill/shengming_02.png", TexType::PLIST,
                           D::barPercent(static_cast<float>(row.LifeValue), static_cast<float>(top.LifeValue)));
    view.lifeBar->setAnchorPoint(Vec2(0, 0));
    view.lifeBar->setPosition(Vec2(495, 85));
    infoBox->addChild(view.lifeBar);
    infoBox->addChild(D::at(D::label("最高等级：", 24), Vec2(25, 50)));
    // The last two digits of a level row's id are its level: an id ending in 20 gives level 20.
    // updateMaxBtState relies on the same rule.
    infoBox->addChild(D::at(D::label(std::to_string(ups()->getMaxRoleupID(roleId) % 100), 24), Vec2(150, 50)));
    infoBox->addChild(D::at(D::label("分数：", 24), Vec2(425, 50)));
    view.scoreLabel = D::at(D::label(D::percent(row.ScoreAddPercentage), 24), Vec2(485, 50));
    infoBox->addChild(view.scoreLabel);
    infoBox->addChild(D::at(D::label("金币：", 24), Vec2(570, 50)));
    view.coinLabel = D::at(D::label(D::percent(row.CoinAddPercentage), 24), Vec2(630, 50));
    infoBox->addChild(view.coinLabel);
    infoBox->addChild(D::at(D::label("特殊能力：", 24), Vec2(25, 15)));
    infoBox->addChild(D::at(D::label(info ? info->FunDecribe : "", 24), Vec2(140, 15)));

    view.attrPanel = D::box(760, 400, Vec2(0, 0));
    view.page->addChild(view.attrPanel);
    updataSkillAttr(roleId, view.attrPanel);

    view.actionButton = D::actionButton(view.page, roleId, 610, [this](Ref* s, TouchType t) { touchUp(s, t); });
    updataSkillState(roleId, view.actionButton);
    view.maxButton = initMaxInfo(roleId, D::maxBox(view.page));

    // Called for each role in display order, so that an m_showRoleId of -1 can settle on the first
    // page built.
    D::showFirst(m_showRoleId, roleId, view.page);
    m_views[roleId] = view;
}

// Throws away the panel's content and builds it again from the current rows, so the same method
// serves the first build and the redraw after a level change. Do not keep pointers to the panel's
// children across a call.
void CRoleWidget2::updataSkillAttr(int roleId, Layout* panel) {
    panel->removeAllChildren();
    panel->setContentSize(Size(760, 400));
    const _roleup& cur = orNone(ups()->getRoleUpInfo(roleId, roleLevel(roleId)));
    const _roleup& top = orNone(ups()->getRoleUpInfo(roleId, -1));

    struct Cell {
        const char* icon;
        const char* caption;
        bool seconds;
        float value, highest;
    };
    // Both value and highest are floats so that times and whole percentages can share one loop;
    // the seconds flag decides how the text is formatted.
    const Cell cells[] = {
        {"roleskill/gongji_01.png", "攻击：", true, cur.AttackTime, top.AttackTime},
        {"roleskill/fangyu_01.png", "防御：", true, cur.DefenseTime, top.DefenseTime},
        {"roleskill/chongci_01.png", "冲刺：", true, cur.SpeedUpTime, top.SpeedUpTime},
        {"roleskill/citie_01.png", "磁铁：", true, cur.MagnetTime, top.MagnetTime},
        {"roleskill/shoujinengliang-01.png", "收集能量：", false, float(cur.EnergyAddPercentage),
         float(top.EnergyAddPercentage)},
        {"roleskill/shengminghuifu_01.png", "生命恢复：", false, float(cur.LifeRecoverShow),
         float(top.LifeRecoverShow)},
    };
    // Two rows of three, matched to cells by index. A seventh cell needs a corner here and a
    // higher loop limit.
    const Vec2 corners[] = {{10, 315}, {265, 315}, {515, 315}, {10, 240}, {265, 240}, {515, 240}};
    for (int i = 0; i < 6; ++i) {
        const Cell& c = cells[i];
        Layout* cell = Layout::create();
        cell->setPosition(corners[i]);
        cell->addChild(D::picture(c.icon, Vec2(0, 0)));
        D::addBar(cell, Vec2(80, 35), D::barPercent(c.value, c.highest));
        const std::string value = c.seconds ? D::seconds(c.value) : D::percent(static_cast<int>(c.value));
        cell->addChild(D::at(D::label(c.caption + value, 18), Vec2(80, 0)));
        panel->addChild(cell);
    }

    // The box previews the level after the current one: at level 5 it shows level 6, and for a
    // role not owned level 2. At the highest level there is no next row, so the top row is shown
    // and the box is told so by its last argument.
    const _roleup* next = ups()->getRoleUpInfo(roleId, roleLevel(roleId) + 1);
    const _roleup& shown = next ? *next : top;
    // Ten above the skill page's box: its third line at 25 would sit on the action button's top edge.
    Layout* box = D::nextLevelBox(panel, Vec2(502, 95), next != nullptr);
    Layout* score = D::nextLine("分数：", D::percent(shown.ScoreAddPercentage));
    score->setPosition(Vec2(70, 75));
    box->addChild(score);
    Layout* coin = D::nextLine("金币：", D::percent(shown.CoinAddPercentage));
    coin->setPosition(Vec2(70, 50));
    box->addChild(coin);

    // The first column that changes is the one worth showing; with none, any of the six.
    struct Pair {
        const char* caption;
        std::string value;
        bool differs;
    };
    // The order sets the priority, because the search below stops at the first difference: if
    // attack and magnet both change, attack is shown. The comparisons are exact, which works since
    // both sides are read from table rows and not calculated.
    const Pair pairs[] = {
        {"攻击", D::seconds(shown.AttackTime), shown.AttackTime != cur.AttackTime},
        {"防御", D::seconds(shown.DefenseTime), shown.DefenseTime != cur.DefenseTime},
        {"冲刺", D::seconds(shown.SpeedUpTime), shown.SpeedUpTime != cur.SpeedUpTime},
        {"恢复", D::percent(shown.LifeRecoverShow), shown.LifeRecoverShow != cur.LifeRecoverShow},
        {"能量", D::percent(shown.EnergyAddPercentage), shown.EnergyAddPercentage != cur.EnergyAddPercentage},
        {"磁铁", D::seconds(shown.MagnetTime), shown.MagnetTime != cur.MagnetTime},
    };
    std::vector<const Pair*> candidates;
    for (const Pair& p : pairs)
        if (p.differs) {
            candidates.push_back(&p);
            break;
        }
    if (candidates.empty())
        for (const Pair& p : pairs) candidates.push_back(&p);
    // The list holds either one entry or six, so the division is never by zero. With one entry the
    // remainder is 0 whatever is drawn; with six, a draw of 14 gives index 2, the third pair.
    const Pair* pick = candidates[static_cast<unsigned long>(lrand48()) % candidates.size()];
    Layout* third = D::nextLine(std::string(pick->caption) + "：", pick->value);
    third->setPosition(Vec2(70, 25));
    box->addChild(third);
}

// Fills the box with the values of the highest level. These do not depend on the player's level,
// so later changes refresh the returned button and leave the rest alone.
Button* CRoleWidget2::initMaxInfo(int roleId, Layout* box) {
    const _roleup& top = orNone(ups()->getRoleUpInfo(roleId, -1));
    struct Row {
        float y;
        const char* leftIcon;
        std::string left;
        const char* rightIcon;
        std::string right;
    };
    // The rows are 80 high and 80 apart, so they stack without gaps from 240 up to 480, above the
    // score and coin lines.
    const Row rows[] = {
        {400, "roleskill/gongji_01.png", D::seconds(top.AttackTime), "roleskill/fangyu_01.png",
         D::seconds(top.DefenseTime)},
        {320, "roleskill/chongci_01.png", D::seconds(top.SpeedUpTime), "roleskill/citie_01.png",
         D::seconds(top.MagnetTime)},
        {240, "roleskill/shoujinengliang-01.png", D::percent(top.EnergyAddPercentage),
         "roleskill/shengminghuifu_01.png", D::percent(top.LifeRecoverShow)},
    };
    for (const Row& r : rows) {
        Layout* line = Layout::create();
        line->setContentSize(Size(293, 80));
        line->setPosition(Vec2(0, r.y));
        line->addChild(D::picture(r.leftIcon, Vec2(15, 0)));
        line->addChild(D::at(D::label(r.left, 18), Vec2(95, 15)));
        line->addChild(D::picture(r.rightIcon, Vec2(150, 0)));
        line->addChild(D::at(D::label(r.right, 18), Vec2(230, 15)));
        box->addChild(line);
    }
    box->addChild(D::at(D::label("金币：", 24), Vec2(80, 125)));
    box->addChild(D::at(D::label(D::percent(top.CoinAddPercentage), 18), Vec2(155, 125)));
    box->addChild(D::at(D::label("分数：", 24), Vec2(80, 165)));
    box->addChild(D::at(D::label(D::percent(top.ScoreAddPercentage), 18), Vec2(155, 165)));

    Button* button = D::maxButton(box, roleId, [this](Ref* s, TouchType t) { touchMaxUp(s, t); });
    updateMaxBtState(button);
    return button;
}

// Works out the role from the button's tag, so the button has to carry its role id before this is
// called. With a highest level of 20, the flag passed on is true for a role not owned or at level
// 19, and false at level 20.
void CRoleWidget2::updateMaxBtState(Button* button) {
    const int roleId = button->getTag();
    const _role_user* owned = user()->getRoleUser(roleId);
    const int highest = ups()->getMaxRoleupID(roleId) % 100;
    const _roleup& top = orNone(ups()->getRoleUpInfo(roleId, -1));
    D::drawMaxButton(button, !owned || owned->level < highest, top.UpTopCostMoney);
}

// Collects what the action button's look depends on: ownership, selection and the two prices. A
// null price means the table has no such row; the level-up price is also null for a role not
// owned.
void CRoleWidget2::updataSkillState(int roleId, Button* button) {
    const _role_user* owned = user()->getRoleUser(roleId);
    const _roleup* first = ups()->getRoleUpInfo(roleId, 1);
    const _roleup* next = owned ? ups()->getRoleUpInfo(roleId, owned->level + 1) : nullptr;
    // The two arrays differ in layout: unlock is money, coins, diamonds, while up is coins,
    // diamonds. drawActionButton receives pointers to these locals, so they are valid only during
    // that call.
    const int unlock[] = {first ? first->UpCostMoney : 0, first ? first->UpCostCoins : 0,
                          first ? first->UpCostDiamond : 0};
    const int up[] = {next ? next->UpCostCoins : 0, next ? next->UpCostDiamond : 0};
    D::drawActionButton(
        button, {owned != nullptr, roleId == user()->getCurSelRole(), first ? unlock : nullptr, next ? up : nullptr});
}

// Redraws an owned role's page in place, leaving the avatar picture and the one-key button to the
// callers. It returns early for a role not owned, so after a purchase it must run once the profile
// has recorded the role.
void CRoleWidget2::updataView(int roleId) {
    auto it = m_views.find(roleId);
    if (it == m_views.end() || !user()->getRoleUser(roleId)) return;
    tagView& view = it->second;
    updataSkillAttr(roleId, view.attrPanel);
    // The digits are found by the role id as tag inside the level node, so that tag has to stay in
    // step with what levelNode was given in buildPage.
    if (auto* digits = dynamic_cast<LabelAtlas*>(view.levelNode->getChildByTag(roleId)))
        digits->setString(std::to_string(roleLevel(roleId)));
    const _roleup& row = orNone(currentRow(roleId));
    const _roleup& top = orNone(ups()->getRoleUpInfo(roleId, -1));
    view.lifeBar->setPercent(D::barPercent(static_cast<float>(row.LifeValue), static_cast<float>(top.LifeValue)));
    view.coinLabel->setString(D::percent(row.CoinAddPercentage));
    view.scoreLabel->setString(D::percent(row.ScoreAddPercentage));
    if (auto* button = dynamic_cast<Button*>(view.page->getChildByTag(roleId))) updataSkillState(roleId, button);
}

void CRoleWidget2::touchSkillList(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    const int roleId = static_cast<Node*>(sender)->getTag();
    // Tapping the avatar already on show ends here; otherwise its page would be turned away from
    // and to at once.
    if (roleId == m_showRoleId) return;
    auto shown = m_views.find(m_showRoleId);
    auto next = m_views.find(roleId);
    if (next == m_views.end()) return;
    // Without a page on show there is nothing to turn away from, and turnPage gets null for the
    // old avatar and page.
    const bool any = shown != m_views.end();
    D::turnPage(any ? shown->second.avatar : nullptr, any ? shown->second.page : nullptr, next->second.avatar,
                next->second.page, 50);
    m_showRoleId = roleId;
}

// Handles one button with three meanings, tested in this order: not owned means unlock, owned and
// selected means level up, owned and not selected means select. Ownership comes first because the
// level-up branch reads the owned record.
void CRoleWidget2::touchUp(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    const int roleId = static_cast<Node*>(sender)->getTag();
    _role_user* owned = user()->getRoleUser(roleId);
    if (!owned) {
        Util::playSound("sound/key");
        const _roleup* first = ups()->getRoleUpInfo(roleId, 1);
        doUnlock(first && first->UpCostMoney >= 1);
        return;
    }
    if (roleId == user()->getCurSelRole()) {
        if (!ups()->isCanUpLevel(roleId, owned->level)) return;
        // The second argument separates a single level from the jump to the top, for which doToMax
        // passes true. A result other than 0 goes to openShortage, and nothing on the page is
        // redrawn.
        const int result = user()->doRoleUp(roleId, false, true);
        if (result == 0) {
            Util::playSound("sound/levelup");
            updataView(roleId);
            updateMaxBtState(m_views[roleId].maxButton);
            D::sendRefresh(MSGDATA_ROLE_CHANGED, roleId);
            if (user()->getGuideStep() <= 3) runAction(CallFunc::create([this] { showUseGuide(); }));
        } else {
            D::openShortage(result);
        }
        return;
    }
    if (user()->selectRole(roleId, true) != 0) return;
    Util::playSound("sound/key");
    // Selecting one role also deselects another, so the action buttons of both pages change.
    // Redrawing them all saves remembering which role was selected before.
    for (auto& [id, view] : m_views) updataSkillState(id, view.actionButton);
    D::sendRefresh(MSGDATA_ROLE_CHOSEN, roleId);
}

void CRoleWidget2::touchMaxUp(Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    doToMax(false);
}

void CRoleWidget2::touchClose(Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    // Removal happens in a later action step, so the button's callback has returned before the
    // widget leaves the tree. The sound has 0.2 seconds to start.
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}

// Acts on the role whose page is on show. The labels and bars are not redrawn, because the page of
// a role not owned was already built from level 1; the action button, avatar and one-key button do
// change.
void CRoleWidget2::doUnlock(bool free) {
    const int roleId = m_showRoleId;
    auto it = m_views.find(roleId);
    if (it == m_views.end()) return;
    const int result = user()->unlockRole(roleId, free, true);
    if (result != 0) {
        D::openShortage(result);
        return;
    }
    updataSkillState(roleId, it->second.actionButton);
    setAvatarOwned(roleId);
    updateMaxBtState(it->second.maxButton);
    D::sendRefresh(MSGDATA_ROLE_CHANGED, roleId);
}

void CRoleWidget2::doToMax(bool) {
    Util::playSound("sound/key");
    const int roleId = m_showRoleId;
    auto it = m_views.find(roleId);
    if (it == m_views.end()) return;
    const int result = user()->doRoleUp(roleId, true, true);
    if (result != 0) {
        D::openShortage(result);
        return;
    }
    // The order matters: updataView does nothing for a role not owned, so it can only follow a
    // successful doRoleUp. The avatar is switched as well, since this path may have just acquired
    // the role.
    updataView(roleId);
    setAvatarOwned(roleId);
    updateMaxBtState(it->second.maxButton);
    D::sendRefresh(MSGDATA_ROLE_CHANGED, roleId);
    Util::playSound("sound/levelup");
}

// Callers have already found the role in m_views; the index operator would otherwise add an empty
// view with a null avatar.
void CRoleWidget2::setAvatarOwned(int roleId) {
    const std::string name = "roleskill/touxiang_" + std::to_string(roleId) + "_01.png";
    D::setPictures(m_views[roleId].avatar, name, name);
}

void CRoleWidget2::showRoleGuide() {
    // The callback owns a reference, so the widget stays alive while the guide holds it, even if
    // it has been removed from the scene.
    RefPtr<CRoleWidget2> self(this);
    GuideScene::showGuide(
        Vec2(720, 99), 90, "ui_guide_16.png",
        [self] {
            auto it = self->m_views.find(self->m_showRoleId);
            if (it != self->m_views.end()) self->touchUp(it->second.actionButton, TouchType::ENDED);
        },
        true, nullptr);
}

void CRoleWidget2::showUseGuide() {
    RefPtr<CRoleWidget2> self(this);
    GuideScene::showGuide(
        Vec2(1140, 570), 50, "ui_guide_15.png",
        [self] {
            // touchClose only queues the removal, so the widget is still in place when the guide
            // step is stored.
            self->touchClose(self->m_closeButton, TouchType::ENDED);
            self->finishRoleGuide();
        },
        true, nullptr);
}

// The guide checks in initWithRoleId and touchUp test for step 3 or lower, so storing 4 keeps both
// from starting again.
void CRoleWidget2::finishRoleGuide() { user()->setGuideStep(4, true); }
