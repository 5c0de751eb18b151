// The wall clock and the seedable random source.
//
// In headless play the clock is virtual: it starts at a given epoch and
// advances exactly by the frame times the director hands out, so a run is
// reproducible. Otherwise it reads the system clock. Nothing in the engine
// or the game reads the system clock except through here.
//
// Both are the engine context's (Clock::State, Random::State): a fresh
// context starts on the system clock with the generator seeded 5489.
// Outside every context the clock is the system's, useVirtual, advance, set
// and seed keep nothing, and each draw is the first of a fresh generator.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <random>

namespace engine {

class Clock {
public:
    // Seconds since the epoch, with a fractional part.
    static double now();
    // Whole seconds since the epoch (what time(nullptr) would give).
    static time_t nowSeconds();
    // Switches to the virtual clock starting at `epochSeconds`.
    static void useVirtual(double epochSeconds);
    // Back to the system clock.
    static void useSystem();
    static bool isVirtual();
    // Moves the virtual clock (no effect on the system clock).
    static void advance(double seconds);
    static void set(double epochSeconds);
    // Local time of `t` in the process time zone (TZ, re-read on every call).
    static std::tm localTime(time_t t);
    // The inverse: a local calendar time back to epoch seconds (mktime with
    // the daylight flag left to the time zone rules). -1 when not representable.
    static time_t fromLocalTime(std::tm local);

    struct State {
        std::mutex mutex;
        bool isVirtual = false;
        double virtualNow = 0.0;
    };
};

// One seedable generator for every "random device" draw of the game: a
// 64-bit Mersenne Twister, seeded with 5489 until `seed` is called, and
// mapped to ranges by our own code so draws are the same on every library.
class Random {
public:
    static void seed(uint64_t seed);
    // Uniform in [0, 1] (both ends reachable).
    static float uniform01();
    // Uniform integer in [lo, hi]; the bounds may come in either order.
    static int uniformInt(int lo, int hi);
    // A 64-bit draw.
    static uint64_t next();

    struct State {
        std::mutex mutex;
        std::mt19937_64 generator{5489u};
    };

    // The source as a UniformRandomBitGenerator, for standard algorithms.
    struct Bits {
        using result_type = uint64_t;
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return ~result_type(0); }
        result_type operator()() const { return Random::next(); }
    };

    // Fisher-Yates with uniformInt: the same order for the same seed everywhere.
    template <class RandomIt>
    static void shuffle(RandomIt first, RandomIt last) {
        const auto n = last - first;
        for (decltype(last - first) i = n - 1; i > 0; --i) {
            const auto j = uniformInt(0, static_cast<int>(i));
            if (j != i) std::iter_swap(first + i, first + j);
        }
    }
};

}  // namespace engine
