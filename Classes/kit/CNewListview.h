// The list view the program can scroll: the list view's content move and its
// press and release steps made public.
#pragma once
#include "engine/ui/ListView.h"

class CNewListview : public engine::ui::ListView {
public:
    static CNewListview* create();
    ~CNewListview() override = default;

    // Moves the content by (dx, dy) at once, no bounds and no animation; a
    // positive dy shows rows further down.
    void t_moveChildren(float dx, float dy) { moveChildren(dx, dy); }
    // A press and a release of the list's own drag handling; no touch needed.
    void t_handlePressLogic(engine::Touch* touch) { handlePressLogic(touch); }
    void t_handleReleaseLogic(engine::Touch* touch) { handleReleaseLogic(touch); }
};
