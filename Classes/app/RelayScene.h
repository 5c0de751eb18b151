// The continue offer pushed over a screenshot when the runner dies. This is
// the part the run needs now: it is pushed with the screenshot and the two
// distances (metres to the bonus stage, metres to the nearest partner) and
// keeps them; the offers, their countdown and the resume come with the relay
// scene.
#pragma once
#include "engine/core/Scene.h"

namespace engine {
class Sprite;
}

class RelayScene : public engine::Scene {
public:
    static RelayScene* create(engine::Sprite* screenshot, float incentiveDistance, float relayDistance);
    ~RelayScene() override;
    virtual bool init(engine::Sprite* screenshot, float incentiveDistance, float relayDistance);

    engine::Sprite* getScreenshot() const { return m_screenshot; }
    float getIncentiveDistance() const { return m_incentiveDistance; }
    float getRelayDistance() const { return m_relayDistance; }

protected:
    using engine::Scene::init;
    RelayScene() = default;

private:
    engine::Sprite* m_screenshot = nullptr;  // retained
    float m_incentiveDistance = 0.f;
    float m_relayDistance = 0.f;
};
