// The pause screen pushed over a screenshot of the run (from the run's pause
// button, and when the app comes back from the background over a live run).
// It shows the distance so far and two buttons: resume counts down 3.5 s
// and pops the scene, so the run goes on where it stopped; end pops it and
// replaces the run with the result scene. It plays no sound and leaves the
// music alone.
#pragma once
#include "engine/core/Scene.h"

namespace engine {
class LabelAtlas;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace engine

class PauseScene : public engine::Scene {
public:
    enum State { kShowingButtons = 0, kCountingDown = 1, kCountdownOver = 2 };

    static PauseScene* create(engine::Sprite* screenshot);
    ~PauseScene() override;
    virtual bool init(engine::Sprite* screenshot);
    void update(float dt) override;

    void onResumeCallback(engine::Ref* sender);
    void onEndCallback(engine::Ref* sender);

    int getState() const { return m_state; }
    float getCountdown() const { return m_countdown; }
    engine::LabelAtlas* getCountdownDigits() const { return m_digits; }
    engine::MenuItemImage* getResumeButton() const { return m_resume; }
    engine::MenuItemImage* getEndButton() const { return m_end; }

protected:
    using engine::Scene::init;
    PauseScene() = default;

private:
    int m_state = kShowingButtons;
    float m_countdown = 0.f;
    engine::RefPtr<engine::LabelAtlas> m_digits;  // made by resume
    engine::RefPtr<engine::MenuItemImage> m_resume;
    engine::RefPtr<engine::MenuItemImage> m_end;
};
