// The intro a new player sees once: four skeletal shots in a row, each
// skipped by a touch or ended when it has played out. After the fourth the
// guide step becomes 1 (saved) and the tutorial run replaces the intro.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
class SkeletonAnimation;
class Touch;
class Event;
}  // namespace engine

class AnimationTitlesScene : public engine::Scene {
public:
    static constexpr int kShotCount = 4;

    // Already playing shot 1; null when init fails.
    static AnimationTitlesScene* create();
    ~AnimationTitlesScene() override;

    bool init() override;
    void update(float dt) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Ends the shot on screen and starts the next, or after the last leaves
    // for the tutorial run (once; later calls do nothing).
    void nextScene();

    // The next shot to play (5 once the run has been started).
    int getIndex() const { return m_index; }
    engine::SkeletonAnimation* getCurrentShot() const { return m_current; }

    AnimationTitlesScene() = default;

private:
    int m_index = 0;
    std::vector<std::string> m_shots;
    engine::RefPtr<engine::SkeletonAnimation> m_current;
};
