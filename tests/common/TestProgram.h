// Per-program test helpers: one private writable folder for the whole test
// program, the file and clock set-up every in-process game test starts from,
// and counting captured log lines. Each test runs on a fresh context of its
// own (TestContext.cpp), so there is no tear-down step.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"

namespace testprogram {

// The folder <temp>/<prefix><pid>, made on construction and removed with the
// object (a function-local static: at program exit).
class ProgramTempDir {
public:
    explicit ProgramTempDir(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
        text_ = path_.string() + "/";
    }
    ~ProgramTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ProgramTempDir(const ProgramTempDir&) = delete;
    ProgramTempDir& operator=(const ProgramTempDir&) = delete;

    // The folder with a trailing '/', as the writable path is given.
    const std::string& str() const { return text_; }

private:
    std::filesystem::path path_;
    std::string text_;
};

// The build's resource tree with `searchPaths`, the program's writable folder
// (switching to it drops the store cached for another folder), the virtual
// clock at Monday 2015-06-01 00:00 UTC and the random seed 7.
inline void useTestFilesAndClock(const std::vector<std::string>& searchPaths, const std::string& writableDir) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(TEST_RESOURCES);
    files->setSearchPaths(searchPaths);
    if (files->getWritablePath() != writableDir) {
        files->setWritablePath(writableDir);
        engine::UserDefault::destroyInstance();
    }
    engine::Clock::useVirtual(1433116800.0);
    srand48(7);
}

inline int countContaining(const std::vector<std::string>& lines, const std::string& needle) {
    int n = 0;
    for (const std::string& line : lines)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace testprogram
