// The wall clock and the seedable random source.
//
// In headless play the clock is virtual: it starts at a given epoch and
// advances exactly by the frame times the director hands out, so a run is
// reproducible. Otherwise it reads the system clock. Nothing in the engine
// or the game reads the system clock except through here.
#pragma once
#include <cstdint>
#include <ctime>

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
    // Local time of `t` in the process time zone (TZ).
    static std::tm localTime(time_t t);
};

// One seedable generator for every "random device" draw of the game.
class Random {
public:
    static void seed(uint64_t seed);
    // Uniform in [0, 1].
    static float uniform01();
    // Uniform integer in [lo, hi].
    static int uniformInt(int lo, int hi);
    // A 64-bit draw, for shuffles (a UniformRandomBitGenerator).
    static uint64_t next();
};

}  // namespace engine
