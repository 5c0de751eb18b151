// The host's built-in demo application (`runner --demo`): a small,
// stable application to test the host against, apart from the game. It sets the director up as the game does
// (design size 1280 x 720 show-all, 60 frames a second, "ui" as the only
// search path), starts the analytics stand-in with the channel, plays a
// music track and runs the demo menu scene.
#pragma once
#include "engine/core/Application.h"

class DemoApplication : public engine::Application {
public:
    ~DemoApplication() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and the music, and tells analytics.
    void applicationDidEnterBackground() override;
    // Restarts them, and tells analytics.
    void applicationWillEnterForeground() override;
};
