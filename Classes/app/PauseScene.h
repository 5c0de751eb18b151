// The pause screen pushed over a screenshot of the run. This is the part the
// run needs now: it is pushed with the screenshot and keeps it; the resume
// countdown and the end-of-run button come with the pause scene.
#pragma once
#include "engine/core/Scene.h"

namespace engine {
class Sprite;
}

class PauseScene : public engine::Scene {
public:
    static PauseScene* create(engine::Sprite* screenshot);
    ~PauseScene() override;
    virtual bool init(engine::Sprite* screenshot);
    engine::Sprite* getScreenshot() const { return m_screenshot; }

protected:
    using engine::Scene::init;
    PauseScene() = default;

private:
    engine::Sprite* m_screenshot = nullptr;  // retained
};
