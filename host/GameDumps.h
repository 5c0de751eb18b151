// The host's dumps of the game's own state (the engine's are built into Host).
#pragma once

class Host;

// `dump profile`: the player's whole profile; `dump data`: which tables the
// registry holds and how far its loading queue has got.
void registerGameDumps(Host& host);
