/*
 * Builds the stamina offer dialog and carries out the purchase. currentOffer supplies the texts in
 * init and is read again in touchBuy, so the charge follows the purchase count at the press. A
 * successful purchase runs in a fixed order: charge, count the batch, store the stamina, then
 * close.
 */
#include "ui/rewards/CBuyFan.h"

#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "kit/CurrencyCharge.h"

using namespace engine;

CBuyFan::Offer CBuyFan::currentOffer() {
    Offer offer;
    const auto& table = DataManager::getInstance()->getAHashConfigManager()->enargyInfos;
    if (table.empty()) return offer;
    // The purchase count picks the row and stops at the last one: with 3 rows, count 0 gives row 0
    // and count 5 gives row 2. A negative count reads row 0.
    const size_t at =
        std::min(static_cast<size_t>(std::max(0, DataManager::getInstance()->getUserDataManager()->getHeartTime())),
                 table.size() - 1);
    // The table packs price and currency into one number: 1002 means a price of 100 in currency 2.
    offer.price = table[at].price / 10;
    offer.currency = table[at].price % 10;
    offer.amount = table[at].stamina;
    return offer;
}

CBuyFan* CBuyFan::create() { return createAutoreleased<CBuyFan>(); }

bool CBuyFan::init() {
    // One handler serves every button of the dialog; touchBuy tells them apart by tag, and
    // anything not tagged kActionTag closes the popup.
    const Handler handler = [this](Ref* sender, ui::Widget::TouchEventType type) { touchBuy(sender, type); };
    if (!initLook(handler)) return false;
    const Offer offer = currentOffer();

    char text[64];
    std::snprintf(text, sizeof text, "一次购买%d个体力", offer.amount);
    addFrameText(text, Vec2(145.f, 65.f), Vec2(0.f, 0.5f));
    addIconAndHeadline("立即加满");
    Sprite* plus = Sprite::createWithSpriteFrameName("start/jia_01.png");
    if (plus->getContentSize().width > 0) plus->setScale(35.f / plus->getContentSize().width);
    plus->setPosition(270.f, 155.f);
    getFrame()->addChild(plus);

    ui::Button* buy = addActionButton("start/zzuanshi_01.png", "start/zzuanshi_02.png", handler);
    Sprite* coin = Sprite::createWithSpriteFrameName(offer.currency == 2 ? "jinbi_01.png" : "zuanshi_01.png");
    coin->setPosition(70.f, 45.f);
    buy->addChild(coin);
    Label* price = Label::createWithTTF(Util::itos(offer.price), popupkit::kFont, 24);
    price->setAnchorPoint(Vec2(0.f, 0.5f));
    price->setPosition(125.f, 45.f);
    buy->addChild(price);
    return true;
}

void CBuyFan::touchBuy(Ref* sender, ui::Widget::TouchEventType type) {
    if (!popupkit::isEnded(type) || m_done) return;
    auto* node = dynamic_cast<Node*>(sender);
    if (!node || node->getTag() != kActionTag) {
        Util::playSound("sound/key");
        popupkit::closeSoon(this);
        return;
    }
    Util::playSound("sound/buy");
    const Offer offer = currentOffer();
    // A refused charge leaves before the count, the stamina and m_done change, so the player can
    // press again.
    if (!currencycharge::charge(offer.currency, offer.price)) return;
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    // The offer was copied before the count moves, so the amount stored belongs to the price just
    // charged and not to the next row.
    user->addHearTime(1, false);
    user->storeFantuan(offer.amount, true);
    m_done = true;
    popupkit::closeSoon(this);
}
