/*
 * Lays out a row of star slots, each an empty picture with a lit one on top, and shows the first
 * lit of them. Both sprites exist in every slot, so a lit star can later be found by its tag and
 * toggled.
 */
#include "kit/CStarLayout.h"

#include "engine/draw/Sprite.h"

using namespace engine;

CStarLayout* CStarLayout::createWithInfo(const std::string& litImage, const std::string& emptyImage, int lit, int total,
                                         float gap) {
    return initAutoreleasedWith(new CStarLayout(), &CStarLayout::initWithInfo, litImage, emptyImage, lit, total, gap);
}

bool CStarLayout::initWithInfo(const std::string& litImage, const std::string& emptyImage, int lit, int total,
                               float gap) {
    if (!Layout::init()) return false;
    m_star = lit;
    m_total = total;
    Sprite* probe = Sprite::createWithSpriteFrameName(emptyImage);
    const Size slot = probe->getContentSize();
    const int slots = total > 0 ? total : 0;
    // Gaps lie only between slots: 3 slots 30 wide with gap 5 give 100. A total of 0 or less gives
    // width 0.
    setContentSize(Size(slot.width * slots + gap * (slots > 0 ? slots - 1 : 0), slot.height));
    float x = 0.f;
    for (int i = 0; i < slots; ++i) {
        const Vec2 centre(x + slot.width / 2.f, slot.height / 2.f);
        Sprite* empty = Sprite::createWithSpriteFrameName(emptyImage);
        empty->setPosition(centre);
        addChild(empty);
        Sprite* star = Sprite::createWithSpriteFrameName(litImage);
        star->setPosition(centre);
        star->setTag(kLitTagBase + i);
        // A lit above total lights every slot; 0 or less lights none.
        star->setVisible(i < lit);
        addChild(star);
        x += slot.width + gap;
    }
    return true;
}
