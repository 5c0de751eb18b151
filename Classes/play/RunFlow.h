// The scenes a run leads to: pause, relay offer, result and the guide's
// spotlight. Those scenes belong to the shell above the run, so the shell
// implements this and installs it at start; with none installed a request
// does nothing.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Types.h"

class RunFlow {
public:
    virtual ~RunFlow() = default;

    // The pause screen pushed over a shot of the run.
    virtual void pauseRun() = 0;
    // The relay offer pushed over a shot of the run (distances in metres).
    virtual void offerRelay(float incentive, float relay) = 0;
    // The run is over: the result screen replaces it.
    virtual void showResult() = 0;
    // The guide's spotlight over the run from the next frame; `hit` runs when
    // it is touched.
    virtual void showGuide(const engine::Vec2& centre, float radius, const std::string& picture,
                           std::function<void()> hit, bool showHand) = 0;

    // The installed flow (borrowed), or null. Installed into the game
    // context (Installed), so a fresh context has none; outside every game
    // context nothing is kept.
    static RunFlow* get();
    static void install(RunFlow* flow);
    struct Installed {
        RunFlow* flow = nullptr;
    };
};
