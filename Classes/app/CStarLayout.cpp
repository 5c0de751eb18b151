/*
 * Builds a row of star sprites from left to right, each placed by its lower left corner.
 */
#include "app/CStarLayout.h"

#include "engine/draw/Sprite.h"

using namespace engine;

CStarLayout* CStarLayout::createWithInfo(const std::string& litPicture, const std::string& emptyPicture, int lit,
                                         int total, float gap) {
    auto* row = new CStarLayout();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    row->m_lit = lit;
    float x = 0.f;
    // Slots below lit get the lit picture: with lit 2 and total 3, slots 0 and 1 are lit.
    for (int i = 0; i < total; ++i) {
        Sprite* star = Sprite::createWithSpriteFrameName(i < lit ? litPicture : emptyPicture);
        star->setAnchorPoint(Vec2(0, 0));
        star->setPosition(Vec2(x, 0));
        row->addChild(star);
        x += star->getContentSize().width + gap;
    }
    return row;
}
