// Kills a saving process at random moments and checks what it left behind.
//
// Each trial forks a child that saves in a loop and reports each save that
// returned (its generation: 1, 2, ...) on a pipe. Once the first save is
// reported, the parent waits a random number of microseconds and kills the
// child with SIGKILL: the kill lands anywhere inside the write path, between
// any two of its steps. The parent then reads what is stored and hands the
// last reported generation to the check, which must find that save or the
// one after it (written but not yet reported), complete.
//
// A save made of two writes leaves the first without the second when the kill
// falls between them; with enough trials some do, and the check sees it.
#pragma once
#include <csignal>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace killtrials {

struct Options {
    int trials = 60;
    // Upper bound of the random wait after the first reported save.
    int maxDelayMicros = 30000;
    uint32_t seed = 20240310;
};

// `save(generation)` runs in the child and saves the state of that
// generation; `check(reported, trial)` runs in the parent after each kill.
// Stops at the first trial whose check records a failure.
inline void run(const Options& options, const std::function<void()>& childSetUp,
                const std::function<void(long generation)>& save,
                const std::function<void(long reported, int trial)>& check) {
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> delay(0, options.maxDelayMicros);
    for (int trial = 0; trial < options.trials; ++trial) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            childSetUp();
            for (long n = 1;; ++n) {
                save(n);
                if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(1);
            }
        }
        ::close(fds[1]);
        long reported = 0, n = 0;
        if (::read(fds[0], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(fds[0]);
            FAIL() << "trial " << trial << ": the saving process never reported a save";
        }
        reported = n;
        const int wait = delay(random);
        ::usleep(static_cast<useconds_t>(wait));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the saving process ended by itself";
        while (::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        ::close(fds[0]);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", killed " + std::to_string(wait) +
                     " us after the first save, " + std::to_string(reported) + " saves reported");
        check(reported, trial);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace killtrials
