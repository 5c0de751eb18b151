// SEAM: the goal-task list panel (542 x 460) the settlement shows beside its
// result panel. Empty for now: it lists no task and changes nothing; the
// task screens replace this file.
#pragma once
#include "engine/ui/Layout.h"

class CTaskView : public engine::ui::Layout {
public:
    static CTaskView* create();
    bool init() override;

    CTaskView() = default;
};
