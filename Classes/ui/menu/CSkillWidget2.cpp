#include "ui/menu/CSkillWidget2.h"

#include <cstdlib>
#include <string>

#include "app/CCoinLayout.h"
#include "app/CStarLayout.h"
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

const _skillLevelInfo kNoRow{};
const _skillLevelInfo& orNone(const _skillLevelInfo* row) { return row ? *row : kNoRow; }

Layout* panelBox(float w, float h, const Vec2& at) {
    Layout* box = Layout::create();
    box->setBackGroundImage("ditu_05.png", TexType::PLIST);
    box->setBackGroundImageScale9Enabled(true);
    box->setContentSize(Size(w, h));
    box->setPosition(at);
    return box;
}

Label* placed(Label* label, const Vec2& at) {
    label->setPosition(at);
    return label;
}

}  // namespace

CSkillWidget2* CSkillWidget2::createWithSkillId(int skillId) {
    auto* screen = new CSkillWidget2();
    if (screen->initWithSkillId(skillId)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

CSkillWidget2::~CSkillWidget2() {
    CUiManage::getInstance()->unRegisterMessage(WIDGET_MSG_SKILL_GRANTED, &CSkillWidget2::handleMsg, this);
    getEventDispatcher()->removeEventListenersForTarget(this);
}

bool CSkillWidget2::initWithSkillId(int skillId) {
    if (!Layer::init()) return false;
    CUiManage::getInstance()->registerMessage(WIDGET_MSG_SKILL_GRANTED, &CSkillWidget2::handleMsg, this);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    CCoinLayout* bar = CCoinLayout::create(true);
    Sprite* back = Sprite::create("roleskill_bk.jpg");
    back->setPosition(Vec2(640, 360));
    bar->addChild(back, -100);
    addChild(bar);

    const auto& skills = DataManager::getInstance()->getSkillConfigManager()->getSkillInfos();
    // An id the table lacks would leave no page to show: show the first skill instead.
    m_showSkillId = skills.count(skillId) ? skillId : -1;

    Layout* panel = Layout::create();
    panel->setBackGroundImage("ditu_04.png", TexType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(1130, 630));
    panel->setPosition(Vec2(75, 3));
    addChild(panel);

    ScrollView* list = ScrollView::create();
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setBounceEnabled(true);
    list->setContentSize(Size(500, 250));
    list->setPosition(Vec2(35, 15));
    list->addEventListener([](Ref*, ScrollView::EventType) { Util::playSound("sound/turn"); });
    panel->addChild(list, 100);

    float listX = 75.f;
    for (const auto& [id, info] : skills) buildPage(id, panel, list, listX);

    if (auto it = m_views.find(m_showSkillId); it != m_views.end())
        it->second.listButton->setPositionY(it->second.listButton->getPositionY() + 45);

    m_closeButton = Button::create("guanbi_01.png", "guanbi_02.png", "", TexType::PLIST);
    const Size closeSize = m_closeButton->getContentSize();
    m_closeButton->setPosition(Vec2(1130 - closeSize.width / 2 - 25, 630 - closeSize.height / 2 - 25));
    m_closeButton->setTouchEnabled(true);
    m_closeButton->addTouchEventListener([this](Ref* s, TouchType t) { touchClose(s, t); });
    panel->addChild(m_closeButton);
    return true;
}

void CSkillWidget2::buildPage(int skillId, Layout* panel, Layout* list, float& listX) {
    tagView view;
    const _skillInfo* info = DataManager::getInstance()->getSkillConfigManager()->getSkillInfo(skillId);
    const std::string id = std::to_string(skillId);

    view.page = Layout::create();
    view.page->setContentSize(Size(1060, 560));
    view.page->setPosition(Vec2(35, 35));
    panel->addChild(view.page);

    view.listButton = Button::create();
    view.listButton->setTag(skillId);
    updateSelectBtState(view.listButton, owns(skillId));
    view.listButton->setPosition(Vec2(listX, 125));
    listX += view.listButton->getContentSize().width + 10;
    view.listButton->setTouchEnabled(true);
    view.listButton->addTouchEventListener([this](Ref* s, TouchType t) { touchSkillList(s, t); });
    list->addChild(view.listButton);

    Layout* infoBox = panelBox(760, 160, Vec2(0, 400));
    view.page->addChild(infoBox);
    infoBox->addChild(D::picture("roleskill/skill_" + id + ".png", Vec2(25, 95)));
    view.levelBox = D::levelNode(skillLevel(skillId), skillId);
    view.levelBox->setPosition(Vec2(255, 95));
    infoBox->addChild(view.levelBox);
    infoBox->addChild(placed(D::label("推荐星级", 24), Vec2(415, 95)));
    CStarLayout* stars = CStarLayout::createWithInfo("start/star_f.png", "start/star_b.png", info ? info->Star : 0, 5, 3.0f);
    stars->setPosition(Vec2(530, 95));
    infoBox->addChild(stars);
    infoBox->addChild(placed(D::label("最高等级：", 24), Vec2(25, 60)));
    infoBox->addChild(placed(D::label(std::to_string(info ? info->LevelUp : 0), 24), Vec2(140, 60)));
    infoBox->addChild(placed(D::label("简介：", 24), Vec2(25, 25)));
    infoBox->addChild(placed(D::label(info ? info->Note : "", 24), Vec2(90, 25)));

    view.attrPanel = panelBox(760, 390, Vec2(0, 0));
    view.page->addChild(view.attrPanel);
    updataSkillAttr(skillId, view.attrPanel);

    view.actionButton = Button::create("roleskill/uplevelBt_01.png", "roleskill/uplevelBt_02.png", "", TexType::PLIST);
    view.actionButton->setTag(skillId);
    view.actionButton->setPosition(Vec2(620, view.actionButton->getContentSize().height / 2 + 15));
    view.actionButton->setTouchEnabled(true);
    view.actionButton->addTouchEventListener([this](Ref* s, TouchType t) { touchUp(s, t); });
    view.page->addChild(view.actionButton, 100);
    updataSkillState(skillId, view.actionButton);

    Layout* maxBox = panelBox(293, 560, Vec2(767, 0));
    view.page->addChild(maxBox);
    view.maxButton = initMaxInfo(skillId, maxBox);

    if (skillId != m_showSkillId) {
        if (m_showSkillId == -1) m_showSkillId = skillId;
        else view.page->setVisible(false);
    }
    m_views[skillId] = view;
}

Button* CSkillWidget2::initMaxInfo(int skillId, Layout* box) {
    const _skillLevelInfo& top = orNone(ups()->getSkillLevelInfo(skillId, -1));
    Label* title = Label::createWithTTF("满级信息", D::kFont, 36);
    title->setTextColor(Color4B(123, 61, 11, 255));
    title->setPosition(Vec2(146, 515));
    box->addChild(title);
    struct Row {
        int k;
        const char* caption;
        std::string value;
    };
    std::vector<Row> rows = {{3, "分数加成：", D::percent(top.ScoreAdd)},
                             {2, "金币加成：", D::percent(top.CoinAdd)},
                             {1, "持续时间：", D::seconds(top.Time)}};
    if (top.SlotNumber > 0) rows.push_back({0, "冰锥个数：", std::to_string(top.SlotNumber) + "个"});
    for (const Row& r : rows) {
        Layout* line = Layout::create();
        line->setContentSize(Size(146, 80));
        line->setAnchorPoint(Vec2(0.5f, 0));
        line->setPosition(Vec2(146, 155 + 80 * r.k));
        line->addChild(placed(D::label(r.caption, 24), Vec2(0, 30)));
        line->addChild(placed(D::label(r.value, 24), Vec2(115, 30)));
        D::addBar(line, Vec2(0, 0), 100.f);
        box->addChild(line);
    }
    Button* button = Button::create("roleskill/manji_01.png", "roleskill/manji_02.png", "", TexType::PLIST);
    button->setTag(skillId);
    button->setPosition(Vec2(146, button->getContentSize().height / 2 + 15));
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](Ref* s, TouchType t) { touchMaxUp(s, t); });
    box->addChild(button);
    updateMaxBtState(button);
    return button;
}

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
    if (cur.SlotNumber > 0)
        lines.push_back({{385, 270}, "冰锥个数：", std::to_string(cur.SlotNumber) + "个", float(cur.SlotNumber),
                         float(top.SlotNumber)});
    for (const Line& l : lines) {
        Layout* line = Layout::create();
        line->setPosition(l.at);
        line->addChild(D::label(l.caption, 24));
        D::addBar(line, Vec2(118, 0), D::barPercent(l.current, l.highest));
        line->addChild(placed(D::label(l.value, 24), Vec2(280, 0)));
        panel->addChild(line);
    }

    const _skillLevelInfo* next = ups()->getSkillLevelInfo(skillId, skillLevel(skillId) + 1);
    const _skillLevelInfo& shown = next ? *next : top;
    Layout* box = Layout::create();
    box->setBackGroundImage("roleskill/nextlevel_wenzi.png", TexType::PLIST);
    box->setBackGroundImageScale9Enabled(true);
    box->setContentSize(Size(210, 135));
    box->setPosition(Vec2(512, 85));
    panel->addChild(box);
    Label* title = Label::createWithTTF(next ? "下一等级" : "巅峰等级", D::kFont, 18);
    title->setTextColor(Color4B(255, 246, 217, 255));
    title->setPosition(Vec2(105, 110));
    box->addChild(title);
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

void CSkillWidget2::updataSkillState(int skillId, Button* button) {
    D::clearButton(button);
    const char* coinUp[] = {"roleskill/uplevelBt_01.png", "roleskill/uplevelBt_02.png"};
    const char* diamondUp[] = {"roleskill/zuanshianniu_01.png", "roleskill/zuanshianniu_02.png"};
    if (!owns(skillId)) {
        const _skillLevelInfo* first = ups()->getSkillLevelInfo(skillId, 1);
        if (first && first->UpCostMoney >= 1) {
            D::setPictures(button, coinUp[0], coinUp[1]);
        } else if (first && first->UpCoin > 0) {
            D::setPictures(button, coinUp[0], coinUp[1]);
            D::showPrice(button, true, first->UpCoin);
        } else if (first && first->UpDiamond > 0) {
            D::setPictures(button, diamondUp[0], diamondUp[1]);
            D::showPrice(button, false, first->UpDiamond);
        }
    } else if (skillId == user()->getCurSkill()) {
        const _skillLevelInfo* next = ups()->getSkillLevelInfo(skillId, skillLevel(skillId) + 1);
        if (!next) {
            D::setTitle(button, "满级");
            D::setPictures(button, "roleskill/manjianniu_01.png", "roleskill/manjianniu_01.png");
        } else if (next->UpCoin > 0) {
            D::setPictures(button, coinUp[0], coinUp[1]);
            D::showPrice(button, true, next->UpCoin);
        } else if (next->UpDiamond > 0) {
            D::setPictures(button, diamondUp[0], diamondUp[1]);
            D::showPrice(button, false, next->UpDiamond);
        }
    } else {
        D::setTitle(button, "使用");
        D::setPictures(button, "roleskill/shiyong_01.png", "roleskill/shiyong_02.png");
    }
    D::addGlow(button);
}

void CSkillWidget2::updateMaxBtState(Button* button) {
    const int skillId = button->getTag();
    const int highest = ups()->getMaxSkillUpID(skillId) % 100;
    const _skillLevelInfo& top = orNone(ups()->getSkillLevelInfo(skillId, -1));
    D::drawMaxButton(button, !owns(skillId) || skillLevel(skillId) < highest, top.MaxPrice);
}

void CSkillWidget2::updateSelectBtState(Button* button, bool owned) {
    const std::string name =
        "roleskill/skill_" + std::to_string(button->getTag()) + (owned ? "_01.png" : "_02.png");
    D::setPictures(button, name, name);
}

void CSkillWidget2::updataView(int skillId) {
    auto it = m_views.find(skillId);
    if (it == m_views.end() || !owns(skillId)) return;
    updataSkillAttr(skillId, it->second.attrPanel);
    if (auto* digits = dynamic_cast<LabelAtlas*>(it->second.levelBox->getChildByTag(skillId)))
        digits->setString(std::to_string(skillLevel(skillId)));
    if (auto* button = dynamic_cast<Button*>(it->second.page->getChildByTag(skillId))) updataSkillState(skillId, button);
}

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
    auto shown = m_views.find(m_showSkillId);
    auto next = m_views.find(skillId);
    if (next == m_views.end()) return;
    if (shown != m_views.end()) {
        shown->second.listButton->runAction(MoveBy::create(0.15f, Vec2(0, -45)));
        shown->second.page->setVisible(false);
    }
    next->second.listButton->runAction(MoveBy::create(0.15f, Vec2(0, 45)));
    next->second.page->setVisible(true);
    m_showSkillId = skillId;
}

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
        if (!ups()->isCanUpLevel(skillId, skillLevel(skillId))) return;
        const int result = user()->doSkillUp(skillId, false, true);
        if (result == 0) {
            Util::playSound("sound/levelup");
            updataView(skillId);
            updateMaxBtState(m_views[skillId].maxButton);
            sendRefresh(MSGDATA_SKILL_CHANGED, skillId);
        } else {
            shortage(result);
        }
        return;
    }
    if (user()->selectSkill(skillId, true) != 0) return;
    Util::playSound("sound/key");
    for (auto& [id, view] : m_views) updataSkillState(id, view.actionButton);
    sendRefresh(MSGDATA_SKILL_CHOSEN, skillId);
}

void CSkillWidget2::touchMaxUp(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    doToMax(false);
}

void CSkillWidget2::touchClose(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    const _role_user* role = user()->getCurSelRoleUser();
    sendRefresh(MSGDATA_ROLE_CHOSEN, role ? role->roleId : user()->getCurSelRole());
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}

void CSkillWidget2::doUnlock(bool free) {
    const int skillId = m_showSkillId;
    auto it = m_views.find(skillId);
    if (it == m_views.end()) return;
    const int result = user()->unlockSkill(skillId, free, true);
    if (result != 0) {
        shortage(result);
        return;
    }
    updataSkillState(skillId, it->second.actionButton);
    updateSelectBtState(it->second.listButton, true);
    updateMaxBtState(it->second.maxButton);
}

void CSkillWidget2::doToMax(bool) {
    const int skillId = m_showSkillId;
    auto it = m_views.find(skillId);
    if (it == m_views.end()) return;
    const int result = user()->doSkillUp(skillId, true, true);
    if (result != 0) {
        shortage(result);
        return;
    }
    Util::playSound("sound/levelup");
    updataView(skillId);
    updateSelectBtState(it->second.listButton, true);
    updateMaxBtState(it->second.maxButton);
    sendRefresh(MSGDATA_SKILL_CHANGED, skillId);
}

void CSkillWidget2::shortage(int code) {
    if (code != USER_NO_COIN && code != USER_NO_DIAMOND) return;
    CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, &code);
}

void CSkillWidget2::sendRefresh(int msgId, int value) {
    MSGDATA data(msgId, &value);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &data);
}
