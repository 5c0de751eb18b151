/*
 * Builds a three-tab popup that sells two VIP kinds and a month card, and hands out the card's
 * daily claims. Each page has a text half filled during init and a content half, found by tag,
 * that the update methods empty and rebuild from the player's data. Taps arrive in touchBt and go
 * by tag to the VIP or card path, where payPrice must succeed before anything bought is granted.
 * After a grant the player's data is changed first and the content half redrawn second, because
 * the redraw reads that data back.
 */
#include "ui/shop/CUiVip.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kit/CGotTipWidget.h"
#include "kit/CTxtTipWidget.h"
#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/SkillConfigManager.h"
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
#include "kit/AwardGrant.h"

using namespace engine;

namespace {

constexpr float kHalfWidth = 472.5f;
constexpr float kMiddle = kHalfWidth / 2;
// These index m_tabs and m_pages alike. VIP kinds count from 1, so page 0 belongs to kind 1 and
// page 1 to kind 2.
constexpr int kVipPage = 0, kSuperVipPage = 1, kCardPage = 2;
// Stands in on any page whose configured lines are empty, the two VIP pages included.
const std::vector<std::string> kDefaultLines = {"1、当天购买有效", "2、每天可领取100钻石", "3、可领取30次,总共3000钻石",
                                                "4、每天不领取，不损害领取次数", "5、每个人只可购买一次月卡"};
const Color3B kWhite{255, 255, 255};

UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }
const AHashConfigManager* tuning() { return DataManager::getInstance()->getAHashConfigManager(); }

void addText(Node* parent, const std::string& text, float y) {
    Label* label = popupkit::makeText(text, 24);
    label->setPosition(kMiddle, y);
    parent->addChild(label);
}

// A white button label, with the buy buttons' soft shadow when asked.
Label* buttonText(const std::string& text, float size, bool shadow) {
    Label* label = popupkit::makeText(text, size, kWhite);
    if (shadow) label->enableShadow(Color4B(0, 0, 0, 100), Size(0.f, -3.f), 0);
    return label;
}

ui::Button* contentButton(Node* content, const char* normal, const char* pressed, int tag, CUiVip* owner) {
    // The handler keeps a plain pointer to owner, so the button must stay inside that widget's own
    // tree and not outlive it.
    ui::Button* button = popupkit::makeButton(normal, pressed);
    button->setTag(tag);
    button->setPosition(kMiddle, 85.f);
    button->addTouchEventListener(
        [owner](Ref* sender, ui::Widget::TouchEventType type) { owner->touchBt(sender, type); });
    content->addChild(button);
    return button;
}

// Shown over the running scene, growing in.
void showGot(const std::string& title, const std::string& line, const CGotTipWidget::AwardList& items) {
    // Without a running scene the tip is simply dropped; callers do not learn of it.
    Scene* running = Director::getInstance()->getRunningScene();
    CGotTipWidget* got = CGotTipWidget::createWithInfo(title, line, items, nullptr);
    if (!running || !got) return;
    // Scaled before it joins the scene, so it is never drawn at full size before the growth
    // starts.
    got->setScale(0.5f);
    got->runAction(ScaleTo::create(0.2f, 1.f));
    running->addChild(got);
}

// Charges a price code paid in coins (2) or diamonds (1) with a save, or
// nothing for 3. False for a short balance or any other digit.
bool payPrice(int code) {
    // Code 982 takes 98 coins and code 981 takes 98 diamonds. The setter's result decides whether
    // the price counts as paid, and 0 means it does.
    const int amount = code / 10;
    UserDataManager* user = profile();
    switch (code % 10) {
        case 1: return user->setDiamond(user->getDiamond() - amount, true) == 0;
        case 2: return user->setCoin(user->getCoin() - amount, true) == 0;
        case 3: return true;
        default: return false;
    }
}

}  // namespace

// Kind is used as a bit mask on getVip, so kinds must be separate bits, as 1 and 2 are. The bit
// alone is not enough: a remaining count and a purchase time no older than kVipSeconds are needed
// too. The age is worked out in 64 bits.
bool CUiVip::isVipActive(int kind) {
    const UserDataManager* user = profile();
    return (user->getVip() & kind) && user->getVipCount(kind) > 0 &&
           static_cast<long long>(Util::getCurTime(false)) - user->getVipTime(kind) <= kVipSeconds;
}

// Returns a price code for payPrice, not a plain amount: the last digit names the currency. A kind
// without a table entry gets kFallbackPrice.
int CUiVip::vipPrice(int kind) {
    const VipInfo* info = tuning()->getVipInfo(kind);
    return info ? info->price : kFallbackPrice;
}

CUiVip* CUiVip::create() { return createAutoreleased<CUiVip>(); }

// Index must be 0 to 2 and is not checked. The result is null until init has built that page, and
// the update methods accept null.
Node* CUiVip::getContent(int index) const {
    return m_pages[index] ? m_pages[index]->getChildByTag(kContentTag) : nullptr;
}

bool CUiVip::init() {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    popupkit::swallowAllTouches(this);

    Scale9Sprite* frame = popupkit::makePlate("kuang_05.png", Size(1035.f, 560.f));
    frame->setPosition(640.f, 360.f);
    addChild(frame);
    Scale9Sprite* inner = popupkit::makePlate("kuang_06.png", Size(985.f, 432.f));
    inner->setAnchorPoint(Vec2(0.f, 0.f));
    inner->setPosition(25.f, 25.f);
    frame->addChild(inner);

    const char* tabPictures[3][2] = {{"shop/vip1_02.png", "shop/vip1_01.png"},
                                     {"shop/vip2_02.png", "shop/vip2_01.png"},
                                     {"shop/yuekafanli_02.png", "shop/yuekafanli_01.png"}};
    const float tabX[3] = {132.f, 344.f, 556.f};
    const char* titles[3] = {"shop/vip1tequan_01.png", "shop/vip2tequan_01.png", nullptr};
    for (int i = 0; i < 3; ++i) {
        const char* off = tabPictures[i][0];
        ui::CheckBox* tab =
            ui::CheckBox::create(off, off, tabPictures[i][1], off, off, ui::Widget::TextureResType::PLIST);
        // The tab's lower edge lies at 453, which is 4 below the inner plate's top at 25 + 432 =
        // 457, so the two overlap slightly.
        tab->setPosition(tabX[i], 453.f + tab->getContentSize().height / 2);
        tab->addEventListener([this](Ref* sender, ui::CheckBox::EventType type) { checkTouch(sender, type); });
        frame->addChild(tab);
        m_tabs[i] = tab;

        ui::Layout* page = ui::Layout::create();
        page->setContentSize(Size(955.f, 402.f));
        page->setPosition(Vec2(15.f, 15.f));
        // Only the first page starts visible. This has to agree with m_selectedTab and
        // m_shownPage, set after the loop, since checkTouch hides only the page it remembers.
        page->setVisible(i == kVipPage);
        inner->addChild(page);
        m_pages[i] = page;

        Scale9Sprite* left = popupkit::makePlate("kuang_03.png", Size(kHalfWidth, 402.f));
        left->setAnchorPoint(Vec2(0.f, 0.f));
        page->addChild(left);
        if (titles[i]) {
            Sprite* title = Sprite::createWithSpriteFrameName(titles[i]);
            title->setPosition(kMiddle, 355.f);
            left->addChild(title);
        }
        addPrivileges(left, i);

        Scale9Sprite* content = popupkit::makePlate("kuang_03.png", Size(kHalfWidth, 402.f));
        content->setAnchorPoint(Vec2(0.f, 0.f));
        // The halves are 472.5 wide with a gap of 10 between them, and 482.5 + 472.5 fills the
        // page's 955.
        content->setPosition(482.5f, 0.f);
        page->addChild(content, 0, kContentTag);
    }
    m_tabs[kVipPage]->setSelected(true);
    m_selectedTab = m_tabs[kVipPage];
    m_shownPage = m_pages[kVipPage];

    ui::Button* close = popupkit::makeButton("guanbi_01.png", "guanbi_02.png");
    close->setTag(kCloseTag);
    // Keeps the button's upper right corner 15 away from both edges of the 1035 by 560 frame.
    close->setPosition(1035.f - 15.f - close->getContentSize().width / 2,
                       560.f - 15.f - close->getContentSize().height / 2);
    close->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) { touchBt(sender, type); });
    frame->addChild(close);

    // Comes after the loop because getContent looks up plates that the loop creates.
    updateVipView1(getContent(kVipPage));
    updateVipView2(getContent(kSuperVipPage));
    updateYueKaView(getContent(kCardPage));
    return true;
}

void CUiVip::addPrivileges(Node* half, int page) {
    if (page == kCardPage) {
        // These lines are shown as they are, without added numbers. From y 280 in steps of 50,
        // five of them end at y 80.
        const std::vector<std::string>& lines =
            tuning()->yueKaInfo.lines.empty() ? kDefaultLines : tuning()->yueKaInfo.lines;
        float y = 280.f;
        for (const std::string& line : lines) {
            Label* label = popupkit::makeText(line, 24);
            label->setAnchorPoint(Vec2(0.f, 0.f));
            label->setPosition(40.f, y);
            half->addChild(label);
            y -= 50.f;
        }
        return;
    }
    const int kind = page + 1;
    // A missing entry and an entry without lines are treated alike, and both show the default
    // lines.
    const VipInfo* info = tuning()->vipInfos.empty() ? nullptr : tuning()->getVipInfo(kind);
    const std::vector<std::string>& lines = info && !info->lines.empty() ? info->lines : kDefaultLines;
    // Once bought, the first line (the purchase offer) goes and the rest spread out.
    const bool bought = profile()->getVipTime(kind) != 0;
    // Six lines in steps of 42 end at y 70; the five left after a purchase, in steps of 50, end at
    // y 80.
    const float step = bought ? 50.f : 42.f;
    float y = 280.f;
    int number = 0;
    for (size_t i = bought ? 1 : 0; i < lines.size(); ++i) {
        char text[256];
        std::snprintf(text, sizeof text, "%d.%s", ++number, lines[i].c_str());
        Label* label = popupkit::makeText(text, 24);
        label->setAnchorPoint(Vec2(0.f, 0.f));
        label->setPosition(40.f, y);
        half->addChild(label);
        y -= step;
    }
}

void CUiVip::updateVipView1(Node* content) { updateVipView(content, 1); }
void CUiVip::updateVipView2(Node* content) { updateVipView(content, 2); }

// Has three outcomes: never bought shows the badge, the offer and a buy button; active shows only
// thanks; bought but no longer active shows the offer and button without the badge.
void CUiVip::updateVipView(Node* content, int kind) {
    if (!content) return;
    // Only the children go; the plate keeps its tag, so getContent still finds it. After a
    // purchase the tapped button is among them, which is why touchBt reads the tag beforehand and
    // leaves the sender alone afterwards.
    content->removeAllChildren();
    const bool super = kind == 2;
    if (profile()->getVipTime(kind) == 0) {
        Sprite* badge = Sprite::createWithSpriteFrameName(super ? "shop/svip_ico.png" : "start/jinengkuang_01.png");
        badge->setPosition(kMiddle, 315.f);
        content->addChild(badge);
        const auto& infos = tuning()->vipInfos;
        // The badge of kind 1 is an empty skill frame. It gets an icon only if the first gift of
        // the first table entry is a skill that the skill table knows; otherwise it stays empty.
        if (!super && !infos.empty() && !infos[0].gifts.empty() &&
            awardKind(infos[0].gifts[0].first) == AWARD_KIND_SKILL)
            if (const _skillInfo* skill = DataManager::getInstance()->getSkillConfigManager()->getSkillInfo(
                    awardObject(infos[0].gifts[0].first))) {
                Sprite* icon = Sprite::createWithSpriteFrameName(skill->Ico);
                icon->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
                badge->addChild(icon);
            }
    }
    if (isVipActive(kind)) {
        addText(content, super ? "你是我们的超级VIP客户!" : "你是我们的VIP客户!", 205.f);
        addText(content, "感谢您的支持！", 175.f);
        return;
    }
    addText(content, super ? "很遗憾！您还不是我们的超级VIP客户!" : "很遗憾！您还不是我们的VIP客户!", 205.f);
    addText(content, super ? "购买超级VIP可获得更多的特权哟！" : "购买VIP可获得更多的特权哟！", 175.f);

    ui::Button* buy = contentButton(content, "roleskill/uplevelBt_01.png", "roleskill/uplevelBt_02.png",
                                    super ? kSuperVipButtonTag : kVipButtonTag, this);
    const Size b = buy->getContentSize();
    Label* title = buttonText(super ? "购买SVIP" : "购买VIP", 24, true);
    title->setPosition(b.width / 2, b.height * 0.75f);
    buy->addChild(title);
    // The same code that payPrice will charge is split here for display, so 982 shows the coin
    // picture and 98.
    const int code = vipPrice(kind);
    const int digit = code % 10;
    // A free kind (digit 3) shows its amount without a currency picture.
    if (digit != 3) {
        Sprite* coin = Sprite::createWithSpriteFrameName(digit == 2 ? "jinbi_01.png" : "zuanshi_01.png");
        // The picture ends 10 left of the middle and the amount starts 10 right of it, so neither covers the other.
        coin->setAnchorPoint(Vec2(1.f, 0.5f));
        coin->setPosition(b.width / 2 - 10.f, 35.f);
        buy->addChild(coin);
    }
    Label* amount = buttonText(Util::itos(code / 10), 20, true);
    amount->setAnchorPoint(Vec2(0.f, 0.5f));
    amount->setPosition(b.width / 2 + 10.f, 35.f);
    buy->addChild(amount);
}

void CUiVip::updateYueKaView(Node* content) {
    if (!content) return;
    content->removeAllChildren();
    Sprite* card = Sprite::createWithSpriteFrameName("shop/yueka.png");
    card->setPosition(kMiddle, 315.f);
    content->addChild(card);
    const UserDataManager* user = profile();
    const int left = user->getYueKaCount();
    // No claims left means no card, so a used-up card leads back to the purchase offer.
    if (left < 1) {
        addText(content, "购买月卡优惠多多！", 205.f);
        addText(content, "亲，还等什么赶紧购买吧!", 175.f);
        ui::Button* buy =
            contentButton(content, "roleskill/uplevelBt_01.png", "roleskill/uplevelBt_02.png", kCardButtonTag, this);
        Label* title = buttonText("购买", 24, true);
        title->setPosition(buy->getContentSize().width / 2, buy->getContentSize().height / 2);
        buy->addChild(title);
        return;
    }
    char text[128];
    std::snprintf(text, sizeof text, "月卡剩余领取次数还剩%d天。", left);
    addText(content, text, 205.f);
    const bool claimable = user->isYuekaBetweenDay();
    addText(content, claimable ? "今日月卡还未领取！赶快领取吧!" : "今日月卡已领取!", 175.f);
    // Shares its tag with the purchase button, as only one of them exists at a time; touchYueCb
    // tells the cases apart by the remaining count.
    ui::Button* claim =
        contentButton(content, "roleskill/manji_01.png", "roleskill/manji_02.png", kCardButtonTag, this);
    claim->setEnabled(claimable);
    // Hiding the button also hides its children, so the progress figure shows only while today's
    // claim is open.
    claim->setVisible(claimable);
    const Size b = claim->getContentSize();
    Label* title = buttonText("领取次数", 24, false);
    title->setPosition(b.width / 2, b.height * 0.75f);
    claim->addChild(title);
    const int claims = tuning()->yueKaInfo.claims;
    // Counts claims already taken: with 30 in total and 29 left it reads 1/30.
    std::snprintf(text, sizeof text, "%d/%d", claims - left, claims);
    Label* progress = buttonText(text, 18, false);
    progress->setPosition(b.width / 2 + 10.f, 35.f);
    claim->addChild(progress);
}

// The event type is ignored; the result of switchTab alone decides whether the page changes.
void CUiVip::checkTouch(Ref* sender, ui::CheckBox::EventType) {
    auto* touched = dynamic_cast<ui::CheckBox*>(sender);
    if (!popupkit::switchTab(touched, m_selectedTab)) return;
    for (int i = 0; i < 3; ++i)
        if (m_tabs[i] == touched) {
            // Hidden before the new page is shown, so the right page ends up visible even if both
            // are the same one.
            if (m_shownPage) m_shownPage->setVisible(false);
            m_shownPage = m_pages[i];
            m_shownPage->setVisible(true);
        }
}

void CUiVip::touchBt(Ref* sender, ui::Widget::TouchEventType type) {
    // A press passes through several touch events, and only the final one may act, or one tap
    // could pay more than once.
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    auto* node = dynamic_cast<Node*>(sender);
    const int tag = node ? node->getTag() : 0;
    if (tag == kVipButtonTag || tag == kSuperVipButtonTag) touchvipCb(tag);
    else if (tag == kCardButtonTag) touchYueCb();
    else if (tag == kCloseTag) popupkit::closeSoon(this);
}

void CUiVip::touchvipCb(int tag) {
    // A short balance is silent: nothing changes and nothing is shown.
    if (payPrice(vipPrice(tag - kVipButtonTag + 1))) doVip(tag);
}

void CUiVip::doVip(int tag) {
    const bool super = tag == kSuperVipButtonTag;
    const int kind = super ? 2 : 1;
    // Stored before the redraw below, which reads the VIP state to choose between the thanks and
    // the offer.
    profile()->setVip(kind, true);
    // The message depends on a running scene, but the gifts and the redraw do not.
    if (Scene* running = Director::getInstance()->getRunningScene())
        if (CTxtTipWidget* toast = CTxtTipWidget::createWithStr(
                super ? "恭喜您成为我们的超级VIP客户！" : "恭喜您成为我们的VIP客户！", Vec2(640.f, 360.f)))
            running->addChild(toast);
    if (super) updateVipView2(getContent(kSuperVipPage));
    else updateVipView1(getContent(kVipPage));
    const VipInfo* info = tuning()->getVipInfo(kind);
    // A kind without a table entry passes an empty award list.
    getAwardById("购买VIP奖励领取成功", info ? info->gifts : AwardList{}, nullptr);
    // Sent last, after the VIP state is stored and the gifts are handed over, so that receivers
    // refresh from the new state.
    MSGDATA payload(MSGDATA_ROLES_ALL, nullptr);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &payload);
}

void CUiVip::touchYueCb() {
    const UserDataManager* user = profile();
    if (user->getYueKaCount() > 0) {
        // A held card is never charged again: a tap either claims today's share or explains that
        // it is already taken.
        if (!user->isYuekaBetweenDay()) showGot("亲，可以享受月卡优惠！", "今天月卡数量已领取，亲，明天再来吧！", {});
        else gotYueKa();
        return;
    }
    // A code below 10 would have amount 0, so any price of 10 or less is replaced by
    // kFallbackPrice.
    const int code = tuning()->yueKaInfo.price > 10 ? tuning()->yueKaInfo.price : kFallbackPrice;
    if (payPrice(code)) gotYueKa();
}

// Serves both a purchase and a daily claim, told apart by the remaining count. With 30 claims, a
// purchase leaves 29 and each later claim takes one off until 0 brings the offer back.
void CUiVip::gotYueKa() {
    UserDataManager* user = profile();
    const YueKaInfo& card = tuning()->yueKaInfo;
    const int left = user->getYueKaCount();
    // A purchase takes its first claim at once.
    user->setYueKaCount(left >= 1 ? left - 1 : card.claims - 1, true);

    // The percentages of both kinds add up when the player holds both. Only the getVip bit is
    // tested, not the count or age that isVipActive also looks at.
    float bonus = 0.f;
    for (int kind : {1, 2})
        if (user->getVip() & kind)
            if (const VipInfo* info = tuning()->getVipInfo(kind)) bonus += static_cast<float>(info->cardBonus);
    // A card amount of 100 with bonuses of 10 and 20 gives 130. Fractions of the bonus are
    // dropped: 15 with 10 percent gives 15 + 1 = 16.
    const int amount = card.amount + static_cast<int>(static_cast<float>(card.amount) * bonus / 100.f);
    switch (awardKind(card.award)) {
        case AWARD_KIND_CURRENCY:
            if (isCoinAward(card.award)) user->addCoin(amount, true, false);
            else user->addDiamond(amount, true, false);
            break;
        case AWARD_KIND_TOOL: user->addGameTool(awardObject(card.award), amount, true); break;
        default: break;
    }
    showGot("亲，领取成功，明天记得再来领取哟！", "", {{card.award, amount}});
    // Redrawn after the count has changed, so a purchase replaces the offer with the claim view
    // and a claim updates the remaining number.
    updateYueKaView(getContent(kCardPage));
}
