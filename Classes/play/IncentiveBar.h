// The way to the next bonus stage on the HUD: a ring that fills from half
// (progress 0) to whole (progress 100). The ring's own display clamps it, so
// a progress past the bar's end shows a full ring.
#pragma once
#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"
#include "engine/core/Ref.h"

namespace engine {
class ProgressTimer;
}

class IncentiveBar : public engine::PaintsNothing<engine::Node> {
public:
    static constexpr float START_PERCENTAGE = 50.0f;
    static constexpr float END_PERCENTAGE = 100.0f;

    static IncentiveBar* create();
    IncentiveBar() = default;
    ~IncentiveBar() override;
    bool init() override;

    // Progress 0 to 100 to the ring's START..END percentage.
    void setProgress(float percent);
    float getRingPercentage() const;
    engine::ProgressTimer* getRing() const { return m_ring.get(); }

private:
    engine::RefPtr<engine::ProgressTimer> m_ring;
};
