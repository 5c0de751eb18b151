// The runner's window: shows each frame, turns the window's events into
// touches, keys and the application's background / foreground hooks, plays
// the sound through the audio device, and paces the frames to real time.
//
// Pacing: every frame hands the game exactly 1/60 s; the window steps as
// many frames as the wall clock asks for (a late frame is stepped without
// being shown, so the game catches up in whole frames, never longer ones).
// After a stall of more than a quarter second the backlog is dropped, so the
// game does not race afterwards.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "engine/video/WindowVideoSystem.h"

namespace engine {
class Application;
}

class WindowFrontEnd {
public:
    // Opens the window for the director's view (its name and frame size);
    // nullptr, with `error`, when there is no display.
    static std::unique_ptr<WindowFrontEnd> open(std::string& error);
    ~WindowFrontEnd();

    // Before a frame: takes the window's events. False when the window was
    // closed (the host's exit request).
    bool beforeFrame(engine::Application& app);
    // After a frame: shows it when on time, then waits for the next frame's turn.
    void afterFrame();

private:
    WindowFrontEnd() = default;
    void setBackground(engine::Application& app, bool background);

    std::unique_ptr<engine::WindowVideoSystem> video_;
    std::chrono::steady_clock::time_point start_;
    long long frames_ = 0;
    int unshown_ = 0;
    bool background_ = false;
};
