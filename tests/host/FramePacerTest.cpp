// The window's pacing: on-time frames are shown and waited for, late ones
// are stepped at once without being shown (but never more than four in a
// row), and a long stall drops the backlog instead of racing.
#include <gtest/gtest.h>

#include "FramePacer.h"

namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, OnTimeFramesAreShownAndWaitedForUntilDue) {
    const Clock::time_point t0{};
    FramePacer p(t0);
    for (int k = 1; k <= 3; ++k) {
        // Drawing took 5 ms of each frame.
        const auto d = p.afterFrame(t0 + (k - 1) * FramePacer::kFrame + milliseconds(5));
        EXPECT_TRUE(d.show) << k;
        EXPECT_EQ(d.waitUntil, t0 + k * FramePacer::kFrame) << "frame " << k << " is due k/60 s after the start";
    }
}

TEST(FramePacer, LateFramesCatchUpUnshownButAtMostFourInARow) {
    const Clock::time_point t0{};
    FramePacer p(t0);
    const Clock::time_point late = t0 + milliseconds(200);  // twelve frames' worth behind
    int shown = 0;
    for (int k = 0; k < 10; ++k) {
        const auto d = p.afterFrame(late);
        if (d.show) ++shown;
        else EXPECT_EQ(d.waitUntil, late) << "a late frame is followed at once";
    }
    EXPECT_EQ(shown, 2) << "every fifth frame is shown while catching up";
    // Caught up: twelve frames stepped by 200 ms, the next is on time again.
    FramePacer q(t0);
    for (int k = 0; k < 11; ++k) q.afterFrame(late);
    EXPECT_TRUE(q.afterFrame(late).show);
    EXPECT_TRUE(q.afterFrame(late).show);
}

TEST(FramePacer, AStallDropsTheBacklog) {
    const Clock::time_point t0{};
    FramePacer p(t0);
    const Clock::time_point after = t0 + milliseconds(2000);
    const auto d = p.afterFrame(after);
    EXPECT_TRUE(d.show);
    // Counting starts afresh: the next frame is due one frame after the stall, not 120 frames back.
    const auto next = p.afterFrame(after + milliseconds(1));
    EXPECT_TRUE(next.show);
    EXPECT_EQ(next.waitUntil, after + FramePacer::kFrame);
}

}  // namespace
