// The built `runner` driven line by line through a pipe (`--script -`): each
// line runs as it arrives and each dump comes back at once, so a test can
// wait for what the game shows (a scene, a dialog, a written file) instead of
// for a fixed number of frames that a loaded machine may not reach in time.
#pragma once
#include <poll.h>

#include <chrono>
#include <cstring>
#include <functional>

#include "common/RunnerProcess.h"

namespace runnerprocess {

class PipedRunner {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    // How long a wait for the game's state may take in all: generous, as each
    // wait returns as soon as the state shows.
    static constexpr std::chrono::seconds kWait{60};

    // Starts the runner with `args` plus "--script -"; its error stream goes
    // to the file "stderr" in `captureDir`.
    PipedRunner(std::vector<std::string> args, const fs::path& captureDir) : errPath_(captureDir / "stderr") {
        args.insert(args.end(), {"--script", "-"});
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0) return;
        if (pipe(fromChild) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        pid_ = spawnRunner(args, actions);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        toChild_ = toChild[1];
        fromChild_ = fromChild[0];
    }
    PipedRunner(const PipedRunner&) = delete;
    PipedRunner& operator=(const PipedRunner&) = delete;
    ~PipedRunner() {
        closeInput();
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fromChild_ >= 0) close(fromChild_);
    }

    bool started() const { return pid_ > 0; }
    // The runner has closed its output (it has ended, or is ending).
    bool outputClosed() const { return fromChild_ < 0; }

    // Writes script lines (each ending in '\n'); false once the runner has gone.
    bool send(const std::string& lines) {
        if (toChild_ < 0) return false;
        signal(SIGPIPE, SIG_IGN);
        size_t at = 0;
        while (at < lines.size()) {
            const ssize_t n = write(toChild_, lines.data() + at, lines.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }

    // The next output line (without its '\n'), or nothing when the runner
    // ended or `deadline` passed first.
    std::optional<std::string> readLine(Deadline deadline) {
        while (pending_.find('\n') == std::string::npos) {
            if (fromChild_ < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            pollfd fd{fromChild_, POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(fromChild_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(fromChild_);
                fromChild_ = -1;
                return std::nullopt;
            }
            pending_.append(buf, static_cast<size_t>(n));
        }
        const size_t nl = pending_.find('\n');
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return line;
    }

    // Runs `step` (lines that end in one dump) again and again until `done`
    // holds for the dump, at most kWait in all: the last dump, or null when
    // the wait ran out or the runner ended (the test fails, saying `what`).
    json waitFor(const std::string& step, const std::function<bool(const json&)>& done, const std::string& what) {
        const Deadline deadline = std::chrono::steady_clock::now() + kWait;
        json last;
        while (send(step)) {
            std::optional<std::string> line = readLine(deadline);
            if (!line) break;
            last = parseLine(*line);
            if (done(last)) return last;
        }
        ADD_FAILURE() << "waited " << kWait.count() << " s for " << what
                      << "; the last dump begins: " << last.dump().substr(0, 600) << "\nits last errors:\n"
                      << lastLines(readAll(errPath_), 10);
        return nullptr;
    }

    // Sends the last lines, closes the script and waits for the runner to
    // end (at most kRunnerTimeoutSeconds): its status and the output it wrote
    // after the last line read.
    RunResult finish(const std::string& lines) {
        send(lines);
        closeInput();
        RunResult r;
        const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunnerTimeoutSeconds);
        while (std::optional<std::string> line = readLine(deadline)) r.out += *line + "\n";
        r.out += pending_;
        pending_.clear();
        bool hung = false;
        r.status = waitForRunner(pid_, deadline, hung);
        if (hung) ADD_FAILURE() << "the runner ran over " << kRunnerTimeoutSeconds << " s and was killed";
        pid_ = -1;
        r.err = readAll(errPath_);
        for (const std::string& l : textLines(r.out)) r.lines.push_back(parseLine(l));
        return r;
    }

private:
    void closeInput() {
        if (toChild_ >= 0) close(toChild_);
        toChild_ = -1;
    }

    fs::path errPath_;
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_;
};

}  // namespace runnerprocess
