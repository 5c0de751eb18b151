// The stamina counter widget. For now only its process-wide refill-cycle
// start, which the profile stores when it is destroyed.
#pragma once

class CFantuanLayout {
public:
    // Start (seconds since the epoch) of the current 600 s refill cycle; -1
    // until the counter first shows.
    static int sCilcle_STime;
};
