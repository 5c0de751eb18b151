// SEAM: the main menu scene. Only what the settlement needs so far: a scene
// the run's end can return to. The real scene (popup manager's active scene,
// the first popup, the menu music) replaces this file.
#pragma once
#include "engine/core/Scene.h"

class MainScene : public engine::Scene {
public:
    static MainScene* create();
    bool init() override;

    MainScene() = default;
};
