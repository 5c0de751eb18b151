// SEAM: the tutorial spotlight. This stand-in pushes nothing: it only keeps
// the last request (and counts them) so that its opener can be followed; the
// real spotlight scene, which runs onHit on a touch in the hole, replaces it.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class Layer;
}

class GuideScene {
public:
    struct Request {
        engine::Vec2 centre;
        float radius = 0.f;
        std::string hint;
        std::function<void()> onHit;
        bool showHand = false;
        std::function<void(engine::Layer*)> decorate;
    };

    static void showGuide(const engine::Vec2& centre, float radius, const std::string& hintFrame,
                          std::function<void()> onHit, bool showHand, std::function<void(engine::Layer*)> decorate);

    static const Request& lastRequest();
    static int requestCount();
    static void forgetRequests();
};
