// The end of a run: the scene that replaces the play scene when the run is
// over. Its one child is the settlement, whose creation folds the run into
// the profile; it stops the run's music and plays the result sound.
#pragma once
#include "engine/core/Scene.h"

class ResultScene : public engine::Scene {
public:
    static ResultScene* create();
    bool init() override;

    ResultScene() = default;
};
