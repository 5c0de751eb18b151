// The end of a run: it holds the settlement screen, stops the run's music and
// plays the result sound. It does not make itself the popup manager's active
// scene: the settlement passes this scene to what it opens. The settlement's
// restart is its only way out (to a new main scene).
#pragma once
#include "engine/core/Scene.h"

class ResultScene : public engine::Scene {
public:
    static ResultScene* create();
    bool init() override;

protected:
    ResultScene() = default;
};
