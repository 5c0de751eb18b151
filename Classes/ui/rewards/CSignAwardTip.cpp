#include "ui/rewards/CSignAwardTip.h"

#include <string>

#include "app/CUiManage.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/SignInConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/menu/CChangeName.h"
#include "ui/rewards/CSignInWidget.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using TexType = engine::ui::Widget::TextureResType;

namespace {

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

Label* brown(const std::string& text, float size) {
    Label* l = Label::createWithTTF(text, "fonts/gamefont.ttf", size);
    l->setTextColor(Color4B(95, 52, 2, 255));
    return l;
}

// The sign-in bonus of the player's best VIP kind, in percent.
float vipBonus() {
    const AHashConfigManager* hash = DataManager::getInstance()->getAHashConfigManager();
    const int vip = user()->getVip();
    const VipInfo* info = (vip & 2) ? hash->getVipInfo(2) : (vip & 1) ? hash->getVipInfo(1) : nullptr;
    return info ? static_cast<float>(info->signInBonus) : 0.f;
}

}  // namespace

CSignAwardTip* CSignAwardTip::create() { return initAutoreleased(new CSignAwardTip()); }

CSignAwardTip::~CSignAwardTip() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CSignAwardTip::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { btCallBack(); };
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
    hit->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
    panel->addChild(hit);
    Scale9Sprite* inner = Scale9Sprite::createWithSpriteFrameName("di_02.png");
    inner->setContentSize(Size(385, 170));
    inner->setAnchorPoint(Vec2(0.5f, 0));
    inner->setPosition(Vec2(232.5f, 30));
    panel->addChild(inner);
    Label* title = brown("每日登陆奖励", 24);
    title->setAnchorPoint(Vec2(0.5f, 0));
    title->setPosition(Vec2(232.5f, 215));
    panel->addChild(title);

    const auto& rows = DataManager::getInstance()->getSignInConfigManager()->getSignInInfos();
    const int day = CSignInWidget::m_accDay;
    if (day >= 0 && day < static_cast<int>(rows.size())) {
        m_coins = rows[day].AwardCoin;
        m_diamonds = rows[day].AwardDiamond;
    }
    const float p = vipBonus();
    m_coins += static_cast<int>(static_cast<float>(m_coins) * p / 100.f);
    m_diamonds += static_cast<int>(static_cast<float>(m_diamonds) * p / 100.f);

    Sprite* icon = Sprite::createWithSpriteFrameName(m_coins > 0 ? "jinbi_01.png" : "zuanshi_01.png");
    Label* amount = brown("x" + std::to_string(m_coins > 0 ? m_coins : m_diamonds), 18);
    icon->setAnchorPoint(Vec2(0, 0));
    amount->setAnchorPoint(Vec2(0, 0));
    const int width = static_cast<int>(icon->getContentSize().width) + static_cast<int>(amount->getContentSize().width);
    const int x = static_cast<int>((465 - width - 35) / 2.f);
    icon->setPosition(Vec2(static_cast<float>(x), 95));
    amount->setPosition(Vec2(x + icon->getContentSize().width + 35, 115));
    panel->addChild(icon);
    panel->addChild(amount);
    Label* hint = brown("点击任意位置继续操作", 18);
    hint->setAnchorPoint(Vec2(0.5f, 0));
    hint->setPosition(Vec2(232.5f, 45));
    panel->addChild(hint);
    return true;
}

void CSignAwardTip::touchBt(Ref* sender, TouchType type) {
    if (type == TouchType::ENDED) btCallBack();
}

void CSignAwardTip::btCallBack() {
    if (m_granted) return;
    m_granted = true;
    Util::playSound("sound/key");
    if (m_coins > 0) user()->addCoin(m_coins, true, false);
    if (m_diamonds > 0) user()->addDiamond(m_diamonds, true, false);
    if (user()->getGuideStep() > 3) {
        CUiManage::getInstance()->show(UI_POPUP_DAILY_RANK);
    } else if (CChangeName* dialog = CChangeName::create()) {
        if (Scene* running = engine::Director::getInstance()->getRunningScene()) {
            running->addChild(dialog);
            dialog->setScale(0.5f);
            dialog->runAction(ScaleTo::create(0.2f, 1.0f));
        }
    }
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
