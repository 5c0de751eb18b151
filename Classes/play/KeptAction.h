// An action kept by its owner to be run again: a finished run is started
// anew on the next runAction (starting an action resets its clock and its
// parts), so a repeated effect or switch costs no new action.
#pragma once
#include "engine/core/Action.h"
#include "engine/core/Ref.h"

// True when only its keeper holds `action`: the action manager has let go
// of its last run (it finished or was stopped), so it may be run again.
inline bool isLetGo(const engine::Action* action) { return action && action->getReferenceCount() == 1; }

// `kept` to run again once the action manager has let go of its last run;
// while that run still goes (or before the first), a new one from `make`
// that is kept from then on.
template <class Make>
engine::Action* keptAction(engine::RefPtr<engine::Action>& kept, Make make) {
    if (!isLetGo(kept.get())) kept = make();
    return kept.get();
}
