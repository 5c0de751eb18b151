#include "app/CSettleOutWidget.h"

#include "app/MainScene.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"

using namespace engine;

CSettleOutWidget* CSettleOutWidget::create() {
    auto* layer = new CSettleOutWidget();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CSettleOutWidget::init() {
    if (!Layer::init()) return false;
    m_restart = ui::Button::create("settleout/chongxingkaishi_01.png", "settleout/chongxingkaishi_02.png", "",
                                   ui::Widget::TextureResType::PLIST);
    m_restart->setPosition(Vec2(773.f, 100.f));
    m_restart->addTouchEventListener(
        [this](Ref* sender, ui::Widget::TouchEventType type) { touchRestart(sender, type); });
    addChild(m_restart);
    return true;
}

void CSettleOutWidget::touchRestart(Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    Util::playSound("sound/key");
    if (MainScene* main = MainScene::create()) Director::getInstance()->replaceScene(main);
}
