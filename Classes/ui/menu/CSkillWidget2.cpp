/*
 * Builds a page and a list button for each skill in the table, then answers taps by changing the
 * profile and redrawing the widgets that show the change. buildPage stores the widgets of a skill
 * in m_views, and the touch handlers find them there again by skill id. Levels and ownership are
 * not kept here: the methods that draw levels and prices read them from the profile, so a profile
 * change has to come before its redraw. m_showSkillId names the page in view, and unlocking and
 * raising to the top act on that skill, not on the sender's tag.
 */
#include "ui/menu/CSkillWidget2.h"

#include <cstdlib>
#include <string>

#include "kit/CStarLayout.h"
#include "data/DataManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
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
#include "engine/ui/ScrollView.h"
#include "ui/menu/RoleSkillDraw.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ScrollView;
using D = RoleSkillDraw;
using TexType = engine::ui::Widget::TextureResType;

namespace {

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }
SkillUpConfigManager* ups() { return DataManager::getInstance()->getSkillUpConfigManager(); }

bool owns(int skillId) { return user()->getSkills().count(skillId) != 0; }
int skillLevel(int skillId) { return user()->getSkillLevel(skillId); }

// Stands in for a missing level row, so drawing code reads zeros instead of testing for null. It
// has static storage, which keeps the references returned by orNone valid after the call.
const _skillLevelInfo kNoRow{};
const _skillLevelInfo& orNone(const _skillLevelInfo* row) { return row ? *row : kNoRow; }

}  // namespace

CSkillWidget2* CSkillWidget2::createWithSkillId(int skillId) {
    return initAutoreleasedWith(new CSkillWidget2(), &CSkillWidget2::initWithSkillId, skillId);
}

CSkillWidget2::~CSkillWidget2() {
    CUiManage::getInstance()->unRegisterMessage(WIDGET_MSG_SKILL_GRANTED, &CSkillWidget2::handleMsg, this);
    getEventDispatcher()->removeEventListenersForTarget(this);
}

bool CSkillWidget2::initWithSkillId(int skillId) {
    if (!Layer::init()) return false;
    CUiManage::getInstance()->registerMessage(WIDGET_MSG_SKILL_GRANTED, &CSkillWidget2::handleMsg, this);
    Layout* panel = D::buildFrame(
        this, [this](Ref* s, TouchType t) { touchClose(s, t); }, &m_closeButton);
    const auto& skills = DataManager::getInstance()->getSkillConfigManager()->getSkillInfos();
    // An id the table lacks would leave no page to show: show the first skill instead.
    m_showSkillId = skills.count(skillId) ? skillId : -1;

    // The strip has to exist before the loop, since buildPage adds the list buttons to it.
    ScrollView* list = D::strip(panel, Size(500, 250), Vec2(35, 15));
    list->addEventListener([](Ref*, ScrollView::EventType) { Util::playSound("sound/turn"); });

    // Passed to buildPage by reference as a running position. With a first button 100 wide, the
    // second one lands at 75 + 100 + 10 = 185.
    float listX = 75.f;
    for (const auto& [id, info] : skills) buildPage(id, panel, list, listX);

    // The shown skill's list button stands 45 higher than the others, the same offset
    // touchSkillList hands to turnPage. This waits until the loop is over because an id of -1 is
    // replaced by a real one only while the pages are built.
    if (auto it = m_views.find(m_showSkillId); it != m_views.end())
        it->second.listButton->setPositionY(it->second.listButton->getPositionY() + 45);
    return true;
}

// Creates the widgets of one skill and records them in m_views. The skill id serves as the tag of
// the list button, and touchUp and updataView expect the same tag on the action button, so that a
// tap or a lookup leads back to the skill.
void CSkillWidget2::buildPage(int skillId, Layout* panel, Layout* list, float& listX) {
    tagView view;
    const _skillInfo* info = DataManager::getInstance()->getSkillConfigManager()->getSkillInfo(skillId);
    const std::string id = std::to_string(skillId);

    view.page = D::page(panel);

    view.listButton = Button::create();
    // The tag goes first because updateSelectBtState builds the picture name from it. The picture
    // in turn has to be set before the button's width is added to listX below.
    view.listButton->setTag(skillId);
    updateSelectBtState(view.listButton, owns(skillId));
    view.listButton->setPosition(Vec2(listX, 125));
    listX += view.listButton->getContentSize().width + 10;
    view.listButton->setTouchEnabled(true);
    view.listButton->addTouchEventListener([this](Ref* s, TouchType t) { touchSkillList(s, t); });
    list->addChild(view.listButton);

    Layout* infoBox = D::box(760, 160, Vec2(0, 400));
    view.page->addChild(infoBox);
    infoBox->addChild(D::picture("roleskill/skill_" + id + ".png", Vec2(25, 95)));
    view.levelBox = D::levelNode(skillLevel(skillId), skillId);
    view.levelBox->setPosition(Vec2(255, 95));
    infoBox->addChild(view.levelBox);
    infoBox->addChild(D::at(D::label("推荐星级", 24), Vec2(415, 95)));
    CStarLayout* stars =
        CStarLayout::createWithInfo("start/star_f.png", "start/star_b.png", info ? info->Star : 0, 5, 3.0f);
    stars->setPosition(Vec2(530, 95));
    infoBox->addChild(stars);
    infoBox->addChild(D::at(D::label("最高等级：", 24), Vec2(25, 60)));
    infoBox->addChild(D::at(D::label(std::to_string(info ? info->LevelUp : 0), 24), Vec2(140, 60)));
    infoBox->addChild(D::at(D::label("简介：", 24), Vec2(25, 25)));
    infoBox->addChild(D::at(D::label(info ? info->Note : "", 24), Vec2(90, 25)));

    view.attrPanel = D::box(760, 390, Vec2(0, 0));
    view.page->addChild(view.attrPanel);
    // The attributes are drawn by the same method that redraws them after a level change, so the
    // first look and later ones cannot differ.
    updataSkillAttr(skillId, view.attrPanel);

    view.actionButton = D::actionButton(view.page, skillId, 620, [this](Ref* s, TouchType t) { touchUp(s, t); });
    updataSkillState(skillId, view.actionButton);
    view.maxButton = initMaxInfo(skillId, D::maxBox(view.page));

    // Called before the view is stored; m_showSkillId is settled here when it was still -1, and
    // initWithSkillId relies on it afterwards.
    D::showFirst(m_showSkillId, skillId, view.page);
    m_views[skillId] = view;
}

Button* CSkillWidget2::initMaxInfo(int skillId, Layout* box) {
    // Level -1 asks for the row of the highest level, the one the one-key button leads to.
    const _skillLevelInfo& top = orNone(ups()->getSkillLevelInfo(skillId, -1));
    struct Row {
        int k;
        const char* caption;
        std::string value;
    };
    // k counts the lines from the bottom, 80 apart: k = 3 puts the score at 155 + 240 = 395 and k
    // = 0 puts the last line at 155. The optional line has the lowest place, so leaving it out
    // opens no gap between the others.
    std::vector<Row> rows = {{3, "分数加成：", D::percent(top.ScoreAdd)},
                             {2, "金币加成：", D::percent(top.CoinAdd)},
                             {1, "持续时间：", D::seconds(top.Time)}};
    if (top.SlotNumber > 0) rows.push_back({0, "冰锥个数：", std::to_string(top.SlotNumber) + "个"});
    for (const Row& r : rows) {
        Layout* line = Layout::create();
        line->setContentSize(Size(146, 80));
        line->setAnchorPoint(Vec2(0.5f, 0));
        line->setPosition(Vec2(146, 155 + 80 * r.k));
        line->addChild(D::at(D::label(r.caption, 24), Vec2(0, 30)));
        line->addChild(D::at(D::label(r.value, 24), Vec2(115, 30)));
        D::addBar(line, Vec2(0, 0), 100.f);
        box->addChild(line);
    }
    Button* button = D::maxButton(box, skillId, [this](Ref* s, TouchType t) { touchMaxUp(s, t); });
    updateMaxBtState(button);
    return button;
}

// Empties the panel and rebuilds it from the profile's current level, so it can be called again
// after any level change. Pointers to children of the panel do not survive the call; m_views
// therefore keeps only the panel itself.
void CSkillWidget2::updataSkillAttr(int skillId, Layout* panel) {
    panel->removeAllChildren();
    panel->setContentSize(Size(760, 390));
    const _skillLevelInfo& cur = orNone(ups()->getSkillLevelInfo(skillId, skillLevel(skillId)));
    const _skillLevelInfo& top = orNone(ups()->getSkillLevelInfo(skillId, -1));
    struct Line {
        Vec2 at;
        const char* caption;
        std::string value;
        float current, highest;
    };
    std::vector<Line> lines = {
        {{25, 335}, "分数加成：", D::percent(cur.ScoreAdd), float(cur.ScoreAdd), float(top.ScoreAdd)},
        {{385, 335}, "金币加成：", D::percent(cur.CoinAdd), float(cur.CoinAdd), float(top.CoinAdd)},
        {{25, 270}, "持续时间：", D::seconds(cur.Time), cur.Time, top.Time},
    };
    // Tested on the current level's row, while the next-level box below tests the row it shows. A
    // skill that gains its first slot at the next level has the line there but not here.
    if (cur.SlotNumber > 0)
        lines.push_back({{385, 270},
                         "冰锥个数：",
                         std::to_string(cur.SlotNumber) + "个",
                         float(cur.SlotNumber),
                         float(top.SlotNumber)});
    for (const Line& l : lines) {
        Layout* line = Layout::create();
        line->setPosition(l.at);
        line->addChild(D::label(l.caption, 24));
        D::addBar(line, Vec2(118, 0), D::barPercent(l.current, l.highest));
        line->addChild(D::at(D::label(l.value, 24), Vec2(280, 0)));
        panel->addChild(line);
    }

    // No row above the current level means the skill has no further level. The box then repeats
    // the top row, and the false flag tells nextLevelBox that there is no next level.
    const _skillLevelInfo* next = ups()->getSkillLevelInfo(skillId, skillLevel(skillId) + 1);
    const _skillLevelInfo& shown = next ? *next : top;
    Layout* box = D::nextLevelBox(panel, Vec2(512, 85), next != nullptr);
    struct Pair {
        Vec2 at;
        const char* caption;
        std::string value;
    };
    std::vector<Pair> pairs = {{{15, 65}, "分数：", D::percent(shown.ScoreAdd)},
                               {{115, 65}, "金币：", D::percent(shown.CoinAdd)},
                               {{15, 30}, "时间：", D::seconds(shown.Time)}};
    if (shown.SlotNumber != 0) pairs.push_back({{115, 30}, "数量：", std::to_string(shown.SlotNumber) + "个"});
    for (const Pair& p : pairs) {
        Layout* line = D::nextLine(p.caption, p.value);
        line->setPosition(p.at);
        box->addChild(line);
    }
}

// Gathers what the action button has to show: owned or not, selected or not, the unlock prices and
// the level-up prices. A null price list means that no such row exists, which differs from a row
// whose prices are zero.
void CSkillWidget2::updataSkillState(int skillId, Button* button) {
    const bool owned = owns(skillId);
    const _skillLevelInfo* first = ups()->getSkillLevelInfo(skillId, 1);
    // The next level is looked up for an owned skill only, so a skill still to be unlocked carries
    // no level-up prices.
    const _skillLevelInfo* next = owned ? ups()->getSkillLevelInfo(skillId, skillLevel(skillId) + 1) : nullptr;
    const int unlock[] = {first ? first->UpCostMoney : 0, first ? first->UpCoin : 0, first ? first->UpDiamond : 0};
    const int up[] = {next ? next->UpCoin : 0, next ? next->UpDiamond : 0};
    D::drawActionButton(button,
                        {owned, skillId == user()->getCurSkill(), first ? unlock : nullptr, next ? up : nullptr});
}

void CSkillWidget2::updateMaxBtState(Button* button) {
    const int skillId = button->getTag();
    // The last two digits of the row id are the level: an id ending in 08 gives 8. This holds for
    // levels up to 99.
    const int highest = ups()->getMaxSkillUpID(skillId) % 100;
    const _skillLevelInfo& top = orNone(ups()->getSkillLevelInfo(skillId, -1));
    // The flag is true while there is something left to buy: the skill is not owned, or its level
    // is below the highest. At level 8 of 8 it turns false.
    D::drawMaxButton(button, !owns(skillId) || skillLevel(skillId) < highest, top.MaxPrice);
}

// Uses the same picture for both button states. Skill 3 gets skill_3_01.png when owned and
// skill_3_02.png when not; the button's tag must already be set.
void CSkillWidget2::updateSelectBtState(Button* button, bool owned) {
    const std::string name = "roleskill/skill_" + std::to_string(button->getTag()) + (owned ? "_01.png" : "_02.png");
    D::setPictures(button, name, name);
}

// Redraws the attributes, level digits and action button after a level change. It does nothing for
// a skill not owned, so it has to run after the purchase has gone through. The one-key button and
// the list button are left to the caller.
void CSkillWidget2::updataView(int skillId) {
    auto it = m_views.find(skillId);
    if (it == m_views.end() || !owns(skillId)) return;
    updataSkillAttr(skillId, it->second.attrPanel);
    if (auto* digits = dynamic_cast<LabelAtlas*>(it->second.levelBox->getChildByTag(skillId)))
        digits->setString(std::to_string(skillLevel(skillId)));
    if (auto* button = dynamic_cast<Button*>(it->second.page->getChildByTag(skillId)))
        updataSkillState(skillId, button);
}

// data must point to an int holding the skill id. The list button is drawn as owned on the
// strength of the message, without asking the profile.
int CSkillWidget2::handleMsg(WIDGET_MSG msg, void* data) {
    if (msg != WIDGET_MSG_SKILL_GRANTED || !data) return 0;
    auto it = m_views.find(*static_cast<int*>(data));
    if (it == m_views.end()) return 0;
    updataSkillState(it->first, it->second.actionButton);
    updateSelectBtState(it->second.listButton, true);
    return 0;
}

void CSkillWidget2::touchSkillList(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    const int skillId = static_cast<Node*>(sender)->getTag();
    if (skillId == m_showSkillId) return;
    // Both views are looked up before m_showSkillId changes, since turnPage needs the outgoing
    // page as well as the incoming one.
    auto shown = m_views.find(m_showSkillId);
    auto next = m_views.find(skillId);
    if (next == m_views.end()) return;
    const bool any = shown != m_views.end();
    D::turnPage(any ? shown->second.listButton : nullptr, any ? shown->second.page : nullptr, next->second.listButton,
                next->second.page, 45);
    m_showSkillId = skillId;
}

// Handles the three uses of the action button in order: unlock a skill not owned, level up the
// selected one, otherwise select it. Ownership is tested first, so the later branches deal with
// owned skills only.
void CSkillWidget2::touchUp(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    const int skillId = static_cast<Node*>(sender)->getTag();
    if (!owns(skillId)) {
        Util::playSound("sound/key");
        const _skillLevelInfo* first = ups()->getSkillLevelInfo(skillId, 1);
        doUnlock(first && first->UpCostMoney >= 1);
        return;
    }
    if (skillId == user()->getCurSkill()) {
        // A skill that cannot rise ends here silently, because the key sound has not been played
        // yet.
        if (!ups()->isCanUpLevel(skillId, skillLevel(skillId))) return;
        // The second argument tells a single level from the rise to the top, for which doToMax
        // passes true. A result of 0 is success; any other is handed to openShortage as the
        // reason.
        const int result = user()->doSkillUp(skillId, false, true);
        if (result == 0) {
            Util::playSound("sound/levelup");
            updataView(skillId);
            updateMaxBtState(m_views[skillId].maxButton);
            D::sendRefresh(MSGDATA_SKILL_CHANGED, skillId);
        } else {
            D::openShortage(result);
        }
        return;
    }
    if (user()->selectSkill(skillId, true) != 0) return;
    Util::playSound("sound/key");
    // All pages are redrawn, not just the tapped one: the skill selected before must now offer
    // selection instead of its level-up.
    for (auto& [id, view] : m_views) updataSkillState(id, view.actionButton);
    D::sendRefresh(MSGDATA_SKILL_CHOSEN, skillId);
}

void CSkillWidget2::touchMaxUp(Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    doToMax(false);
}

void CSkillWidget2::touchClose(Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    const _role_user* role = user()->getCurSelRoleUser();
    // Falls back to the plain selected role id when the profile has no record for that role, so
    // the start screen receives an id in either case.
    D::sendRefresh(MSGDATA_ROLE_CHOSEN, role ? role->roleId : user()->getCurSelRole());
    // The screen stays in the tree for another 0.2 seconds after the refresh is sent, then removes
    // itself.
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}

// On failure the widgets stay as they were and only the shortage is shown. On success the one-key
// button is redrawn too, because its state depends on ownership.
void CSkillWidget2::doUnlock(bool free) {
    const int skillId = m_showSkillId;
    auto it = m_views.find(skillId);
    if (it == m_views.end()) return;
    const int result = user()->unlockSkill(skillId, free, true);
    if (result != 0) {
        D::openShortage(result);
        return;
    }
    updataSkillState(skillId, it->second.actionButton);
    updateSelectBtState(it->second.listButton, true);
    updateMaxBtState(it->second.maxButton);
}

// The argument is ignored. The skill may not have been owned before, so besides the level widgets
// the list button also changes to its owned picture.
void CSkillWidget2::doToMax(bool) {
    const int skillId = m_showSkillId;
    auto it = m_views.find(skillId);
    if (it == m_views.end()) return;
    const int result = user()->doSkillUp(skillId, true, true);
    if (result != 0) {
        D::openShortage(result);
        return;
    }
    Util::playSound("sound/levelup");
    updataView(skillId);
    updateSelectBtState(it->second.listButton, true);
    updateMaxBtState(it->second.maxButton);
    D::sendRefresh(MSGDATA_SKILL_CHANGED, skillId);
}
