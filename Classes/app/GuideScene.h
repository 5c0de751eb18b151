// The tutorial spotlight, pushed over a screenshot with a hole at a centre,
// a hint picture and a pointing hand; a touch inside the hole runs the
// caller's action and pops it.
//
// SEAM: the spotlight scene itself comes with the shell's tutorial screens.
// Until then showGuide only logs the request ("GuideScene::showGuide ..."):
// nothing is pushed and the hit action never runs, so a tutorial step that
// waits for the spotlight's touch does not happen. It touches no saved data.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"

namespace engine {
class Layer;
}

class GuideScene : public engine::Scene {
public:
    using HitAction = std::function<void()>;
    using Decoration = std::function<void(engine::Layer*)>;

    // Opens the spotlight at the next frame over whatever is running.
    static void showGuide(const engine::Vec2& centre, float radius, const std::string& hintFrame, HitAction hitAction,
                          bool showHand, Decoration decoration);

protected:
    GuideScene() = default;
};
