/*
 * Shows life by cutting a full-width bar with a rectangular stencil instead of resizing the bar.
 * setMaxLife fixes the full width and restarts the values, while setLife merely stores a target
 * and a pace. update then moves the shown value towards that target each frame, and redrawStencil
 * turns it into the width left visible.
 */
#include "play/LifeBar.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/GlobalConfigManager.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/Scale9Sprite.h"

using namespace engine;

namespace {

// The 40 units from x 30 on are the part that stretches, so the rounded ends keep their shape at
// any width.
const Rect kCapInsets(30.f, 0.f, 40.f, 29.f);
constexpr int kBarTag = 1;
// The stencil reaches well above and below the bar's 29 units.
constexpr float kStencilHalfHeight = 34.f;

// Units per life point, or 0 without the tuning row, which leaves the bar with no width.
float lifeWidth() {
    const GlobalConfigManager* global = DataManager::getInstance()->getGlobalConfigManager();
    const _global* row = global ? global->getGlobalInfo() : nullptr;
    return row ? static_cast<float>(row->lifewidth) : 0.f;
}

}  // namespace

LifeBar* LifeBar::create() { return createAutoreleased<LifeBar>(); }

LifeBar::~LifeBar() = default;

bool LifeBar::init() {
    if (!Node::init()) return false;
    m_maxLife = 1.f;
    m_slot = Scale9Sprite::createWithSpriteFrameName("ui_run_blood_slot.png", kCapInsets);
    if (m_slot) {
        m_slot->setAnchorPoint(Vec2(0.f, 0.5f));
        m_slot->setPosition(Vec2(0.f, 0.f));
        addChild(m_slot.get());
    }
    m_stencil = DrawNode::create();
    m_clip = ClippingNode::create(m_stencil.get());
    m_bar = Scale9Sprite::createWithSpriteFrameName("ui_run_blood_bar.png", kCapInsets);
    if (m_bar && m_clip) {
        // Anchored at its left edge like the slot, and the stencil starts at x 0 too, so lost life
        // disappears from the right.
        m_bar->setAnchorPoint(Vec2(0.f, 0.5f));
        m_bar->setPosition(Vec2(0.f, 0.f));
        // A child of the clip rather than of this node, so that the stencil cuts the bar but not
        // the slot.
        m_clip->addChild(m_bar.get(), 0, kBarTag);
    }
    if (m_clip) addChild(m_clip.get());
    scheduleUpdate();
    return true;
}

void LifeBar::setMaxLife(int maxLife) {
    // The floor of 1 also keeps the division in getShownWidth valid.
    m_maxLife = std::max(1.f, static_cast<float>(maxLife));
    m_fullWidth = lifeWidth() * m_maxLife;
    const Size size(m_fullWidth, kBarHeight);
    if (m_slot) m_slot->setPreferredSize(size);
    if (m_bar) m_bar->setPreferredSize(size);
    m_shownLife = m_targetLife = 100.f;
    redrawStencil();
}

void LifeBar::setLife(int life, bool fast) {
    m_targetLife = static_cast<float>(life);
    m_fast = fast;
}

void LifeBar::update(float dt) {
    const float d = m_targetLife - m_shownLife;
    // Capped by the distance left, so the value lands on the target without swinging around it.
    // From 100 towards 80 with dt 0.1, the slow step is 1 and the fast one 10.
    const float step = std::min((m_fast ? kFastRate : kSlowRate) * dt, std::fabs(d));
    m_shownLife += d > 0.f ? step : -step;
    redrawStencil();
}

// With 3 units a point and a maximum of 150 the full width is 450, and a shown life of 100 gives
// 300.
float LifeBar::getShownWidth() const { return m_fullWidth * m_shownLife / m_maxLife; }

void LifeBar::redrawStencil() {
    if (!m_stencil) return;
    const float w = getShownWidth();
    // Exact comparison is enough, because a value that has reached its target no longer changes.
    // An empty stencil is drawn in any case.
    if (w == m_drawnWidth && !m_stencil->getPrimitives().empty()) return;
    m_drawnWidth = w;
    // Cleared first, or the new rectangle would be added to the old one and a shrinking bar would
    // stay wide.
    m_stencil->clear();
    const Vec2 corners[4] = {Vec2(0.f, -kStencilHalfHeight), Vec2(0.f, kStencilHalfHeight), Vec2(w, kStencilHalfHeight),
                             Vec2(w, -kStencilHalfHeight)};
    m_stencil->drawPolygon(corners, 4, Color4F(1.f, 1.f, 1.f, 1.f), 0.f, Color4F(0, 0, 0, 0));
}
