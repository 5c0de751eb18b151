/*
 * Builds the sign-in calendar and handles its one button. init first has initData copy the streak
 * into the static m_accDay, because both the title and the choice of cell picture depend on it,
 * and then lays out the button, panel, texts and day cells. touchSignIn changes the profile, opens
 * the start popup, adds the reward tip to the running scene and removes this layer shortly after.
 * Nothing here reads the streak again after the sign-in, so m_accDay keeps the value from before
 * it.
 */
#include "ui/rewards/CSignInWidget.h"

#include <string>

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/SignInConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/rewards/CSignAwardTip.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using TexType = engine::ui::Widget::TextureResType;

int CSignInWidget::m_accDay = 0;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";
const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

// Text colour takes a four-part colour, so the three-part one is widened with full opacity.
Label* text(const std::string& s, float size, const Color3B& colour) {
    Label* l = Label::createWithTTF(s, kFont, size);
    l->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    return l;
}

}  // namespace

CSignInWidget* CSignInWidget::create() { return initAutoreleased(new CSignInWidget()); }

bool CSignInWidget::initData() {
    // The value lands in a static, so a second instance of this widget would overwrite what the
    // first one read.
    user()->getAccSignInDay(&m_accDay);
    return true;
}

bool CSignInWidget::init() {
    // The streak must be loaded before any node is built; a failure in either call makes init fail
    // with nothing added.
    if (!Layer::init() || !initData()) return false;
    Sprite* back = Sprite::create("gameBK.png");
    back->setPosition(Vec2(640, 360));
    addChild(back);

    Layout* container = Layout::create();
    container->setContentSize(Size(715, 545));
    container->setAnchorPoint(Vec2(0.5f, 0));
    // The anchor is at the bottom middle, so the 715-wide container spans x 282.5 to 997.5 and
    // starts at y 75.
    container->setPosition(Vec2(640, 75));
    addChild(container);

    m_button = Button::create("signin/sig_lingqujiangli_01.png", "signin/sig_lingqujiangli_02.png", "", TexType::PLIST);
    // 357.5 is half the container's width. The button's lower edge hangs 25 below the container:
    // at a height of 80 its centre is at y 15 and its bottom at -25.
    m_button->setPosition(Vec2(357.5f, m_button->getContentSize().height / 2 - 25));
    m_button->setTouchEnabled(true);
    m_button->addTouchEventListener([this](Ref* s, TouchType t) { touchSignIn(s, t); });
    container->addChild(m_button);

    Layout* panel = Layout::create();
    panel->setBackGroundImage("di_01.png", TexType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(715, 450));
    panel->setPosition(Vec2(0, 95));
    container->addChild(panel);
    Scale9Sprite* inner = Scale9Sprite::createWithSpriteFrameName("di_02.png");
    inner->setContentSize(Size(665, 335));
    inner->setAnchorPoint(Vec2(0.5f, 0));
    inner->setPosition(Vec2(357.5f, 25));
    panel->addChild(inner);
    // Today is not counted yet, so a player with no streak reads 0/7 until the button is pressed.
    Label* title = text("每日登陆奖励（" + std::to_string(m_accDay) + "/7）", 24, Color3B(94, 55, 19));
    title->setAnchorPoint(Vec2(0.5f, 0));
    title->setPosition(Vec2(357.5f, 400));
    panel->addChild(title);
    Label* subtitle = text("连续登陆可获得更丰富的奖励哟！", 18, Color3B(133, 92, 40));
    subtitle->setAnchorPoint(Vec2(0.5f, 0));
    subtitle->setPosition(Vec2(357.5f, 370));
    panel->addChild(subtitle);

    const auto& rows = DataManager::getInstance()->getSignInConfigManager()->getSignInInfos();
    // This sprite is made only to measure a cell and is never added to a parent.
    const Size box = Sprite::createWithSpriteFrameName("signin/di_03.png")->getContentSize();
    // Centres four cells with three gaps of 25; the + 25 takes back the gap after the last cell.
    // With cells 140 wide the row is 4 * 165 - 25 = 635, so it starts at (715 - 635) / 2 = 40.
    const float upperX = (715 - (box.width + 25) * 4 + 25) / 2;
    // The same sum for three cells: at 140 wide the row is 470 and starts at 122.5.
    const float lowerX = (715 - (box.width + 25) * 3 + 25) / 2;
    // The limit of 9 keeps i inside kNumerals, which has nine entries; a shorter table simply
    // gives fewer cells.
    for (size_t i = 0; i < rows.size() && i < 9; ++i) {
        const bool upper = i <= 3;
        // Indexes 0 to 3 fill the upper row and the rest restart from the left of the lower one,
        // so index 5 is the second cell there.
        const float x = (upper ? upperX : lowerX) + (box.width + 25) * static_cast<float>(upper ? i : i - 4);
        // Days before the streak index get the first picture. With m_accDay at 2, indexes 0 and 1
        // use it and today's cell, index 2, already uses the other.
        Sprite* day =
            Sprite::createWithSpriteFrameName(static_cast<int>(i) < m_accDay ? "signin/di_03.png" : "signin/di_04.png");
        day->setAnchorPoint(Vec2(0, 0));
        day->setPosition(Vec2(x, upper ? 195 : 35));
        panel->addChild(day);
        Label* caption = Label::createWithTTF(std::string("第") + kNumerals[i] + "天", kFont, 18);
        caption->setAnchorPoint(Vec2(0.5f, 0));
        caption->setPosition(Vec2(box.width / 2, 110));
        day->addChild(caption);
        Sprite* picture = Sprite::createWithSpriteFrameName(rows[i].Img);
        picture->setPosition(Vec2(box.width / 2, box.height / 2));
        day->addChild(picture);
        // A cell shows one amount: coins when there is at least one, otherwise diamonds.
        const int amount = rows[i].AwardCoin >= 1 ? rows[i].AwardCoin : rows[i].AwardDiamond;
        Label* count = text("x" + std::to_string(amount), 16, Color3B(255, 233, 0));
        count->setAnchorPoint(Vec2(0.5f, 0));
        count->setPosition(Vec2(box.width / 2, 15));
        day->addChild(count);
    }
    return true;
}

void CSignInWidget::touchSignIn(Ref*, TouchType type) {
    // The layer stays for 0.2 s after the tap, so m_signed stops a second tap from signing in
    // twice.
    if (type != TouchType::ENDED || m_signed) return;
    m_signed = true;
    Util::playSound("sound/key");
    // The guide step only moves forward here: 0, 1 or 2 becomes 3, and a later step is kept.
    if (user()->getGuideStep() <= 2) user()->setGuideStep(3, true);
    user()->signInDay(true);
    CUiManage::getInstance()->show(UI_POPUP_START);
    // The tip belongs to the running scene and not to this layer, so it outlives the removal
    // below.
    if (CSignAwardTip* tip = CSignAwardTip::create()) {
        if (Scene* running = Director::getInstance()->getRunningScene()) {
            running->addChild(tip);
            tip->setScale(0.5f);
            tip->runAction(ScaleTo::create(0.2f, 1.0f));
        }
    }
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
