// The runner's window: shows each frame, turns the window's events into
// touches, keys and the application's background / foreground hooks, plays
// the sound through the audio device, and paces the frames to real time.
//
// Pacing (FramePacer.h): every frame hands the game exactly 1/60 s; late
// frames are stepped without being shown, so the game catches up in whole
// frames, never longer ones.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "FramePacer.h"
#include "HostDialogs.h"
#include "engine/video/WindowVideoSystem.h"

namespace engine {
class Application;
}

class WindowFrontEnd {
public:
    // Opens the window for the director's view (its name and frame size);
    // nullptr, with `error`, when there is no display.
    // `dialogs` (may be null) are drawn above the frame and take the input while one shows.
    static std::unique_ptr<WindowFrontEnd> open(std::string& error, HostDialogs* dialogs = nullptr);
    ~WindowFrontEnd();

    // Before a frame: takes the window's events. False when the window was
    // closed (the host's exit request).
    bool beforeFrame(engine::Application& app);
    // After a frame: shows it when on time, then waits for the next frame's turn.
    void afterFrame();

    // The script's typing in a window: queued as the window system's own text
    // and key events, so it takes the keyboard's path at the next frame.
    void pushText(const std::string& utf8);
    void pushBackspace();

private:
    WindowFrontEnd() = default;
    void setBackground(engine::Application& app, bool background);
    // True when a host dialog takes the event (dialogs_ is set).
    bool takenByDialog(const engine::WindowEvent& e);

    std::unique_ptr<engine::WindowVideoSystem> video_;
    FramePacer pacer_{FramePacer::Clock::now()};
    bool background_ = false;
    HostDialogs* dialogs_ = nullptr;  // borrowed from the host
    HostDialogs::Touch touch_;        // the mouse's, the dialog's or the game's
};
