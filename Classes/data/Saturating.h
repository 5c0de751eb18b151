// Balances and counters are plain ints; sums stop at the ends of the type
// instead of wrapping.
#pragma once
#include <algorithm>
#include <climits>

inline int addSat(int a, int b) {
    const long long r = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
}
