/*
 * Runs the row of offer buttons and the life of the limited discount. init loads the pack id and
 * remaining seconds from the profile, lets findNextDiscount_2 confirm or replace the pack, and
 * builds the countdown panel if one is running. updateView then turns frame time into whole
 * seconds and asks for the next pack at zero; the destructor stores the state for the next bar.
 * m_current holds a pack id or -1 for none, while kDiscountsFinished in the profile ends
 * discounts. adjustBtPostion must run whenever the set of children changes.
 */
#include "kit/CHeadTabLayout.h"

#include <cstdio>
#include <string>

#include "bus/CUiManage.h"
#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateYoumi.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/PackPayConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "kit/AwardGrant.h"

using namespace engine;
using engine::ui::Widget;

namespace {

// Offer types of the pay-pack popup.
constexpr int kOfferGiftPacks = 0;

// Discount packs are marked by their id's last digit: 11 and 21 qualify, 12 does not.
bool isDiscountPack(int id) { return id % 10 == 1; }

ui::Button* lowerLeftButton(const char* normal, const char* pressed) {
    ui::Button* button = ui::Button::create(normal, pressed, "", Widget::TextureResType::PLIST);
    button->setAnchorPoint(Vec2(0.f, 0.f));
    return button;
}

// Pads to two characters, 7 to "07", so the digits keep the width that buildDiscountPanel
// measured. Larger values are not cut.
std::string twoDigits(int v) {
    char text[16];
    std::snprintf(text, sizeof text, v < 10 ? "0%d" : "%d", v);
    return text;
}

// Can be null; each caller checks before using it.
UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

}  // namespace

CHeadTabLayout::Shared* CHeadTabLayout::shared() { return ServiceSlot<Shared>::current(); }

CHeadTabLayout* CHeadTabLayout::create() { return createAutoreleased<CHeadTabLayout>(); }

CHeadTabLayout::~CHeadTabLayout() {
    UserDataManager* user = profile();
    // Once discounts are finished, m_current is -1 here. Writing it would replace the finished
    // mark, and the next bar would start looking for packs again.
    if (!user || user->getDisIndex() == kDiscountsFinished) return;
    user->setDisAllTime(m_remaining, false);
    user->setDisIndex(m_current, true);
}

bool CHeadTabLayout::init() {
    if (!Layer::init()) return false;
    m_current = -1;
    m_giftBt = lowerLeftButton("start/dalibao_01.png", "start/dalibao_02.png");
    m_giftBt->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { touchTabBt(s, t); });
    addChild(m_giftBt);

    const UserDataManager* user = profile();
    m_remaining = user ? user->getDisAllTime() : 0;
    m_current = user ? user->getDisIndex() : kDiscountsFinished;
    // A saved -1 means no pack is chosen yet, so the search below may pick the first. With pack 21
    // and 5000 seconds saved, the pack is kept if it can still be bought; if it is sold out,
    // another one starts at 216000.
    if (m_current != kDiscountsFinished) {
        // A pack whose time ran out unseen (the screen went in the frame its
        // countdown reached 0) moves on now rather than stay without a panel.
        findNextDiscount_2(m_current >= 0 && m_remaining < 1);
        // Built after the search, since that may have changed both values. During the search
        // m_panel is still null, so finding no pack schedules no removal.
        if (m_current != -1 && m_remaining > 0) buildDiscountPanel();
    }

    m_freeBt = lowerLeftButton("start/mianfeizuanshi_001.png", "start/mianfeizuanshi_002.png");
    m_freeBt->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { touchTabBt(s, t); });
    addChild(m_freeBt, 100);
    m_videoBt = lowerLeftButton("start/kanshipin_001.png", "start/kanshipin_002.png");
    m_videoBt->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { touchShowAds(s, t); });
    // A hidden video button still takes a place in adjustBtPostion; as the last in the row it
    // leaves no visible gap.
    m_videoBt->setVisible(SDKDelegate::UseYoumiAds);
    addChild(m_videoBt);
    adjustBtPostion();
    return true;
}

void CHeadTabLayout::buildDiscountPanel() {
    m_panel = ui::Layout::create();
    m_panel->setContentSize(Size(215.f, 200.f));
    addChild(m_panel);
    m_discountBt = lowerLeftButton("start/xingyuncaidan_01.png", "start/xingyuncaidan_02.png");
    m_discountBt->setPosition(Vec2(0.f, 0.f));
    m_discountBt->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { touchDiscount(s, t); });
    m_panel->addChild(m_discountBt, 100);

    std::vector<Node*> parts;
    for (int tag : {TAG_HOURS, TAG_MINUTES, TAG_SECONDS}) {
        // "36" only gives the label a two-digit width to measure; showCountdown replaces the text.
        // Glyphs are 16 x 24, starting at '0' in the image.
        LabelAtlas* digits = LabelAtlas::create("36", "start/daojishishuzi.png", 16, 24, '0');
        // Only the digit labels get tags, and showCountdown and getCountdownText find them by
        // these; the colons never change.
        digits->setTag(tag);
        parts.push_back(digits);
        if (tag != TAG_SECONDS) parts.push_back(Sprite::createWithSpriteFrameName("start/daojishishuzi_maohao.png"));
    }
    float total = 0.f;
    for (Node* part : parts) total += part->getContentSize().width;
    // Centres the whole strip under the button. With parts adding up to 112 and a button 200 wide,
    // x starts at 44.
    float x = (m_discountBt->getContentSize().width - total) / 2.f;
    for (Node* part : parts) {
        part->setAnchorPoint(Vec2(0.f, 0.f));
        part->setPosition(Vec2(x, -30.f));
        m_panel->addChild(part);
        x += part->getContentSize().width;
    }
}

// Packs the existing children from the left in a fixed order, spaced by the gift button's texture
// size. For a 100 x 90 texture the places are x = 15, 135, 255 and 375 at y = 620. Without a panel
// the free button moves from 255 to 135.
void CHeadTabLayout::adjustBtPostion() {
    const Size step = m_giftBt->getNormalTextureSize();
    int k = 0;
    for (Node* child : {static_cast<Node*>(m_giftBt), static_cast<Node*>(m_panel), static_cast<Node*>(m_freeBt),
                        static_cast<Node*>(m_videoBt)}) {
        if (!child) continue;
        child->setPosition(Vec2(15.f + k * (step.width + 20.f), 710.f - step.height));
        ++k;
    }
}

void CHeadTabLayout::updateView(float dt) {
    if (!m_panel) return;
    // Zero is handled on the frame after the last tick. If no pack is left, this repeats each
    // frame until the panel is gone, which m_panelClosing allows for.
    if (m_remaining < 1) {
        findNextDiscount_2(true);
        return;
    }
    Shared* timer = shared();
    if (!timer) return;
    timer->accumulated += dt;
    // A slow frame can hold several seconds: 0.7 stored plus a dt of 2.5 makes three ticks and
    // leaves 0.2. The second condition stops at zero, so the countdown never goes negative.
    while (timer->accumulated >= 1.f && m_remaining >= 1) {
        timer->accumulated -= 1.f;
        // Shown before the decrement, so the labels read one second more than m_remaining after a
        // tick, and the last value shown is 1 second.
        showCountdown();
        --m_remaining;
    }
}

void CHeadTabLayout::showCountdown() {
    if (!m_panel) return;
    // Splits the seconds into three fields: 7265 gives 2, 1 and 5, shown as 02, 01 and 05.
    const int values[] = {(m_remaining / 3600) % 60, (m_remaining / 60) % 60, m_remaining % 60};
    const int tags[] = {TAG_HOURS, TAG_MINUTES, TAG_SECONDS};
    for (int i = 0; i < 3; ++i)
        if (auto* digits = dynamic_cast<LabelAtlas*>(m_panel->getChildByTag(tags[i])))
            digits->setString(twoDigits(values[i]));
}

// Reads the labels, not m_remaining, so it returns what is on screen, including the one-second
// lead.
std::string CHeadTabLayout::getCountdownText() const {
    if (!m_panel) return "";
    std::string text;
    for (int tag : {TAG_HOURS, TAG_MINUTES, TAG_SECONDS}) {
        auto* digits = dynamic_cast<LabelAtlas*>(m_panel->getChildByTag(tag));
        text += (text.empty() ? "" : ":") + (digits ? digits->getString() : std::string());
    }
    return text;
}

// A pack missing from the configuration is unavailable, and one with no purchase record is
// available. Otherwise the purchases must be below its limit: with a limit of 2, one purchase
// passes and two do not.
bool CHeadTabLayout::isAvailable(int packId) {
    const PackPayConfigManager* packs = DataManager::getInstance()->getPackPayConfigManager();
    const UserDataManager* user = profile();
    if (!packs || !user) return false;
    const auto pack = packs->getPackInfo().find(packId);
    if (pack == packs->getPackInfo().end()) return false;
    const auto bought = user->getPackPayInfo().find(packId);
    return bought == user->getPackPayInfo().end() || bought->second < pack->second.time;
}

// Has four outcomes: keep the current pack untouched, switch to another, restart the current one,
// or end the discount. Force means the time is up, so the current pack is kept only when no other
// is available.
void CHeadTabLayout::findNextDiscount_2(bool force) {
    const bool keep = m_current >= 0 && isAvailable(m_current);
    if (keep && !force) return;
    const PackPayConfigManager* packs = DataManager::getInstance()->getPackPayConfigManager();
    UserDataManager* user = profile();
    if (packs && user) {
        for (const auto& [id, pack] : packs->getPackInfo()) {
            // The search starts from the beginning of the table each time and takes the first
            // available discount pack other than the current one.
            if (!isDiscountPack(id) || id == m_current || !isAvailable(id)) continue;
            m_current = id;
            m_remaining = kDiscountSeconds;
            user->setDisIndex(m_current, false);
            user->setDisAllTime(m_remaining, false);
            return;
        }
    }
    // The current pack is the only one left to sell, so it gets another full countdown. The id is
    // unchanged.
    if (keep) {
        m_remaining = kDiscountSeconds;
        return;
    }
    m_remaining = 0;
    m_current = -1;
    // updateView can get here on many frames before the panel goes; without the flag each would
    // queue its own removal, and later ones would use a null m_panel.
    if (!m_panel || m_panelClosing) return;
    m_panelClosing = true;
    // This can be reached from m_discountBt's own touch handler through touchDiscount, so the
    // button is not removed while that handler is running.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                   m_panel->setVisible(false);
                                   m_discountBt->setEnabled(false);
                                   m_panel->removeFromParent();
                                   // Both pointers are cleared because removal gives up the
                                   // parent's hold on the panel and its button. adjustBtPostion
                                   // relies on the null to close the gap, and updateView to stop
                                   // ticking.
                                   m_panel = nullptr;
                                   m_discountBt = nullptr;
                                   adjustBtPostion();
                                   if (UserDataManager* u = profile()) u->setDisIndex(kDiscountsFinished, true);
                               }),
                               nullptr));
}

void CHeadTabLayout::touchTabBt(Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    Util::playSound("sound/key");
    if (sender == m_giftBt) {
        // show receives the address of this local, so the value can be read through it only until
        // this function returns.
        const int offer = kOfferGiftPacks;
        CUiManage::getInstance()->show(UI_POPUP_SHOW_PAY, UI_OPERATOR_SHOW, &offer);
    } else if (sender == m_freeBt) {
        CUiManage::getInstance()->show(UI_POPUP_CODE);
    }
}

void CHeadTabLayout::touchDiscount(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    Util::playSound("sound/key");
    // The pack may have been bought out since it was chosen, so it is checked again before the
    // offer opens. If nothing is left, m_current is -1 and no popup is shown.
    findNextDiscount_2(false);
    if (m_current >= 0) {
        const int offer = m_current;
        CUiManage::getInstance()->show(UI_POPUP_SHOW_PAY, UI_OPERATOR_SHOW, &offer);
    }
}

void CHeadTabLayout::touchShowAds(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    Util::playSound("sound/key");
    // The bar may be gone when the video ends: the callback needs nothing of it.
    SDKDelegateYoumi::showAds([](int result) {
        // Any result other than 0 ends without an award. The configuration is looked up now rather
        // than at the touch, as the video may end much later.
        if (result != 0) return;
        const AHashConfigManager* hash = DataManager::getInstance()->getAHashConfigManager();
        if (hash) getAwardById("看视频奖励领取成功", hash->videoAwards, nullptr);
    });
}
