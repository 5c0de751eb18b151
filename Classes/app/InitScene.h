// The loading scene: steps the loading modules (data 15, map 80, sound 50;
// one module step per frame) behind a progress bar, a looping halo and a
// random tip that changes every 5 s. When the last module finishes it loads
// the sprite-frame sheets, applies the profile's sound switches, sets the
// bar to 100 and, one frame later, opens the first real scene by the
// profile's guide step.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

class InitModule;

namespace engine {
class Label;
namespace ui {
class LoadingBar;
}
}  // namespace engine

class InitScene : public engine::Scene {
public:
    // The bar's share before any module has finished.
    static constexpr float kBaseWeight = 5.f;
    static constexpr float kTipSeconds = 5.f;

    // Autoreleased, already stepping; null when it cannot be initialised.
    static InitScene* create();
    ~InitScene() override;

    bool init() override;
    void update(float dt) override;

    // The 23 loading tips, in order.
    static const std::vector<std::string>& getTips();
    // The name of the scene the guide step leads to: "intro" (0), "tutorial
    // run" (1) or "main scene" (2 and more).
    static const char* nextSceneName(int guideStep);

    engine::ui::LoadingBar* getProgressBar() const { return m_progressBar; }
    engine::Label* getTipLabel() const { return m_tipLabel; }
    float getTipTime() const { return m_tipTime; }
    float getDoneWeight() const { return m_doneWeight; }
    float getTotalWeight() const { return m_totalWeight; }
    // Every module has finished.
    bool isLoaded() const { return m_curModule >= m_modules.size(); }

protected:
    InitScene() = default;

private:
    void showRandomTip();
    // The sheets, the skeleton of the second jump and the sound switches.
    void finalPreparation();
    // The call one frame after the bar reached 100.
    void openNextScene();

    float m_tipTime = kTipSeconds;
    float m_doneWeight = kBaseWeight;
    float m_totalWeight = kBaseWeight;
    std::vector<std::unique_ptr<InitModule>> m_modules;
    size_t m_curModule = 0;
    engine::RefPtr<engine::ui::LoadingBar> m_progressBar;
    engine::RefPtr<engine::Label> m_tipLabel;
};
