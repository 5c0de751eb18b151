/*
 * Shows a skill's charge and then its running time on the same ring. setEnergy fills the ring and,
 * on reaching the maximum, sets m_full, shows the effect and lowers the bar. clearEnergy with a
 * time starts the countdown, which update carries on each frame until it hides the effect and
 * sends the bar back up. The form without a time empties the values and returns a charged bar
 * without the slide.
 */
#include "play/EnergyBar.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/SkillConfigManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/media/SkeletonAnimation.h"

using namespace engine;

namespace {

constexpr int kMoveTag = 0x4d4f5645;  // the bar's one move at a time

}  // namespace

EnergyBar* EnergyBar::create() { return createAutoreleased<EnergyBar>(); }

EnergyBar::~EnergyBar() = default;

bool EnergyBar::init() {
    if (!Node::init()) return false;
    if (Sprite* back = Sprite::createWithSpriteFrameName("ui_run_energy_back.png")) addChild(back);
    m_ring = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_run_energy_ring.png"));
    if (m_ring) {
        m_ring->setType(ProgressTimer::Type::RADIAL);
        m_ring->setPercentage(0.f);
        addChild(m_ring.get());
    }
    if (Sprite* skillBack = Sprite::createWithSpriteFrameName("ui_run_skill_back.png")) addChild(skillBack);
    m_fullEffect =
        SkeletonAnimation::createWithJsonFile("spine/effect/EnergyFull.json", "spine/effect/EnergyFull.atlas", 1.f);
    if (m_fullEffect) {
        m_fullEffect->setVisible(false);
        // The animation already loops while hidden, so announcing a full charge only has to make
        // it visible.
        m_fullEffect->setAnimation(0, "active", true);
        addChild(m_fullEffect.get());
    }
    scheduleUpdate();
    return true;
}

// The old icon goes before the lookup, so a skill without a row leaves the bar with no icon.
void EnergyBar::setSkill(int skill) {
    if (m_skillIcon) {
        m_skillIcon->removeFromParentAndCleanup(true);
        m_skillIcon.reset();
    }
    const SkillConfigManager* skills = DataManager::getInstance()->getSkillConfigManager();
    const _skillInfo* row = skills ? skills->getSkillInfo(skill) : nullptr;
    if (!row) return;
    m_skillIcon = Sprite::createWithSpriteFrameName(row->Ico);
    if (m_skillIcon) addChild(m_skillIcon.get());
}

void EnergyBar::setMaxEnergy(float maxEnergy) {
    // At least 1, since setEnergy divides by it.
    m_maxEnergy = std::max(1.f, maxEnergy);
    setRing(0.f);
}

void EnergyBar::setEnergy(float energy) {
    m_energy = energy;
    // A bar never given its maximum counts as one of 1, as setMaxEnergy would make it.
    const float top = std::max(1.f, m_maxEnergy);
    // An energy of 30 with a maximum of 120 shows 25 %.
    setRing(energy * 100.f / top);
    // m_full stays set until endFull, so further calls at the top repeat neither the sound nor the
    // move.
    if (energy < top || m_full) return;
    Util::playSound("sound/nengliang");
    m_full = true;
    if (m_fullEffect) m_fullEffect->setVisible(true);
    moveBar(kFullPosition);
}

// m_full is left set during the countdown, which keeps new energy from announcing a charge before
// the skill is over.
void EnergyBar::clearEnergy(float seconds) {
    m_energy = 0.f;
    setRing(100.f);
    m_draining = true;
    m_skillTime = m_skillTimeLeft = seconds;
}

void EnergyBar::clearEnergy() {
    // m_draining is left as it is: a countdown under way is closed by the next update, which finds
    // both times at 0.
    m_energy = m_skillTime = m_skillTimeLeft = 0.f;
    if (!m_full) return;
    // A move still running would carry the bar off its place again.
    stopActionByTag(kMoveTag);
    setPosition(kRestPosition);
    endFull();
}

void EnergyBar::update(float dt) {
    if (!m_draining) return;
    m_skillTimeLeft -= dt;
    // A skill time already at 0 (cleared by a relay) shows 0 % at once.
    setRing(m_skillTime > 0.f ? std::max(0.f, m_skillTimeLeft * 100.f / m_skillTime) : 0.f);
    if (m_skillTimeLeft > 0.f) return;
    m_skillTime = m_skillTimeLeft = 0.f;
    m_draining = false;
    endFull();
    moveBar(kRestPosition);
}

void EnergyBar::endFull() {
    if (m_fullEffect) m_fullEffect->setVisible(false);
    m_full = false;
}

void EnergyBar::moveBar(const Vec2& to) {
    // Two moves at once would both set the position, so the old one is stopped first.
    stopActionByTag(kMoveTag);
    Action* move = MoveTo::create(kMoveSeconds, to);
    move->setTag(kMoveTag);
    runAction(move);
}

void EnergyBar::setRing(float percentage) {
    if (m_ring) m_ring->setPercentage(percentage);
}

float EnergyBar::getRingPercentage() const { return m_ring ? m_ring->getPercentage() : 0.f; }
