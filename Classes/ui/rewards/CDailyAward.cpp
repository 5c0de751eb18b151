/*
 * Builds a popup from the player's group and rank, fixes the coin award at that moment, and pays
 * it at most once. init reads the profile, works out the award through awardFor and lays out the
 * badge, rank digits, own row and two buttons. Both buttons report to touchBt, which tells them
 * apart by pointer: sharing leaves the popup open, claiming goes on to claim. There the coins are
 * paid first, then the league is updated, and the result decides which popup follows before this
 * one removes itself.
 */
#include "ui/rewards/CDailyAward.h"

#include <string>

#include "kit/PopupKit.h"
#include "kit/CGroupUpTip.h"
#include "bus/CUiManage.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "data/DataManager.h"
#include "data/GroupAwardConfigManager.h"
#include "data/GroupConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;
using engine::ui::Button;
using TexType = engine::ui::Widget::TextureResType;

namespace {

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

Node* centred(Node* node, const Vec2& at) {
    node->setPosition(at);
    return node;
}

}  // namespace

CDailyAward* CDailyAward::create() { return initAutoreleased(new CDailyAward()); }

// The event dispatcher is a separate object, so listeners registered for this layer are dropped
// before the layer's memory goes.
CDailyAward::~CDailyAward() { getEventDispatcher()->removeEventListenersForTarget(this); }

// Scans the table in order and returns the first match, with both rank bounds inclusive, so
// overlapping rows are settled by table order. The division drops the remainder: an AwardId of
// 5999 gives 5. A table that is not loaded gives the same 1000 as a rank no row covers.
int CDailyAward::awardFor(int group, int rank) {
    const GroupAwardConfigManager* rows = DataManager::getInstance()->getGroupAwardConfigManager();
    if (!rows) return 1000;
    for (const _groupAwardInfo& row : rows->getGroupAwardInfos())
        if (row.group() == group && row.firstRank() <= rank && rank <= row.lastRank()) return row.AwardId / 1000;
    return 1000;
}

bool CDailyAward::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    popupkit::swallowAllTouches(this);

    const int group = user()->getGroup();
    const int rank = user()->getRankNum();
    // Kept in a member so that claim pays exactly the amount shown, even if the rank changes while
    // the popup is open.
    m_coins = awardFor(group, rank);
    if (Sprite* glow = Sprite::create("signin/sig_guang_01.png")) addChild(centred(glow, Vec2(640, 435)));
    // The picture number is the group less 9, so group 10 uses "signin/01.png" and group 12
    // "signin/03.png".
    addChild(
        centred(Sprite::createWithSpriteFrameName("signin/0" + std::to_string(group - 9) + ".png"), Vec2(640, 660)));
    // Each digit cell in the atlas is 160 x 249 and the strip starts at '0'; at scale 0.6 a digit
    // takes 96 x 149.4 on screen.
    LabelAtlas* digits = LabelAtlas::create(std::to_string(rank), "signin/sigin_shuzi_01.png", 160, 249, '0');
    digits->setAnchorPoint(Vec2(0.5f, 0.5f));
    digits->setScale(0.6f);
    addChild(centred(digits, Vec2(640, 515)));
    if (rank > 3) addChild(centred(Sprite::createWithSpriteFrameName("signin/zaijiezaili_01.png"), Vec2(640, 395)));

    // Created before the row below because the room for the name depends on this icon's width; it
    // joins the layer afterwards.
    Sprite* coinIcon = Sprite::createWithSpriteFrameName("jinbi_01.png");
    constexpr float kCoinIconX = 735;
    // The player's own row; a table without it shows no role or name.
    const auto& rows = user()->getRankInfo();
    // Ranks count from 1 and rows from 0, so rank 1 reads rows[0]. The check also keeps a rank of
    // 0 or one past the table from indexing outside it.
    if (rank >= 1 && rank <= static_cast<int>(rows.size())) {
        const _rankInfo& own = rows[rank - 1];
        addChild(centred(Sprite::createWithSpriteFrameName("start/roleImg_" + std::to_string(own.role) + ".png"),
                         Vec2(475, 215)));
        Label* name = Label::createWithTTF(own.name, "fonts/gamefont.ttf", 28);
        name->setAnchorPoint(Vec2(0, 0.5f));
        addChild(centred(name, Vec2(535, 215)));
        // A name too long for the room before the coins shrinks rather than running under them.
        popupkit::fitWidth(name, kCoinIconX - coinIcon->getContentSize().width / 2 - 3 - 535);
    }
    addChild(centred(coinIcon, Vec2(kCoinIconX, 215)));
    Label* coins = Label::createWithTTF(std::to_string(m_coins), "fonts/gamefont.ttf", 28);
    coins->setAnchorPoint(Vec2(0, 0.5f));
    addChild(centred(coins, Vec2(800, 215)));

    auto onTouch = [this](Ref* s, TouchType t) { touchBt(s, t); };
    m_claim = Button::create("signin/lingqu_01.png", "signin/lingqu_02.png", "", TexType::PLIST);
    // The two buttons mirror each other around x 640: this one ends at 635 and the share button
    // starts at 645, whatever the picture widths.
    m_claim->setPosition(Vec2(640 - (m_claim->getContentSize().width / 2 + 5), 115));
    m_claim->setTouchEnabled(true);
    m_claim->addTouchEventListener(onTouch);
    addChild(m_claim, 1000);
    m_share = Button::create("settleout/fenxianghaoyou_01.png", "settleout/fenxianghaoyou_02.png", "", TexType::PLIST);
    m_share->setPosition(Vec2(640 + m_share->getContentSize().width / 2 + 5, 115));
    m_share->setTouchEnabled(true);
    m_share->addTouchEventListener(onTouch);
    addChild(m_share, 1000);
    return true;
}

void CDailyAward::touchBt(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    if (sender == m_share) SDKDelegateUmengMobClick::openShareMenu("");
    else if (sender == m_claim) claim();
}

void CDailyAward::claim() {
    if (m_claimed) return;
    // Set before anything is paid, because the popup stays alive for another 0.2 s and a second
    // tap in that time must not pay again.
    m_claimed = true;
    user()->addCoin(m_coins, true, false);
    const _groupInfo* group = DataManager::getInstance()->getGroupConfigManager()->getGroupInfo(user()->getGroup());
    bool promoted = false;
    // Tried first, and just for the group's leader whose best score of the day is strictly above
    // the group's Max: with a Max of 500, 501 qualifies and 500 does not. An unknown group skips
    // it. Bit 0 of the result reports a promotion.
    if (user()->getRankNum() == 1 && group && user()->getDailyMaxScore() > group->Max)
        promoted = (user()->updateRankInfo(0, 0, false) & 1) != 0;
    // Records the day's best score unless the call above has already promoted the player, so one
    // claim cannot promote twice.
    if (!promoted) promoted = (user()->updateRankInfo(user()->getDailyMaxScore(), 1, false) & 1) != 0;
    if (promoted) {
        int one = 1;
        // The message carries a pointer to a local variable, so it must not be read after this
        // block ends.
        MSGDATA data(MSGDATA_LEAGUE, &one);
        CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &data);
        CGroupUpTip::SnShowPay = 1;
        if (CGroupUpTip* tip = CGroupUpTip::create()) {
            if (Scene* running = Director::getInstance()->getRunningScene()) {
                // The tip goes on the scene and not on this layer, which would take it along when
                // it is removed 0.2 s later.
                running->addChild(tip);
                tip->setScale(0.5f);
                tip->runAction(ScaleTo::create(0.2f, 1.0f));
            }
        }
    } else {
        CUiManage::getInstance()->show(UI_POPUP_SHOW_PAY);
    }
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
