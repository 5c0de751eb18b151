/*
 * Builds the shop layer with a coin page and a diamond page and carries out its purchases. init
 * creates both pages up front, fills them from the shop table and shows one; checkTouch later only
 * switches which is visible, finding pages by their tags. A buy button carries its row's id as
 * tag, so touchBuy can look the row up again and either trade diamonds for coins or call
 * buyDiamon. buyDiamon also handles the first purchase, which grants a skill and removes the
 * banner from both lists.
 */
#include "ui/shop/CShopWidget.h"

#include <cstdio>

#include "kit/CCoinLayout.h"
#include "kit/CGotTipWidget.h"
#include "kit/CTxtTipWidget.h"
#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/PackPayConfigManager.h"
#include "data/ShopConfigManager.h"
#include "data/SkillConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "play/ShowEffectSpine.h"

using namespace engine;
using TouchEventType = ui::Widget::TouchEventType;

namespace {

// The sizes nest: the list leaves 15 on each side of the page, and the page leaves 30 at the left
// and right of the panel.
const Size kList{1140.f, 345.f};
const Size kPage{1170.f, 375.f};
const Size kPanel{1230.f, 510.f};
// As tall as the list, so cells fill it from top to bottom. The x of 108 used for cell contents is
// half of this width.
const Size kCell{216.f, 345.f};
const Color3B kRed{215, 60, 0};
const Color3B kBrown{123, 61, 11};

UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

bool ownsFirstPurchaseSkill() { return profile()->getSkills().count(CShopWidget::kFirstPurchaseSkill) > 0; }

// The on picture is given as the check mark, which covers the off picture while the box is
// selected.
ui::CheckBox* makeTab(const std::string& off, const std::string& on) {
    return ui::CheckBox::create(off, off, on, off, off, ui::Widget::TextureResType::PLIST);
}

Label* bannerLine(const std::string& text, float y, const Color3B& colour) {
    Label* label = popupkit::makeText(text, 24, colour);
    label->setAnchorPoint(Vec2(0.5f, 0.f));
    label->setPosition(108.f, y);
    return label;
}

// Removes the banner (the first item) from a list.
void dropBanner(ui::ListView* list) {
    const auto& items = list->getItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->getTag() == CShopWidget::kBannerTag) {
            // Removing an item changes the list that items refers to, so the loop must stop right
            // after it. A list without a banner is only refreshed.
            list->removeItem(i);
            break;
        }
    list->refreshView();
}

}  // namespace

CShopWidget* CShopWidget::create(int tab) { return createAutoreleased<CShopWidget>(tab); }

// The order matters: the panel must exist before makePage, which adds to it, and both pages must
// exist before the opening tab is chosen.
bool CShopWidget::init(int tab) {
    if (!Layer::init()) return false;
    popupkit::swallowAllTouches(this);

    // The coin bar carries the full-screen background as its own child, and both sit at -100 so
    // that the panel is drawn above them.
    CCoinLayout* bar = CCoinLayout::create(true);
    if (Sprite* back = Sprite::create("gameBK.png")) {
        back->setPosition(640.f, 360.f);
        bar->addChild(back, -100);
    }
    addChild(bar, -100);

    m_panel = ui::Layout::create();
    m_panel->setBackGroundImage("kuang_05.png", ui::Widget::TextureResType::PLIST);
    m_panel->setBackGroundImageScale9Enabled(true);
    m_panel->setContentSize(kPanel);
    // Centres the panel on a 1280-wide screen: (1280 - 1230) / 2 = 25.
    m_panel->setPosition(Vec2((1280.f - kPanel.width) / 2, 90.f));
    addChild(m_panel);

    const auto onTab = [this](Ref* sender, ui::CheckBox::EventType type) { checkTouch(sender, type); };
    ui::CheckBox* coinTab = makeTab("shop/jinbicheckbox_02.png", "shop/jinbicheckbox_01.png");
    const Size coinSize = coinTab->getContentSize();
    coinTab->setTag(kCoinTabTag);
    coinTab->addEventListener(onTab);
    coinTab->setPosition(coinSize.width / 2 + 30.f, kPanel.height - 30.f - coinSize.height / 2);
    coinTab->setSelected(true);
    m_panel->addChild(coinTab, 100);
    // The coin page is the one shown at first, so its tab is recorded as the current one for
    // switchTab to compare with.
    m_selectedTab = coinTab;
    m_coinList = makePage(kCoinPageTag, true);

    ui::CheckBox* diamondTab = makeTab("shop/zuanshicheckbox_02.png", "shop/zuanshicheckbox_01.png");
    diamondTab->setTag(kDiamondTabTag);
    diamondTab->addEventListener(onTab);
    // Starts where the coin tab ends. With both tabs 200 wide, the coin tab covers 30 to 230 and
    // this one is centred at 330.
    diamondTab->setPosition(coinSize.width + 30.f + diamondTab->getContentSize().width / 2,
                            kPanel.height - 30.f - coinSize.height / 2);
    m_panel->addChild(diamondTab, 100);
    m_diamondList = makePage(kDiamondPageTag, false);

    // The banner goes in before the rows so that it is the first item. Either an earlier first
    // purchase or owning the skill already keeps it out.
    if (profile()->getShouChongCount() < 1 && !ownsFirstPurchaseSkill()) {
        m_coinList->pushBackCustomItem(makeBanner(true));
        m_diamondList->pushBackCustomItem(makeBanner(false));
    }
    for (const auto& [id, row] : DataManager::getInstance()->getShopConfigManager()->getShopInfos()) {
        // Type 1 goes to the coin page and every other type to the diamond page; touchBuy splits
        // the rows the same way, and the two must agree.
        if (!row) continue;
        (row->Type == 1 ? m_coinList : m_diamondList)->pushBackCustomItem(createWidthInfo(*row));
    }

    ui::Button* close = popupkit::makeButton("guanbi_01.png", "guanbi_02.png");
    close->setPosition(kPanel.width - 10.f - close->getContentSize().width / 2,
                       kPanel.height - 10.f - close->getContentSize().height / 2);
    close->addTouchEventListener([this](Ref* sender, TouchEventType type) { closeTouch(sender, type); });
    m_panel->addChild(close);

    // Opening on the diamond page goes through the same handler as a tap, so the pages and the
    // recorded tab change together.
    if (tab == SHOP_TAB_DIAMOND) {
        diamondTab->setSelected(true);
        checkTouch(diamondTab, ui::CheckBox::EventType::SELECTED);
    }

    const size_t packs = DataManager::getInstance()->getPackPayConfigManager()->getPackInfo().size();
    // While the profile lists fewer packs than the table holds, say 2 of 3, the pack popup is
    // offered 0.2 s after the shop is built.
    if (profile()->getPackPayInfo().size() < packs)
        runAction(Sequence::create(DelayTime::create(0.2f),
                                   CallFunc::create([] { CUiManage::getInstance()->show(UI_POPUP_SHOW_PAY); })));
    return true;
}

// Returns the list but adds the page around it to the panel; the tag on the page is what
// checkTouch uses to show or hide it.
ui::ListView* CShopWidget::makePage(int tag, bool shown) {
    ui::Layout* page = ui::Layout::create();
    page->setBackGroundImage("kuang_06.png", ui::Widget::TextureResType::PLIST);
    page->setBackGroundImageScale9Enabled(true);
    page->setContentSize(kPage);
    page->setPosition(Vec2(30.f, 30.f));
    page->setTag(tag);
    // Both pages lie at the same position, so only one may be visible at a time.
    page->setVisible(shown);
    m_panel->addChild(page);

    ui::ListView* list = ui::ListView::create();
    list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    list->setItemsMargin(10.f);
    list->setContentSize(kList);
    list->setPosition(Vec2(15.f, 15.f));
    list->addEventListener([](Ref*, ui::ScrollView::EventType type) {
        if (type == ui::ScrollView::EventType::SCROLL_TO_TOP || type == ui::ScrollView::EventType::SCROLL_TO_BOTTOM)
            Util::playSound("sound/turn");
    });
    page->addChild(list);
    return list;
}

ui::Layout* CShopWidget::makeBanner(bool coinPage) {
    ui::Layout* cell = ui::Layout::create();
    cell->setBackGroundImage("shop/shouchongdi_01.png", ui::Widget::TextureResType::PLIST);
    cell->setContentSize(kCell);
    // dropBanner recognises the banner by this tag, so no other list item may use it.
    cell->setTag(kBannerTag);
    const auto& skills = DataManager::getInstance()->getSkillConfigManager()->getSkillInfos();
    // If the skill table has no such entry, the banner appears without its icon.
    if (auto it = skills.find(kFirstPurchaseSkill); it != skills.end()) {
        Sprite* icon = Sprite::createWithSpriteFrameName(it->second.Ico);
        icon->setPosition(108.f, 190.f);
        cell->addChild(icon);
    }
    // Each page's banner names the other page's currency.
    cell->addChild(bannerLine(coinPage ? "购买任意钻石" : "购买任意金币", 80.f, kRed));
    cell->addChild(bannerLine("即可获得价值", 50.f, kBrown));
    // One line in two colours, so it is built from two rich text elements instead of a label.
    ui::RichText* worth = ui::RichText::create();
    worth->pushBackElement(ui::RichElementText::create(1, kRed, 255, "150钻石", popupkit::kFont, 24.f));
    worth->pushBackElement(ui::RichElementText::create(2, kBrown, 255, "的技能", popupkit::kFont, 24.f));
    worth->formatText();
    worth->setAnchorPoint(Vec2(0.5f, 0.f));
    worth->setPosition(Vec2(108.f, 10.f));
    cell->addChild(worth);
    return cell;
}

// Builds the cell for one shop row. Coin cells are priced in diamonds and show that price on the
// button; diamond cells show no price.
ui::Layout* CShopWidget::createWidthInfo(const _shopConfigInfo& row) {
    const bool coinCell = row.Type == 1;
    ui::Layout* cell = ui::Layout::create();
    cell->setBackGroundImage(coinCell ? "shop/jinbidi_01.png" : "shop/zuanshidi_01.png",
                             ui::Widget::TextureResType::PLIST);
    cell->setContentSize(kCell);

    char name[64];
    // A LogoID of 3 on a coin row gives shop/jinbi_003.png. The two zeros are fixed text, so 12
    // would give 0012 and not 012.
    std::snprintf(name, sizeof name, coinCell ? "shop/jinbi_00%d.png" : "shop/zuanshi_00%d.png", row.LogoID);
    Sprite* goods = Sprite::createWithSpriteFrameName(name);
    goods->setPosition(108.f, 225.f);
    cell->addChild(goods);

    // Discount is a percentage of the full price and the badge shows tenths of it: 85 becomes
    // 8.5折. From 100 up there is no badge.
    if (row.Discount <= 99) {
        Sprite* badge = Sprite::createWithSpriteFrameName("shop/zhekou_01.png");
        badge->setPosition(160.f, 320.f);
        char off[32];
        std::snprintf(off, sizeof off, "%.1f折", static_cast<float>(row.Discount) / 10);
        Label* label = Label::createWithTTF(off, popupkit::kFont, 20);
        label->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        badge->addChild(label);
        cell->addChild(badge);
    }

    // The digits are cut from one picture in steps of 33 x 45, beginning with 0, so the text may
    // hold digits only.
    if (LabelAtlas* amount = LabelAtlas::create(Util::itos(row.Get), "shop/dashuzi_01.png", 33, 45, '0')) {
        amount->setAnchorPoint(Vec2(0.5f, 0.5f));
        amount->setPosition(108.f, 120.f);
        cell->addChild(amount);
    }

    ui::Button* buy = popupkit::makeButton("shop/goumai_01.png", "shop/goumai_02.png");
    // touchBuy gets the row's id back from this tag.
    buy->setTag(row.ID);
    buy->setPosition(108.f, 50.f);
    buy->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchBuy(sender, type); });
    // The glow, icon and price are children of the button and are placed from its size, so they
    // move with it.
    const Size b = buy->getContentSize();
    if (ShowEffectSpine* glow = ShowEffectSpine::create("effect/scgm.json", "effect/scgm.atlas", "animation", true)) {
        glow->setPosition(b.width / 2, b.height / 2);
        buy->addChild(glow);
    }
    if (coinCell) {
        Sprite* diamond = Sprite::createWithSpriteFrameName("zuanshi_01.png");
        diamond->setScale(0.6f);
        diamond->setPosition(b.width / 2 - 40.f, b.height / 2);
        buy->addChild(diamond);
        if (LabelAtlas* price = LabelAtlas::create(Util::itos(row.Cost), "shop/qian_shuzi_01.png", 24, 35, '0')) {
            price->setAnchorPoint(Vec2(0.5f, 0.5f));
            price->setPosition(b.width / 2 + 10.f, b.height / 2);
            buy->addChild(price);
        }
    }
    cell->addChild(buy);
    return cell;
}

// Gives null when no child has the tag or when the child is not a check box, so callers test the
// result.
ui::CheckBox* CShopWidget::tab(int tag) const { return dynamic_cast<ui::CheckBox*>(m_panel->getChildByTag(tag)); }

void CShopWidget::touchBuy(Ref* sender, TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    auto* button = dynamic_cast<Node*>(sender);
    // The row is looked up anew from the button's tag; a sender that is not a node or an id the
    // table does not know ends the purchase quietly.
    const _shopConfigInfo* row =
        button ? DataManager::getInstance()->getShopConfigManager()->getShopConfigInfo(button->getTag()) : nullptr;
    if (!row) return;
    if (row->Type != 1) {
        buyDiamon(row->Get);
        return;
    }
    UserDataManager* user = profile();
    // The diamonds are taken first, and coins are added only when setDiamond returns 0. With 200
    // diamonds and a Cost of 60 the balance is set to 140; any other result is treated as too few
    // diamonds.
    if (user->setDiamond(user->getDiamond() - row->Cost, true) == 0) {
        user->addCoin(row->Get, true, true);
        return;
    }
    if (Scene* running = Director::getInstance()->getRunningScene())
        if (CTxtTipWidget* toast = CTxtTipWidget::createWithStr("亲，钻石不足啦！", Vec2(640.f, 360.f)))
            running->addChild(toast);
    // After the refusal the player is taken to the diamond page, through the same steps as a tap
    // on its tab.
    if (ui::CheckBox* diamondTab = tab(kDiamondTabTag)) {
        diamondTab->setSelected(true);
        checkTouch(diamondTab, ui::CheckBox::EventType::SELECTED);
    }
}

// Adds n diamonds and, on the first purchase, the gift skill. save comes last, after the balance,
// the purchase count and the skill have all changed.
void CShopWidget::buyDiamon(int n) {
    UserDataManager* user = profile();
    user->addDiamond(n, false, true);
    if (user->getShouChongCount() < 1) {
        // Set even when the skill is already owned, so this branch runs for the first purchase
        // only.
        user->setShouChongCount(1, false);
        // An owner of the skill gets no second grant, message or tip.
        if (!ownsFirstPurchaseSkill()) {
            user->unlockSkill(kFirstPurchaseSkill, true, true);
            // The message needs the address of a variable, and this one lives only until the block
            // ends, so a receiver has to copy the number.
            int skill = kFirstPurchaseSkill;
            CUiManage::getInstance()->sendMessage(WIDGET_MSG_SKILL_GRANTED, &skill);
            // The tip takes an item id made from the skill's number times 100 plus 11, so a skill
            // numbered 3 would be item 311, with a count of 1.
            if (Scene* running = Director::getInstance()->getRunningScene())
                if (CGotTipWidget* got = CGotTipWidget::createWithInfo(
                        "获得以下物品", "消息", {{kFirstPurchaseSkill * 100 + 11, 1}}, nullptr)) {
                    got->setScale(0.5f);
                    got->runAction(ScaleTo::create(0.2f, 1.f));
                    running->addChild(got);
                }
            // The offer is used up, so the banner leaves the hidden page's list as well as the
            // visible one.
            dropBanner(m_diamondList);
            dropBanner(m_coinList);
        }
    }
    user->save();
}

void CShopWidget::closeTouch(Ref*, TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    // Sent before the layer starts to close, so whatever waits for the shop to end hears of it
    // straight away.
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_RELAY_RESUME, nullptr);
    popupkit::closeSoon(this);
}

// The event type is ignored: switchTab decides from the touched box and the current one whether
// there is anything to change.
void CShopWidget::checkTouch(Ref* sender, ui::CheckBox::EventType) {
    auto* touched = dynamic_cast<ui::CheckBox*>(sender);
    // touched is null when the sender is not a check box, so switchTab has to return false for
    // null; it is dereferenced right after.
    if (!popupkit::switchTab(touched, m_selectedTab)) return;
    const bool coins = touched->getTag() == kCoinTabTag;
    if (!coins && touched->getTag() != kDiamondTabTag) return;
    // The other page is hidden first and the chosen one shown next, so the two lists never
    // overlap.
    if (Node* page = m_panel->getChildByTag(coins ? kDiamondPageTag : kCoinPageTag)) page->setVisible(false);
    if (Node* page = m_panel->getChildByTag(coins ? kCoinPageTag : kDiamondPageTag)) page->setVisible(true);
}
