#include "ui/rewards/CAwardTipWidget.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "data/AwardConfigManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/rewards/AwardGrant.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using TexType = engine::ui::Widget::TextureResType;

namespace {

Label* brown(const std::string& text) {
    Label* l = Label::createWithTTF(text, "fonts/gamefont.ttf", 18);
    l->setTextColor(Color4B(95, 52, 2, 255));
    return l;
}

}  // namespace

CAwardTipWidget* CAwardTipWidget::create() { return initAutoreleased(new CAwardTipWidget()); }

CAwardTipWidget::~CAwardTipWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

int CAwardTipWidget::drawAwardId(const std::map<int, _award>& table) {
    std::vector<int> candidates;
    for (const auto& [id, row] : table)
        if (id % 10 != 0 && row.PROB > 0) candidates.insert(candidates.end(), static_cast<size_t>(row.PROB), id);
    // Nothing can win: no draw, rather than a division by zero.
    if (candidates.empty()) return 0;
    // Shuffled from the seeded source, so a scripted session replays its prizes.
    std::mt19937 shuffle(static_cast<unsigned>(lrand48()));
    std::shuffle(candidates.begin(), candidates.end(), shuffle);
    return candidates[static_cast<unsigned long>(lrand48()) % candidates.size()];
}

bool CAwardTipWidget::canDraw() {
    const AwardConfigManager* awards = DataManager::getInstance()->getAwardConfigManager();
    if (!awards) return false;
    for (const auto& [id, row] : awards->getAwardInfos())
        if (id % 10 != 0 && row.PROB > 0) return true;
    return false;
}

bool CAwardTipWidget::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { grantAndClose(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    Layout* panel = Layout::create();
    panel->setBackGroundImage("di_01.png", TexType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(465, 280));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(Vec2(640, 360));
    addChild(panel);
    Button* hit = Button::create();
    hit->setScale9Enabled(true);
    hit->setContentSize(Size(465, 280));
    hit->setPosition(Vec2(232.5f, 140));
    hit->setTouchEnabled(true);
    hit->addTouchEventListener([this](Ref* s, TouchType t) { touchCB(s, t); });
    panel->addChild(hit);

    Scale9Sprite* inner = Scale9Sprite::createWithSpriteFrameName("di_02.png");
    inner->setContentSize(Size(385, 170));
    inner->setAnchorPoint(Vec2(0.5f, 0));
    inner->setPosition(Vec2(232.5f, 30));
    panel->addChild(inner);
    Sprite* happy = Sprite::createWithSpriteFrameName("happyTip.png");
    happy->setAnchorPoint(Vec2(0.5f, 0));
    happy->setPosition(Vec2(232.5f, 215));
    panel->addChild(happy);
    for (const auto& [text, y] : {std::pair<const char*, float>{"获得以下奖品", 155}, {"点击任意位置继续操作", 45}}) {
        Label* l = brown(text);
        l->setAnchorPoint(Vec2(0.5f, 0));
        l->setPosition(Vec2(232.5f, y));
        panel->addChild(l);
    }

    if (const AwardConfigManager* awards = DataManager::getInstance()->getAwardConfigManager()) {
        m_drawnId = drawAwardId(awards->getAwardInfos());
        auto row = awards->getAwardInfos().find(m_drawnId);
        if (row != awards->getAwardInfos().end()) m_lines = buildAwardLines(row->second.Award);
    }

    std::vector<std::pair<Sprite*, Label*>> items;
    float total = 0.f;
    for (const AwardItemInfo& line : m_lines) {
        Sprite* icon = Sprite::createWithSpriteFrameName(line.icon);
        Label* count = brown("x" + std::to_string(line.count));
        icon->setAnchorPoint(Vec2(0, 0));
        count->setAnchorPoint(Vec2(0, 0));
        total += icon->getContentSize().width + 5 + count->getContentSize().width + 10;
        items.emplace_back(icon, count);
    }
    float x = (465 - total) / 2;
    for (auto& [icon, count] : items) {
        icon->setPosition(Vec2(x, 75));
        panel->addChild(icon);
        x += icon->getContentSize().width + 5;
        count->setPosition(Vec2(x, 75));
        panel->addChild(count);
        x += count->getContentSize().width + 10;
    }
    return true;
}

void CAwardTipWidget::touchCB(Ref* sender, TouchType type) {
    if (type == TouchType::ENDED) grantAndClose();
}

void CAwardTipWidget::grantAndClose() {
    Util::playSound("sound/key");
    if (m_claimed) return;
    m_claimed = true;
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    for (const AwardItemInfo& line : m_lines) {
        if (awardKind(line.id) == AWARD_KIND_CURRENCY) {
            if (isCoinAward(line.id)) user->addCoin(line.count, true, false);
            else user->addDiamond(line.count, true, false);
        } else if (awardKind(line.id) == AWARD_KIND_TOOL) {
            user->addGameTool(awardObject(line.id), line.count, true);
        }
    }
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
