/*
 * Due times count from start_ and not from the previous frame, so small delays don't shift the
 * schedule.
 */
#include "FramePacer.h"

FramePacer::Decision FramePacer::afterFrame(Clock::time_point now) {
    ++frames_;
    Clock::time_point due = start_ + frames_ * kFrame;
    if (now > due + kMaxBacklog) {
        start_ = now;
        frames_ = 0;
        due = now;
    } else if (now > due && unshown_ < kMaxUnshown) {
        // After four skips in a row a late frame is shown, with a due time already past.
        ++unshown_;
        return {false, now};
    }
    unshown_ = 0;
    return {true, due};
}
