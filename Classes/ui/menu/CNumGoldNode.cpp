/*
 * Centres a currency picture over an amount inside the given size, placing both by fractions of
 * it.
 */
#include "ui/menu/CNumGoldNode.h"

#include "kit/PopupKit.h"
#include "data/Util.h"
#include "engine/draw/Label.h"
#include "engine/draw/Sprite.h"

using namespace engine;

CNumGoldNode* CNumGoldNode::create(int currency, int amount, const Size& size) {
    return initAutoreleasedWith(new CNumGoldNode(), &CNumGoldNode::initWithSizeInfo, currency, amount, size);
}

bool CNumGoldNode::initWithSizeInfo(int currency, int amount, const Size& size) {
    if (!Widget::init()) return false;
    setContentSize(size);
    const float middle = size.width / 2;
    Sprite* picture = Sprite::createWithSpriteFrameName(currency == 1 ? "zuanshi_01.png" : "jinbi_01.png");
    // At a height of 100 the picture's centre is at 60 and the amount's at 25.
    picture->setPosition(middle, size.height * 0.75f - 15.f);
    addChild(picture);
    Label* label = popupkit::makeText(Util::itos(amount), 32, Color3B(134, 100, 66));
    label->setPosition(middle, size.height * 0.25f);
    // The tag lets the amount be found among the children later.
    addChild(label, 0, kAmountTag);
    return true;
}
