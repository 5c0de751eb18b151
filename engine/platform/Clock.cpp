/*
 * Tells the time and draws random numbers from state that ServiceSlot supplies, with one mutex for
 * the clock and another for the generator. Each function fetches the state anew and copes with
 * there being none. nowSeconds is derived from now, and uniform01 and uniformInt from next, so the
 * two draws advance the same sequence and their order matters for a repeatable run.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdint>
#include <cmath>
#include <mutex>
#include <random>

#include <time.h>

#include "engine/platform/ServiceSlot.h"

namespace engine {

namespace {

Clock::State* clockState() { return ServiceSlot<Clock::State>::current(); }
Random::State* randomState() { return ServiceSlot<Random::State>::current(); }

}  // namespace

double Clock::now() {
    if (Clock::State* s = clockState()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->isVirtual) return s->virtualNow;
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

// Rounds down rather than towards zero, so times before the epoch work too: -0.5 gives -1, not 0.
time_t Clock::nowSeconds() { return static_cast<time_t>(std::floor(now())); }

void Clock::useVirtual(double epochSeconds) {
    State* s = clockState();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    s->isVirtual = true;
    s->virtualNow = epochSeconds;
}

void Clock::useSystem() {
    State* s = clockState();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    // virtualNow keeps its old value, but nothing reads it until useVirtual sets it again.
    s->isVirtual = false;
}

bool Clock::isVirtual() {
    State* s = clockState();
    if (!s) return false;
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->isVirtual;
}

void Clock::advance(double seconds) {
    State* s = clockState();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    if (s->isVirtual) s->virtualNow += seconds;
}

void Clock::set(double epochSeconds) {
    State* s = clockState();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    if (s->isVirtual) s->virtualNow = epochSeconds;
}

std::tm Clock::localTime(time_t t) {
    std::tm out{};
    ::tzset();  // localtime_r need not look at TZ again by itself
    if (!::localtime_r(&t, &out)) out = std::tm{};
    return out;
}

time_t Clock::fromLocalTime(std::tm local) {
    ::tzset();
    // A negative flag makes mktime work out daylight time itself, whatever the caller's flag said.
    // `local` is a copy, so mktime's adjustments to it do not reach the caller.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void Random::seed(uint64_t seed) {
    State* s = randomState();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    s->generator.seed(seed);
}

uint64_t Random::next() {
    State* s = randomState();
    if (!s) return std::mt19937_64{5489u}();
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->generator();
}

float Random::uniform01() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.
    const uint64_t bits = next() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

int Random::uniformInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Widened before subtracting, since hi - lo can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // 1 .. 2^32
    // Rejection keeps every value equally likely: draws at or above the last
    // whole multiple of `span` below 2^64 are drawn again.
    const uint64_t excess = (UINT64_MAX % span + 1) % span;  // 2^64 mod span
    // For a span of 6, excess is 4, so the four highest draws are refused. A span that is a power
    // of two has excess 0 and takes the first draw.
    uint64_t draw = next();
    while (excess != 0 && draw > UINT64_MAX - excess) draw = next();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}

}  // namespace engine
