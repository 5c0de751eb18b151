// The files a run may need, read into their caches when a run starts, so that
// no frame of the run reads a file: every level's backgrounds, the skeletons
// of every role, monster, obstacle and run effect, the particle definitions,
// the score digits and the coin patterns of the cached segments. Loading
// again costs only the cache look-ups; a missing file is left for the moment
// the run first asks for it, which logs it.
#pragma once

#include <string>
#include <vector>

class RunAssets {
public:
    // The background pictures read, every level's, once each, in level order.
    static std::vector<std::string> preload();
};
