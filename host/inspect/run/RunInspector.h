// Reads the live run for the host's dumps: `dump run` (distance, camera,
// segments, objects, shots, runner, rival, HUD, tallies, the running scene)
// and the fields of the run's own nodes in `dump tree` (RunNodeFields.cpp).
// Everything is read through the run's getters.
#pragma once
#include <nlohmann/json_fwd.hpp>

class NodeInspector;

namespace RunInspector {

// The run's state as one object; {"run": null} when no run is alive.
nlohmann::json dump();

// Adds the run's node classes (collision boxes, the HUD's bars, the background) to `nodes`.
void addNodeFields(NodeInspector& nodes);

}  // namespace RunInspector
