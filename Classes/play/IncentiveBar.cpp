/*
 * Builds a slot, a radial ring and a mark around one centre, after which setProgress alone drives
 * the ring.
 */
#include "play/IncentiveBar.h"

#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"

using namespace engine;

IncentiveBar* IncentiveBar::create() { return createAutoreleased<IncentiveBar>(); }

IncentiveBar::~IncentiveBar() = default;

bool IncentiveBar::init() {
    if (!Node::init()) return false;
    if (Sprite* slot = Sprite::createWithSpriteFrameName("ui_run_incentive_slot.png")) {
        slot->setPosition(Vec2(0.f, 5.f));
        addChild(slot);
    }
    m_ring = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_run_incentive_bar.png"));
    // Without a ring the bar still works: setProgress does nothing and getRingPercentage gives 0.
    if (m_ring) {
        m_ring->setType(ProgressTimer::Type::RADIAL);
        m_ring->setPosition(Vec2(0.f, 5.f));
        addChild(m_ring.get());
    }
    if (Sprite* mark = Sprite::createWithSpriteFrameName("ui_run_incentive_mark.png")) {
        mark->setPosition(Vec2(0.f, 0.f));
        addChild(mark);
    }
    return true;
}

// Progress is spread over the upper half of the ring: 0 gives 50, 40 gives 70, 100 gives 100.
// Nothing is clamped here, so 120 passes 110 on.
void IncentiveBar::setProgress(float percent) {
    if (m_ring) m_ring->setPercentage(START_PERCENTAGE + percent * (END_PERCENTAGE - START_PERCENTAGE) / 100.f);
}

float IncentiveBar::getRingPercentage() const { return m_ring ? m_ring->getPercentage() : 0.f; }
