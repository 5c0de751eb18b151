// The run's parallax background: three strata (far, centre, near). This is
// the part the run needs now: it keeps each stratum's picture and move factor
// as the play scene sets them, and the camera advance it is handed. Building
// the pictures and scrolling them come with the background.
#pragma once
#include <map>
#include <string>

#include "engine/draw/Layer.h"

class CBGLayer : public engine::Layer {
public:
    // A stratum; the value is also its z-order inside the layer.
    enum DISTANCE_MARK {
        DISTANCE_MARK_FAR = 32,
        DISTANCE_MARK_CENTER = 64,
        DISTANCE_MARK_NEAR = 128,
    };

    struct Stratum {
        std::string picture;
        float y = 0.f;
        float factor = 0.f;
    };

    static CBGLayer* create();
    bool init() override;

    // Replaces the stratum of that mark (an empty name empties it).
    void addBgLayer(const std::string& picture, float y, float factor, DISTANCE_MARK mark);
    // The camera's advance of one frame, in pixels.
    void updateFrame(float advance);

    const std::map<int, Stratum>& getStrata() const { return m_strata; }
    float getTotalAdvance() const { return m_totalAdvance; }
    const engine::Size& getScreenSize() const { return m_screenSize; }

protected:
    CBGLayer() = default;

private:
    engine::Size m_screenSize;
    std::map<int, Stratum> m_strata;
    float m_totalAdvance = 0.f;
};
