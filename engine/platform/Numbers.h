// Conversions and arithmetic on numbers that come from files: none of them can
// overflow, whatever the file held.
#pragma once
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {

// Truncation toward zero: NaN gives 0, values beyond the int range saturate.
inline int truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// v within [lo, hi]; NaN gives the value of the range nearest to 0.
inline double clampToRange(double v, double lo, double hi) {
    if (std::isnan(v)) return std::clamp(0.0, lo, hi);
    return std::clamp(v, lo, hi);
}

// A 64-bit result brought back into the int range, saturating at its ends.
inline int saturateToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace engine
