// The logo scene: the channel's splash logos one after another (each fades
// in for 1 s, stays 1.5 s and fades out for 1 s) over a full-screen gradient
// of the logo's colour, then the loading scene in its place. A channel
// without logos goes to the loading scene at once.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"

namespace engine {
class LayerGradient;
}

class LogoScene : public engine::Scene {
public:
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kHoldSeconds = 1.5f;
    static constexpr float kFadeOutSeconds = 1.0f;

    // Autoreleased, already showing its first logo; null when it cannot be initialised.
    static LogoScene* create();
    ~LogoScene() override;

    bool init() override;

    const std::vector<std::string>& getLogos() const { return m_logos; }
    int getIndex() const { return m_index; }

protected:
    LogoScene() = default;

private:
    // Shows logo i, or hands over to the loading scene past the last one.
    void showLogo(int i);

    int m_index = 0;
    engine::RefPtr<engine::LayerGradient> m_background;
    std::vector<std::string> m_logos;
    std::vector<engine::Color3B> m_colours;
};
