// The skill energy on the HUD: a ring around the skill's icon. A full charge
// is announced once (sound, effect) and lowers the bar; while the skill runs
// the ring counts its duration down, then the bar rises back.
#pragma once
#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class Sprite;
class ProgressTimer;
class SkeletonAnimation;
}  // namespace engine

class EnergyBar : public engine::PaintsNothing<engine::Node> {
public:
    // Where the HUD keeps the bar, and where it sits while charged.
    static constexpr engine::Vec2 kRestPosition{90.f, 590.f};
    static constexpr engine::Vec2 kFullPosition{90.f, 440.f};
    static constexpr float kMoveSeconds = 0.4f;

    static EnergyBar* create();
    EnergyBar() = default;
    ~EnergyBar() override;

    void update(float dt) override;
    bool init() override;

    // Shows that skill's icon (the skill row's sprite frame).
    void setSkill(int skill);
    void setMaxEnergy(float maxEnergy);
    void setEnergy(float energy);
    // The skill starts: the ring counts `seconds` down.
    void clearEnergy(float seconds);
    // Energy and skill time to 0; a charged bar goes back at once.
    void clearEnergy();

    bool isDraining() const { return m_draining; }
    bool isFull() const { return m_full; }
    float getMaxEnergy() const { return m_maxEnergy; }
    float getEnergy() const { return m_energy; }
    float getSkillTime() const { return m_skillTime; }
    float getSkillTimeLeft() const { return m_skillTimeLeft; }
    float getRingPercentage() const;
    engine::Sprite* getSkillIcon() const { return m_skillIcon.get(); }
    engine::ProgressTimer* getRing() const { return m_ring.get(); }
    engine::SkeletonAnimation* getFullEffect() const { return m_fullEffect.get(); }

private:
    void setRing(float percentage);
    // Moves the bar over kMoveSeconds, replacing a move still running.
    void moveBar(const engine::Vec2& to);
    void endFull();

    bool m_draining = false;
    bool m_full = false;
    float m_maxEnergy = 0.f;
    float m_energy = 0.f;
    float m_skillTime = 0.f;
    float m_skillTimeLeft = 0.f;
    engine::RefPtr<engine::Sprite> m_skillIcon;
    engine::RefPtr<engine::ProgressTimer> m_ring;
    engine::RefPtr<engine::SkeletonAnimation> m_fullEffect;
};
