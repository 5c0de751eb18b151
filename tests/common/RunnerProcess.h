// Runs the built `runner` (RUNNER_PATH) as a child process for the tests that
// drive it end to end: a private temporary folder, the script written into
// it, the child's standard output, error stream and exit status captured, and
// the output read back as lines or as JSON dumps.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/JsonText.h"

extern char** environ;

namespace runnerprocess {

namespace fs = std::filesystem;
using nlohmann::json;

struct RunResult {
    int status = -1;          // exit status, -1 when the runner did not start or did not exit normally
    std::vector<json> lines;  // the output's lines as JSON (runJson only)
    std::string out;
    std::string err;
};

inline std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A new folder /tmp/<prefix>_XXXXXX, or an empty path when it cannot be made.
inline fs::path makeTempDir(const std::string& prefix) {
    std::string tmpl = "/tmp/" + prefix + "_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return {};
    return tmpl;
}

inline void removeTree(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

inline std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// One output line as JSON; a line that is not JSON fails the test.
inline json parseLine(const std::string& line) {
    json j = engine::parseJson(line);
    EXPECT_FALSE(j.is_discarded()) << line;
    return j;
}

// The first node of that class in the tree (depth first), or null.
inline const json* findClass(const json& node, const std::string& cls) {
    if (node.is_object() && node.value("class", "") == cls) return &node;
    if (node.is_object() && node.contains("children"))
        for (const json& child : node["children"])
            if (const json* hit = findClass(child, cls)) return hit;
    return nullptr;
}

// The arguments of a headless run of `script` with the data folder `dataDir`
// on the build's resources.
inline std::vector<std::string> headlessArgs(const fs::path& script, const fs::path& dataDir) {
    return {"--headless", "--script", script.string(), "--data-dir", dataDir.string(), "--resources", TEST_RESOURCES};
}

// How long a runner may take before it counts as hung.
constexpr int kRunnerTimeoutSeconds = 120;

// The last `n` lines of a capture, for a failure message.
inline std::string lastLines(const std::string& text, size_t n) {
    std::vector<std::string> lines = textLines(text);
    std::string out;
    for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

// RUNNER_PATH started with `args` and the child's file `actions`: its pid, or -1.
inline pid_t spawnRunner(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
    std::vector<std::string> argv = {RUNNER_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, RUNNER_PATH, &actions, nullptr, cargv.data(), environ) == 0 ? pid : -1;
}

// Waits for the runner `pid` until `deadline`; one still running then is
// killed and `hung` set. Its exit status, or -1 when it did not exit normally.
inline int waitForRunner(pid_t pid, std::chrono::steady_clock::time_point deadline, bool& hung) {
    int wstatus = 0;
    hung = false;
    for (;;) {
        const pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            hung = true;
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// Runs the runner with `args` and waits for it, at most `timeoutSeconds`: a
// runner still running then is killed and the test fails with the last lines
// of its output. Its output and error stream go to files "stdout" and
// "stderr" in `captureDir`; its standard input is `input` (through the file
// "stdin" there) or /dev/null.
inline RunResult runRunner(const std::vector<std::string>& args, const fs::path& captureDir,
                           const std::optional<std::string>& input = std::nullopt,
                           int timeoutSeconds = kRunnerTimeoutSeconds) {
    const fs::path in = captureDir / "stdin", out = captureDir / "stdout", err = captureDir / "stderr";
    if (input) writeText(in, *input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input ? in.c_str() : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = spawnRunner(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    RunResult r;
    if (pid < 0) return r;
    bool hung = false;
    r.status = waitForRunner(pid, std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds), hung);
    r.out = readAll(out);
    r.err = readAll(err);
    if (hung)
        ADD_FAILURE() << "the runner ran over " << timeoutSeconds << " s and was killed; its last output:\n"
                      << lastLines(r.out, 10) << "its last errors:\n"
                      << lastLines(r.err, 10);
    return r;
}

// runRunner, then every output line parsed as JSON into `lines`.
inline RunResult runJson(const std::vector<std::string>& args, const fs::path& captureDir) {
    RunResult r = runRunner(args, captureDir);
    for (const std::string& line : textLines(r.out)) r.lines.push_back(parseLine(line));
    return r;
}

}  // namespace runnerprocess
