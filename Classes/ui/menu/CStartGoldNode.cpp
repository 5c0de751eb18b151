/*
 * Draws one row of the shop, with icon, owned count, name, note, price and buy button, and sells
 * the item when the button is tapped. The item with code kLuckyDraw takes its own path: its price
 * comes from a list that moves with the number of draws, and a purchase opens the egg popup. Other
 * items are bought through the profile, which reports success or a shortage. Only the item's code
 * is kept, so counts and names are looked up again when needed.
 */
#include "ui/menu/CStartGoldNode.h"

#include <algorithm>

#include "kit/CTxtTipWidget.h"
#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/PropConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "ui/menu/CNumGoldNode.h"
#include "kit/CurrencyCharge.h"

using namespace engine;

namespace {

UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

// Counts of 1000 and more show as 999.
std::string countText(int n) { return Util::itos(n >= 1000 ? 999 : n); }

}  // namespace

// A price code holds the amount and, in its last digit, the currency: 201 is 20 of currency 1. The
// count of draws is the index into the list, held within its ends. With three prices, 7 draws give
// the last price and a negative count gives the first; an empty list gives 0.
int CStartGoldNode::drawPriceCode(int drawsToday) {
    const std::vector<int>& prices = DataManager::getInstance()->getAHashConfigManager()->drawPrices;
    if (prices.empty()) return 0;
    return prices[std::min(static_cast<size_t>(std::max(drawsToday, 0)), prices.size() - 1)];
}

CStartGoldNode* CStartGoldNode::create(_prop* prop, int currency, const Size& size) {
    return initAutoreleasedWith(new CStartGoldNode(), &CStartGoldNode::initWithSizeInfo, prop, currency, size);
}

// Fails on a null item, which is read from here on. Code and currency are stored first because the
// count and the price below depend on them.
bool CStartGoldNode::initWithSizeInfo(_prop* prop, int currency, const Size& size) {
    if (!prop || !Layout::init()) return false;
    m_currency = currency;
    m_propCode = prop->code;
    setContentSize(size);
    // Columns of 105, 240, 85 and 160 at a width of 588.
    const float k = size.width / 588.f;
    // Name and badge share the upper line, the note has the lower one; icon, price and button are
    // centred over both.
    const float upper = size.height * 0.75f;
    const float lower = size.height * 0.25f;

    ui::Button* background = ui::Button::create("ditu_05.png", "ditu_06.png", "", ui::Widget::TextureResType::PLIST);
    background->setScale9Enabled(true);
    background->setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    // The low order keeps the background behind the other children, which are added at order 0.
    addChild(background, -100);

    Sprite* frame = Sprite::createWithSpriteFrameName("tubiaokuang_01.png");
    frame->setPosition(52.5f * k, size.height / 2);
    addChild(frame);
    const Size frameSize = frame->getContentSize();
    Sprite* icon = Sprite::createWithSpriteFrameName(prop->icon);
    icon->setPosition(frameSize.width / 2, frameSize.height / 2);
    frame->addChild(icon);

    Sprite* plate = Sprite::createWithSpriteFrameName("start/tubiaoshangdeshuzi_01.png");
    const Size plateSize = plate->getContentSize();
    // Puts the plate in the frame's lower right corner. In a frame 90 wide, a plate 30 wide is
    // centred at 75.
    plate->setPosition(frameSize.width - plateSize.width / 2, plateSize.height / 2);
    frame->addChild(plate);
    Label* count = Label::createWithTTF("", popupkit::kFont, 23);
    count->setPosition(plateSize.width / 2, plateSize.height / 2);
    plate->addChild(count, 0, kCountTag);
    m_countPlate = plate;
    // Fills in the empty label, or hides the plate when none is owned. It needs both m_countPlate
    // and the tagged label, so it comes after them.
    updateToolNum(0.f);

    Label* name = popupkit::makeText(prop->name, 32);
    name->setAnchorPoint(Vec2(0.f, 0.5f));
    name->setPosition(105.f * k, upper);
    addChild(name);
    if (m_propCode == kLuckyDraw) {
        Sprite* badge = Sprite::createWithSpriteFrameName("start/shoucimianfei_01.png");
        badge->setAnchorPoint(Vec2(0.f, 0.5f));
        badge->setPosition(245.f * k, upper);
        addChild(badge);
    }
    Label* note = popupkit::makeText(prop->note, 23, Color3B(164, 112, 57));
    note->setAnchorPoint(Vec2(0.f, 0.5f));
    note->setPosition(105.f * k, lower);
    addChild(note);

    // For ordinary items the price is the table's, in the currency passed in. The lucky draw
    // replaces both with the parts of today's price code.
    int priceCurrency = m_currency;
    int amount = prop->price;
    if (m_propCode == kLuckyDraw) {
        const int code = drawPriceCode(profile()->getRandNum());
        priceCurrency = code % 10;
        amount = code / 10;
    }
    CNumGoldNode* price = CNumGoldNode::create(priceCurrency, amount, Size(90.f, 112.f));
    // The middle of the price column: 105 + 240 + 85 / 2 = 387.5, scaled by k.
    price->setPosition(387.5f * k, size.height / 2);
    addChild(price, 0, kPriceTag);

    ui::Button* buy = popupkit::makeButton("start/goumaitool_01.png", "start/goumaitool_02.png");
    buy->setPosition(505.f * k, size.height / 2);
    buy->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchBuy(sender, type); });
    addChild(buy);
    return true;
}

// The float argument is ignored. The text is set before the plate is made visible, so an old count
// does not appear with it.
void CStartGoldNode::updateToolNum(float) {
    const int n = profile()->getPropNumber(m_propCode);
    if (n < 1) {
        m_countPlate->setVisible(false);
        return;
    }
    if (auto* label = dynamic_cast<Label*>(m_countPlate->getChildByTag(kCountTag))) label->setString(countText(n));
    m_countPlate->setVisible(true);
}

void CStartGoldNode::touchBuy(Ref*, TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    UserDataManager* user = profile();
    if (m_propCode == kLuckyDraw) {
        if (DataManager::getInstance()->getAHashConfigManager()->drawPrices.empty()) {
            // Without a price list there is no draw to sell.
            log("lucky draw: the draw price list is empty; nothing sold");
            return;
        }
        // The price is worked out again at the tap, from the current number of draws, instead of
        // being read from the label.
        const int code = drawPriceCode(user->getRandNum());
        // The charge comes first: if it fails, no popup opens and the draw is not counted.
        if (!currencycharge::charge(code % 10, code / 10)) return;
        Util::playSound("sound/buy");
        CUiManage::getInstance()->show(UI_POPUP_AWARD_EGG);
        // The new count that comes back picks the next price. After the second draw, the third
        // entry of the list is shown, or the last one if the list is shorter.
        const int draws = user->addRandNum(1, true);
        if (Node* price = getChildByTag(kPriceTag))
            if (auto* amount = dynamic_cast<Label*>(price->getChildByTag(CNumGoldNode::kAmountTag)))
                amount->setString(Util::itos(drawPriceCode(draws) / 10));
        return;
    }
    // A result of 0 means bought, and 2 leads to the shop tip for missing coins.
    const int result = user->buyGameTool(m_propCode, 0, true);
    if (result == 0) {
        Util::playSound("sound/buy");
        const _prop* prop = DataManager::getInstance()->getPropConfigManager()->getPropInfo(m_propCode);
        // The tip is added to the running scene rather than to this row, so it does not depend on
        // the row staying in place.
        if (Scene* running = Director::getInstance()->getRunningScene(); running && prop)
            if (Node* tip = CTxtTipWidget::createWithStr("恭喜您获得：" + prop->name, Vec2(450.f, 600.f)))
                running->addChild(tip);
        updateToolNum(0.f);
    } else if (result == 2) {
        const int code = currencycharge::kShortOfCoins;
        CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, &code);
    }
}
