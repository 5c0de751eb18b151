// The scenes a run leads to, as the run's tests see them: every request in
// order, and a bare stand-in scene where the shell would show one (pushed
// over the run for the pause and the relay offer, replacing it for the
// result), so the run stops under it as under the real screen. The guide's
// spotlight is only recorded; a test touches it by calling its `hit`.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "play/RunFlow.h"

class RunFlowFake : public RunFlow {
public:
    enum class Kind { Pause, Relay, Result, Guide };
    struct Request {
        Kind kind = Kind::Pause;
        float incentive = 0.f;  // relay: metres to the incentive, -1 without one
        float relay = 0.f;      // relay: metres to the nearest partner ahead
        engine::Vec2 centre;    // guide
        float radius = 0.f;
        std::string picture;
        std::function<void()> hit;
        bool showHand = false;
        engine::Scene* scene = nullptr;  // the stand-in shown, if any (owned by the director)
    };

    void pauseRun() override { show(of(Kind::Pause), true); }
    void offerRelay(float incentive, float relay) override {
        Request r = of(Kind::Relay);
        r.incentive = incentive;
        r.relay = relay;
        show(std::move(r), true);
    }
    void showResult() override { show(of(Kind::Result), false); }
    void showGuide(const engine::Vec2& centre, float radius, const std::string& picture, std::function<void()> hit,
                   bool showHand) override {
        Request r = of(Kind::Guide);
        r.centre = centre;
        r.radius = radius;
        r.picture = picture;
        r.hit = std::move(hit);
        r.showHand = showHand;
        requests.push_back(std::move(r));
    }

    int count(Kind kind) const {
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(), [&](const Request& r) { return r.kind == kind; }));
    }
    // The last request of that kind, null when none.
    const Request* last(Kind kind) const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }
    // True when the running scene is the stand-in of the last request of that kind.
    bool showing(Kind kind) const {
        const Request* r = last(kind);
        return r && r->scene && engine::Director::getInstance()->getRunningScene() == r->scene;
    }

    std::vector<Request> requests;

private:
    static Request of(Kind kind) {
        Request r;
        r.kind = kind;
        return r;
    }
    void show(Request r, bool push) {
        r.scene = engine::Scene::create();
        if (push) engine::Director::getInstance()->pushScene(r.scene);
        else engine::Director::getInstance()->replaceScene(r.scene);
        requests.push_back(std::move(r));
    }
};
