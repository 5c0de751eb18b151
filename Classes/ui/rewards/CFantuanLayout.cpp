/*
 * Shows the stamina count with a countdown and grants units from the time elapsed since the
 * current cycle began. The cycle start is static, so it outlives this widget and a new counter
 * continues the same cycle. init settles that start, builds the parts and runs one update so that
 * the labels are filled at once. updataFantuan does both the drawing and the granting, and touchBt
 * picks a popup by comparing the count with the same cap.
 */
#include "ui/rewards/CFantuanLayout.h"

#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "ui/rewards/CBuyFan.h"
#include "ui/rewards/CWaitFanWidget.h"

using namespace engine;

int CFantuanLayout::sCur_STime = 0;

namespace {

constexpr float kHeight = 65.f;
constexpr float kMiddle = kHeight / 2;
const Color3B kCountColour{244, 238, 210};

UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

}  // namespace

CFantuanLayout* CFantuanLayout::create() { return createAutoreleased<CFantuanLayout>(); }

bool CFantuanLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(265.f, kHeight));

    // A value of -1 marks a start that has not been read from the profile yet. Once it is set,
    // later counters keep the running value.
    if (sCilcle_STime == -1) {
        // A stored start in the future means the clock was turned back.
        const int now = Util::getCurTime(false);
        const int stored = profile()->getHeartStart();
        sCilcle_STime = stored > now ? now : stored;
    }

    Sprite* icon = Sprite::createWithSpriteFrameName("start/nengliang_01.png");
    const float iconHalf = icon->getContentSize().width / 2;
    icon->setPosition(iconHalf, kMiddle);
    addChild(icon);
    // A 1.2 s pulse: each scale is started and left to run while the wait passes.
    icon->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([icon] { icon->runAction(ScaleTo::create(0.3f, 1.2f)); }), DelayTime::create(0.6f),
        CallFunc::create([icon] { icon->runAction(ScaleTo::create(0.3f, 1.0f)); }), DelayTime::create(0.6f))));

    m_separator = Sprite::createWithSpriteFrameName("start/xian_01.png");
    m_separator->setPosition(100.f, kMiddle);
    addChild(m_separator);

    // Loops over the addresses of the two members, so each new label is stored in its field;
    // updataFantuan uses both without a null check.
    for (Label** label : {&m_countLabel, &m_timeLabel}) {
        *label = popupkit::makeText("", 30, kCountColour);
        (*label)->setAnchorPoint(Vec2(0.f, 0.5f));
        addChild(*label);
    }
    m_countLabel->setPosition(65.f, kMiddle);
    m_timeLabel->setPosition(105.f, kMiddle);

    // x runs along the row: the plate starts under the middle of the icon and the plus button is
    // centred on the plate's right end. With an icon 50 wide the plate covers 25 to 215 and the
    // button sits at 215.
    int x = static_cast<int>(iconHalf);
    Scale9Sprite* plate = popupkit::makePlate("shuzidi_01.png", Size(190.f, kHeight - 12.f));
    plate->setAnchorPoint(Vec2(0.f, 0.5f));
    plate->setPosition(static_cast<float>(x), kMiddle);
    // The negative order draws the plate behind the icon, separator and labels, although it is
    // added after them.
    addChild(plate, -100);
    x += static_cast<int>(plate->getContentSize().width);

    ui::Button* plus = popupkit::makeButton("start/jia_01.png", "start/jia_02.png");
    plus->setPosition(static_cast<float>(x), kMiddle);
    plus->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchBt(sender, type); });
    addChild(plus);

    // Must come after the cycle start is settled and the labels and separator exist, since it uses
    // them all.
    updataFantuan(0.f);
    return true;
}

void CFantuanLayout::updataFantuan(float) {
    UserDataManager* user = profile();
    const int n = user->getFantuan();
    m_countLabel->setString(Util::itos(n));
    // At the cap there is nothing to count down to, so the count moves into the free space and the
    // function returns before any granting.
    if (n >= kCap) {
        m_separator->setVisible(false);
        m_timeLabel->setVisible(false);
        m_countLabel->setPositionX(115.f);
        return;
    }
    m_separator->setVisible(true);
    m_timeLabel->setVisible(true);
    m_countLabel->setPositionX(65.f);

    sCur_STime = Util::getCurTime(false);
    // With 1450 s elapsed, cycles is 2, rest 250 and left 350. An exact multiple of 600 leaves
    // rest at 0, so the countdown starts again from 600.
    const int elapsed = sCur_STime - sCilcle_STime;
    const int cycles = elapsed / kCycleSeconds;  // truncates toward zero: a clock turned back grants nothing
    const int rest = elapsed - kCycleSeconds * cycles;
    const int left = kCycleSeconds - rest;
    if (cycles > 0) {
        // The grant is cut to the room left: with a count of 9 and 2 full cycles, 1 unit is added.
        user->storeFantuan(std::min(cycles, kCap - n), true);
        // Moves on by whole cycles instead of to the current time, so the part already waited
        // counts towards the next unit: after 1450 s the start advances 1200 and 250 s carry over.
        sCilcle_STime += cycles * kCycleSeconds;
    }
    m_timeLabel->setString(popupkit::countdownText(left));
}

void CFantuanLayout::touchBt(Ref*, TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    // The count is read at the moment of the tap. The casts give both branches the common type the
    // conditional operator needs.
    Node* popup = profile()->getFantuan() < kCap ? static_cast<Node*>(CWaitFanWidget::create())
                                                 : static_cast<Node*>(CBuyFan::create());
    if (popup) running->addChild(popup);
}
