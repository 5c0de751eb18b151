// The host's dumps of the engine's state: the scenes, the running scene's
// node tree, a stored value, the sounds started and the clock.
#pragma once

class Host;
class NodeInspector;

// `nodes` says what `dump tree` reads of each node; it outlives `host`'s dumps.
void registerEngineDumps(Host& host, const NodeInspector& nodes);
