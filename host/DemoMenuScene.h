// The built-in demo's first scene: a "开始" button in the middle of the
// screen. A tap on it plays a click, counts the tap in the store
// ("demo.taps") and pushes the detail scene. A "表单" button below it
// (at (640, 200)) pushes the form scene. The scene counts its own
// per-frame updates, so a dump shows when it was suspended.
#pragma once
#include "engine/core/Scene.h"

class DemoMenuScene : public engine::Scene {
public:
    static constexpr int kStartButtonTag = 1;
    static constexpr int kFormButtonTag = 4;
    static constexpr const char* kTapsKey = "demo.taps";

    static DemoMenuScene* create();
    bool init() override;
    void update(float dt) override;

    long long getUpdates() const { return updates_; }

private:
    friend struct engine::CreateAccess;
    DemoMenuScene() = default;

    void onStart();

    long long updates_ = 0;
};
