// The object the engine calls into: the drawing-context wishes before the
// view exists, the launch, and the trips to the background and back. It
// keeps no state; at the end it makes the profile's last save.
//
// The engine's application class is a private base: nothing but the engine
// (through engine::Application::getInstance) needs to see the game as one.
#pragma once
#include "engine/core/Application.h"

class GameApplication : private engine::Application {
public:
    // Installs the shell's hooks (ShellHooks.h).
    GameApplication();
    // Shuts the audio player down.
    ~GameApplication() override;

    // 8/8/8/8 colour, 24-bit depth, 8-bit stencil.
    void initGLContextAttrs() override;
    // View, frame rate and projection, the random seed, the search path
    // "ui", analytics, and the logo scene as the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and the music, tells analytics.
    void applicationDidEnterBackground() override;
    // Restarts them, tells analytics.
    void applicationWillEnterForeground() override;
    // In order: the profile's last save, then the data registry, then the
    // store. 1 when a save failed during the run or at its end (each failure
    // has logged its line), else 0.
    int applicationWillTerminate() override;

    // Once the host app has confirmed the exit: ends analytics, then the director.
    static void exitGame();
};
