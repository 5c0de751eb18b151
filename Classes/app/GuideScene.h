// The tutorial spotlight pushed over the running scene. SEAM: the
// spotlight's owner replaces this file. It is pushed at once (the director
// applies it at its fixed point), shows no screenshot, hole or hint, and
// keeps the request; a touch that begins inside the circle runs onHit and
// pops the spotlight, touches elsewhere are swallowed.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Scene.h"

namespace engine {
class Layer;
}

class GuideScene : public engine::Scene {
public:
    static void showGuide(const engine::Vec2& centre, float radius, const std::string& hintFrame,
                          std::function<void()> onHit, bool showHand, std::function<void(engine::Layer*)> decorate);
    ~GuideScene() override;

    const engine::Vec2& getCentre() const { return m_centre; }
    float getRadius() const { return m_radius; }
    const std::string& getHintFrame() const { return m_hint; }

private:
    bool initGuide(const engine::Vec2& centre, float radius, const std::string& hintFrame, std::function<void()> onHit);

    engine::Vec2 m_centre;
    float m_radius = 0.f;
    std::string m_hint;
    std::function<void()> m_onHit;
    bool m_done = false;
};
