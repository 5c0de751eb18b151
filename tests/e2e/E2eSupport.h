// End-to-end runs of the built `runner` on the shipped resources: a private
// temporary folder per test holding the scripts, the captured output and the
// data folders, and helpers to read the JSON dumps and the save record.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Base64.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

// The runner's wall clock when --clock is not given (Monday 2015-06-01
// 00:00 UTC), which is 08:00 in the game's time zone.
constexpr long long kDefaultClock = 1433116800;
constexpr long long kDefaultClockMidnight = kDefaultClock - 8 * 3600;
// The logo shows 3.5 s: 210 frames of 1/60 s.
constexpr int kLogoFrames = 210;

struct RunResult {
    int status = -1;  // exit status, -1 when the runner did not exit normally
    std::vector<json> lines;
    std::string out;
    std::string err;
};

inline std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first node of that class in the tree (depth first), or null.
inline const json* findClass(const json& node, const std::string& cls) {
    if (node.is_object() && node.value("class", "") == cls) return &node;
    if (node.is_object() && node.contains("children"))
        for (const json& child : node["children"])
            if (const json* hit = findClass(child, cls)) return hit;
    return nullptr;
}

// The loading bar's percent in a `dump tree` line, -1 when there is no bar.
inline double barPercent(const json& treeLine) {
    const json* bar = treeLine.contains("tree") ? findClass(treeLine["tree"], "LoadingBar") : nullptr;
    return bar && bar->contains("percent") ? (*bar)["percent"].get<double>() : -1.0;
}

// Every piece between the separators, empty ones included ("a##" -> a, "", "").
inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

class RunnerE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runner inherits the zone: day stamps are local midnights of Asia/Shanghai.
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        char tmpl[] = "/tmp/e2e_runner_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path dataDir(const std::string& name = "data") const { return root_ / name; }

    // Runs `script` headless on the shipped resources with the data folder
    // `dataName` (kept between runs of one test) and `extra` arguments.
    RunResult run(const std::string& script, const std::vector<std::string>& extra = {},
                  const std::string& dataName = "data") {
        const fs::path scriptPath = root_ / ("script" + std::to_string(++runs_) + ".txt");
        std::ofstream(scriptPath, std::ios::binary) << script;
        const fs::path out = root_ / "stdout", err = root_ / "stderr";
        std::vector<std::string> argv = {RUNNER_PATH, "--headless", "--script", scriptPath.string(),
                                         "--data-dir", dataDir(dataName).string(), "--resources", TEST_RESOURCES};
        argv.insert(argv.end(), extra.begin(), extra.end());
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        RunResult r;
        const int rc = posix_spawn(&pid, RUNNER_PATH, &actions, nullptr, cargv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return r;
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
        r.out = readAll(out);
        r.err = readAll(err);
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            r.lines.push_back(std::move(j));
        }
        return r;
    }

    // The decoded text of a `dump store` line's value; fails the test when
    // the value is missing or not Base64.
    static std::string decodedRecord(const json& storeLine) {
        if (!storeLine.contains("value") || !storeLine["value"].is_string()) {
            ADD_FAILURE() << "no stored record: " << storeLine.dump();
            return "";
        }
        std::string text;
        EXPECT_TRUE(engine::Base64::decode(storeLine["value"].get<std::string>(), text)) << storeLine.dump();
        return text;
    }

    fs::path root_;
    int runs_ = 0;
};

}  // namespace e2e
