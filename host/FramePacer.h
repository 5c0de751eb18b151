// The window's frame pacing against the wall clock. Every frame hands the
// game exactly 1/60 s; frame k is due k/60 s after the start. After each
// stepped frame the pacer says whether to show it and until when to wait:
// - on time: show it, then wait until it is due;
// - late: step the next frame at once without showing this one (catching
//   up in whole frames), but show at least every fifth frame, so a slow
//   renderer still shows something;
// - more than a quarter second late (a stall, a dragged window): drop the
//   backlog and start counting afresh from now, so the game never races.
#pragma once
#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::nanoseconds kFrame{16'666'667};
    static constexpr std::chrono::milliseconds kMaxBacklog{250};
    static constexpr int kMaxUnshown = 4;

    struct Decision {
        bool show = true;
        Clock::time_point waitUntil;  // the earliest time the next frame may be stepped
    };

    explicit FramePacer(Clock::time_point start) : start_(start) {}
    // Called once after each frame the game stepped.
    Decision afterFrame(Clock::time_point now);

private:
    Clock::time_point start_;
    long long frames_ = 0;
    int unshown_ = 0;
};
