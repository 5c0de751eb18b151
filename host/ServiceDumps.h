// The host's dumps of its own side: the bridge of the phone's host app, the
// calls its service stand-ins recorded, and the live run; and what `dump tree`
// reads of the demo's nodes.
#pragma once

class Host;
class HostBridge;
class NodeInspector;

// `bridge` outlives `host`'s dumps.
void registerServiceDumps(Host& host, const HostBridge& bridge);

void addDemoNodeFields(NodeInspector& nodes);
