/*
 * Shows a box over a dimmed screen with a message and two buttons. init reduces the code to a shop
 * tab, which picks the wording and is handed to the shop later, and touchCb serves both buttons
 * and closes the dialog after either.
 */
#include "ui/menu/CTipShopDialog.h"

#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/Util.h"
#include "engine/draw/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;

CTipShopDialog* CTipShopDialog::create(int code) { return createAutoreleased<CTipShopDialog>(code); }

bool CTipShopDialog::init(int code) {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    m_shopTab = 2;
    popupkit::swallowAllTouches(this);

    ui::Layout* box = ui::Layout::create();
    box->setContentSize(Size(450.f, 300.f));
    box->setBackGroundImage("ditu_07.png", ui::Widget::TextureResType::PLIST);
    box->setBackGroundImageScale9Enabled(true);
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(640.f, 360.f);
    addChild(box);

    // Code 2 gives tab 2, and everything else gives tab 1. Code 4, for example, shows the diamond
    // text, and getCode turns tab 1 back into 4.
    m_shopTab = code == 2 ? 2 : 1;
    Label* what = popupkit::makeText(m_shopTab == 2 ? "亲,你没有足够的金币啦！" : "亲,你没有足够的钻石啦！", 32);
    what->setPosition(225.f, 250.f);
    box->addChild(what);
    Label* go = popupkit::makeText("赶快进商城购买吧。", 32);
    go->setPosition(225.f, 200.f);
    box->addChild(go);

    const auto handler = [this](Ref* sender, ui::Widget::TouchEventType type) { touchCb(sender, type); };
    ui::Button* yes = popupkit::makeButton("shi_01.png", "shi_02.png");
    yes->setTag(kYesTag);
    // The centres 112.5 and 337.5 are one and three quarters of the box's width of 450.
    yes->setPosition(112.5f, 80.f);
    yes->addTouchEventListener(handler);
    box->addChild(yes);
    ui::Button* no = popupkit::makeButton("fou_01.png", "fou_02.png");
    no->setTag(kNoTag);
    no->setPosition(337.5f, 80.f);
    no->addTouchEventListener(handler);
    box->addChild(no);
    return true;
}

void CTipShopDialog::touchCb(Ref* sender, ui::Widget::TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    auto* node = dynamic_cast<Node*>(sender);
    // Anything but the yes tag counts as no. The shop receives a pointer to a member of this
    // dialog, so closing comes only after the call.
    if (node && node->getTag() == kYesTag) CUiManage::getInstance()->show(UI_POPUP_SHOP, UI_OPERATOR_SHOW, &m_shopTab);
    else CUiManage::getInstance()->sendMessage(WIDGET_MSG_RELAY_RESUME, nullptr);
    popupkit::closeSoon(this);
}
