// The runner's life on the HUD: an empty slot with a filled bar over it,
// clipped to the part that stands for the life shown. The shown value slides
// towards the value last set, 10 life points a second (100 when fast, as on
// the runner's death); each point is the tuning's `lifewidth` units wide.
#pragma once
#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"
#include "engine/core/Ref.h"

namespace engine {
class Scale9Sprite;
class ClippingNode;
class DrawNode;
}  // namespace engine

class LifeBar : public engine::PaintsNothing<engine::Node> {
public:
    static constexpr float kSlowRate = 10.f;
    static constexpr float kFastRate = 100.f;
    static constexpr float kBarHeight = 29.f;

    static LifeBar* create();
    LifeBar() = default;
    ~LifeBar() override;

    void update(float dt) override;
    bool init() override;

    // Sizes the bar for max(1, n) points; the shown and target values restart
    // at 100 (not at the new maximum), so the bar slides from there.
    void setMaxLife(int maxLife);
    void setLife(int life, bool fast);

    float getMaxLife() const { return m_maxLife; }
    float getTargetLife() const { return m_targetLife; }
    float getShownLife() const { return m_shownLife; }
    float getFullWidth() const { return m_fullWidth; }
    bool isFast() const { return m_fast; }
    engine::Scale9Sprite* getSlot() const { return m_slot.get(); }
    engine::ClippingNode* getClip() const { return m_clip.get(); }
    engine::DrawNode* getStencil() const { return m_stencil.get(); }
    // Width of the visible part of the filled bar.
    float getShownWidth() const;

private:
    void redrawStencil();

    float m_maxLife = 1.f;
    float m_targetLife = 0.f;
    float m_shownLife = 0.f;
    float m_fullWidth = 0.f;
    // The width the stencil was last drawn at; a steady bar redraws nothing.
    float m_drawnWidth = -1.f;
    bool m_fast = false;
    engine::RefPtr<engine::Scale9Sprite> m_slot;
    engine::RefPtr<engine::ClippingNode> m_clip;
    engine::RefPtr<engine::DrawNode> m_stencil;
    engine::RefPtr<engine::Scale9Sprite> m_bar;
};
