/*
 * Wraps one particle system as an effect whose end is read from the system itself. Both init() and
 * restart() go through startParticles(), so a reused effect begins as a new one does.
 */
#include "play/ShowEffectParticle.h"

#include "engine/media/ParticleSystem.h"

using namespace engine;

ShowEffectParticle* ShowEffectParticle::create(const std::string& file, int positionType) {
    return initAutoreleased(new ShowEffectParticle(), file, positionType);
}

ShowEffectParticle::~ShowEffectParticle() = default;

bool ShowEffectParticle::init(const std::string& file, int positionType) {
    if (!ShowEffect::init()) return false;
    m_particle = ParticleSystem::create(file);
    if (!m_particle) return true;  // empty: never over, goes with its parent
    // Set before startParticles(), which reads it.
    m_positionType = positionType;
    startParticles();
    addChild(m_particle);
    return true;
}

void ShowEffectParticle::startParticles() {
    // Values other than 1 and 2 fall back to FREE.
    ParticleSystem::PositionType type = ParticleSystem::PositionType::FREE;
    if (m_positionType == 1) type = ParticleSystem::PositionType::RELATIVE;
    else if (m_positionType == 2) type = ParticleSystem::PositionType::GROUPED;
    m_particle->setPositionType(type);
    m_particle->resetSystem();
    m_particle->setPosition(0.f, 0.f);
}

void ShowEffectParticle::setPooledAs(const std::string& file) {
    setPooled(true);
    m_file = file;
}

// An effect whose definition failed to load never matches, so it is not chosen for reuse.
bool ShowEffectParticle::isMadeOf(std::string_view file, int positionType) const {
    return m_particle && isPooled() && m_file == file && m_positionType == positionType;
}

void ShowEffectParticle::restart() {
    restartNode();
    if (!m_particle) return;
    // Its update went with the cleanup that took the effect off its parent.
    m_particle->scheduleUpdate();
    startParticles();
}

bool ShowEffectParticle::isOver() {
    // Both tests are needed: a freshly started system is active with no particles yet, and a
    // stopped one may still have live ones.
    return m_particle && m_particle->getParticleCount() == 0 && !m_particle->isActive();
}

void ShowEffectParticle::stop() {
    if (m_particle) m_particle->stopSystem();
}
