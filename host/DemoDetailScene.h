// The built-in demo's pushed scene: a marker that slides 600 points to the
// right in 1 s, and a "返回" button; the button or the back key pops the
// scene.
#pragma once
#include "engine/core/Scene.h"

class DemoDetailScene : public engine::Scene {
public:
    static constexpr int kBackButtonTag = 2;
    static constexpr int kMarkerTag = 3;

    static DemoDetailScene* create();
    bool init() override;

private:
    friend struct engine::CreateAccess;
    DemoDetailScene() = default;

    void close();
    bool closing_ = false;
};
