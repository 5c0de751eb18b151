// The dash's lift: a move by a rise set anew at each dash, so that the runner
// keeps one lift for all its dashes (see KeptAction.h).
#pragma once
#include "engine/core/Action.h"
#include "engine/core/Ref.h"

class DashLift : public engine::MoveBy {
public:
    static DashLift* create(float duration) { return engine::autoreleased(new DashLift(duration)); }
    // Only while no run of it goes.
    void setRise(float rise) { delta_ = engine::Vec2(0.f, rise); }

private:
    using MoveBy::MoveBy;
};
