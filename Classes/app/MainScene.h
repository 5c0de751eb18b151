// The scene of every menu screen. While it lives it is the popup manager's
// active scene, so popups opened without a scene land on it; it opens the
// first screen (the sign-in when the player has not signed in today, else
// the start screen) and plays the menu music.
#pragma once
#include "engine/core/Scene.h"

class MainScene : public engine::Scene {
public:
    static MainScene* create();
    ~MainScene() override;
    bool init() override;

protected:
    MainScene() = default;
};
