// Start (seconds since the epoch) of the stamina counter's current 600 s
// refill cycle; -1 until the first counter of the process takes it from the
// profile, which stores it back when it is torn down. Held here, below the
// counter's screen, because the profile reads it.
#pragma once

namespace HeartCycle {
inline int start = -1;
}  // namespace HeartCycle
