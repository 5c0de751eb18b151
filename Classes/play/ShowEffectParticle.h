// A particle effect from a definition file. It removes itself once its system
// has stopped emitting and has no live particles; a system that never stops
// (endless emitter) stays until stop() and the last particle's death. When
// the definition cannot be loaded the effect shows nothing and is never over.
#pragma once
#include <string>
#include <string_view>

#include "play/ShowEffect.h"

namespace engine {
class ParticleSystem;
}

class ShowEffectParticle : public ShowEffect {
public:
    // positionType is the engine's particle position type: 0 free, 1 relative,
    // 2 grouped. Autoreleased; null only when the node cannot be initialised.
    static ShowEffectParticle* create(const std::string& file, int positionType);
    ~ShowEffectParticle() override;

    bool isOver() override;
    // Stops emitting; the live particles run out, then the effect is over.
    void stop() override;

    virtual bool init(const std::string& file, int positionType);

    // The particle system, or null when the definition could not be loaded.
    engine::ParticleSystem* getParticleSystem() const { return m_particle; }

    // The pool's: this effect is pooled, made of this definition.
    void setPooledAs(const std::string& file);
    // A pooled effect of this definition and position type.
    bool isMadeOf(std::string_view file, int positionType) const;
    // The state create() leaves: emitting from the start (the pool's reuse).
    void restart();

protected:
    using ShowEffect::init;
    ShowEffectParticle() = default;

private:
    // The particle system as create() leaves it.
    void startParticles();

    engine::RefPtr<engine::ParticleSystem> m_particle;
    std::string m_file;  // a pooled effect's, for its reuse
    int m_positionType = 0;
};
