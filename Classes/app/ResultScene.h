// The end of a run. This is the part the run needs now: the scene that
// replaces the play scene when the run is over; the settlement and its
// screens come with the result scene.
#pragma once
#include "engine/core/Scene.h"

class ResultScene : public engine::Scene {
public:
    static ResultScene* create();
    bool init() override;

protected:
    ResultScene() = default;
};
