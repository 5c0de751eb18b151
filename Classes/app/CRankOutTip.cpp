/*
 * Builds a modal layer with two buttons, a turning headline and up to two league rows that slide
 * past each other. init() reads the player's rank and the table from the user data, and leaves out
 * the rows when it cannot match them. Both buttons report to touchBt(), which tells them apart by
 * the sender. Closing is one way: m_closing is set once and the layer removes itself shortly
 * after.
 */
#include "app/CRankOutTip.h"

#include <algorithm>
#include <string>

#include "kit/PopupKit.h"
#include "kit/CGroupUpTip.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "kit/TipLayer.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;
using engine::ui::Widget;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";

// Both pictures are looked up as sprite frames, so their atlas has to be loaded before the button
// is made.
ui::Button* frameButton(const char* normal, const char* pressed) {
    return ui::Button::create(normal, pressed, "", Widget::TextureResType::PLIST);
}

// Puts the anchor in the lower left corner, so x and y name that corner and callers can lay out a
// row by adding widths to x. Returns the child.
Node* atLowerLeft(Node* parent, Node* child, float x, float y) {
    child->setAnchorPoint(Vec2(0.f, 0.f));
    child->setPosition(Vec2(x, y));
    parent->addChild(child);
    return child;
}

// Each half-second turn is repeated without end, so 5 degrees means a speed of 10 degrees a second
// and a negative value reverses it. Returns null when the picture cannot be loaded.
Sprite* turningLight(float degrees) {
    Sprite* light = Sprite::create("settleout/guang_01.png");
    if (light) light->runAction(RepeatForever::create(RotateBy::create(0.5f, degrees)));
    return light;
}

// Scaling leaves getContentSize() at the unscaled size, so callers multiply the width by the same
// scale to find where the digits end.
LabelAtlas* rankDigits(int rank, float scale) {
    LabelAtlas* digits = LabelAtlas::create(std::to_string(rank), "signin/sigin_shuzi_01.png", 160, 249, '0');
    digits->setScale(scale);
    return digits;
}

// The role picture, then name above score; returns x after them.
float nameAndScore(ui::Layout* row, float x, const _rankInfo& info) {
    Sprite* role = Sprite::createWithSpriteFrameName("start/roleImg_" + std::to_string(info.role) + ".png");
    atLowerLeft(row, role, x, 80.f);
    x += role->getContentSize().width + 25.f;
    Label* name = Label::createWithTTF(info.name, kFont, 28);
    Label* score = Label::createWithTTF(std::to_string(info.score), kFont, 28);
    atLowerLeft(row, name, x, 120.f);
    atLowerLeft(row, score, x, 80.f);
    return x + std::max(name->getContentSize().width, score->getContentSize().width) + 25.f;
}

}  // namespace

CRankOutTip* CRankOutTip::create() { return createAutoreleased<CRankOutTip>(); }

CRankOutTip::~CRankOutTip() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CRankOutTip::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    popupkit::swallowAllTouches(this);
    Util::playSound("sound/levelup");

    m_ok = frameButton("settleout/queding_01.png", "settleout/queding_02.png");
    m_ok->setPosition(Vec2(773.f, 100.f));
    m_share = frameButton("settleout/fenxianghaoyou_01.png", "settleout/fenxianghaoyou_02.png");
    m_share->setPosition(Vec2(1042.f, 100.f));
    for (ui::Button* button : {m_ok, m_share}) {
        button->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { touchBt(sender, type); });
        addChild(button);
    }

    // Two copies of the light at the same spot turn in opposite directions.
    for (float degrees : {5.f, -5.f}) {
        if (Sprite* light = turningLight(degrees)) atLowerLeft(this, light, 347.f, 508.f);
    }
    if (Sprite* plate = Sprite::createWithSpriteFrameName("settleout/wenzidi_01.png"))
        atLowerLeft(this, plate, 370.f, 515.f);
    atLowerLeft(this, Sprite::createWithSpriteFrameName("settleout/paimingshangsheng_01.png"), 345.f, 425.f);

    const UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    // Without user data the tip still opens, with its headline and buttons but no rows.
    if (!user) return true;
    const int r = user->getRankNum();
    const std::vector<_rankInfo> rows = user->getRankInfo();  // a copy: the table moves with later runs
    // A rank outside the table has no rows to show.
    if (r < 1 || r > static_cast<int>(rows.size())) return true;

    // Ranks count from 1 and rows from 0, so rows[r] is the row after the player's. With r = 3 in
    // a table of 10, rows[3] is rank 4 and rows[2] is the player. A player in last place has no
    // row below, and m_rowBelow stays null.
    if (r < static_cast<int>(rows.size())) {
        m_rowBelow = ui::Layout::create();
        m_rowBelow->setPosition(Vec2(980.f, 460.f));
        float x = 0.f;
        LabelAtlas* rank = rankDigits(r + 1, 0.3f);
        atLowerLeft(m_rowBelow, rank, x, 80.f);
        x += rank->getContentSize().width * 0.3f + 45.f;
        x = nameAndScore(m_rowBelow, x, rows[r]);
        Sprite* arrow = Sprite::createWithSpriteFrameName("settleout/shangsheng_01.png");
        arrow->setRotation(180.f);
        // Turned by 180 degrees about its upper right corner, the arrow points down and extends
        // right and up from the position, as if it were placed by its lower left corner.
        arrow->setAnchorPoint(Vec2(1.f, 1.f));
        arrow->setPosition(Vec2(x, 60.f));
        m_rowBelow->addChild(arrow);
        addChild(m_rowBelow);
        // This row drops from y 460 to 220 while the player's row rises from 260 to 395 in the
        // same 0.3 s, so the two swap order on screen.
        m_rowBelow->runAction(MoveTo::create(0.3f, Vec2(635.f, 220.f)));
    }

    m_playerRow = ui::Layout::create();
    m_playerRow->setPosition(Vec2(-50.f, 260.f));
    Sprite* arrow = Sprite::createWithSpriteFrameName("settleout/shangsheng_01.png");
    atLowerLeft(m_playerRow, arrow, 0.f, 80.f);
    float x = arrow->getContentSize().width + 5.f;
    LabelAtlas* rank = rankDigits(r, 0.5f);
    atLowerLeft(m_playerRow, rank, x, 70.f);
    x += rank->getContentSize().width * 0.5f + 30.f;
    nameAndScore(m_playerRow, x, rows[r - 1]);
    // Added after the row below, so the player's row is drawn on top where the two cross.
    addChild(m_playerRow);
    m_playerRow->runAction(MoveTo::create(0.3f, Vec2(60.f, 395.f)));
    return true;
}

void CRankOutTip::touchBt(Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    Util::playSound("sound/key");
    // Share returns before the closing check, so it neither closes the tip nor sets m_closing.
    if (sender == m_share) {
        SDKDelegateUmengMobClick::openShareMenu("");
        return;
    }
    if (m_closing) return;
    // The tip stays on screen for another 0.2 s, and a second OK press in that time must not open
    // the offer or queue the removal again.
    m_closing = true;
    if (CGroupUpTip::SnShowPay == 1) {
        // The flag is static and outlives this tip, so it is cleared here to keep the same
        // deferred offer from opening again later.
        CGroupUpTip::SnShowPay = 0;
        tiplayer::openPayOffer();
    }
    runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(), nullptr));
}
