// Shared set-up of the platform tests: the fixture folder as the resource
// tree, a fresh temporary writable folder, captured log lines, and
// restoration of the process-wide settings afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"

namespace platform_test {

inline std::string assetsDir() { return std::string(TEST_SOURCE_DIR) + "/engine/platform/assets/"; }

// Points the file utilities at tests/engine/platform/assets and a new temporary
// writable folder, captures the log; puts everything back on destruction.
class PlatformEnv : public ::testing::Test {
protected:
    void SetUp() override {
        auto* f = engine::FileUtils::getInstance();
        savedRoot_ = f->getResourceRoot();
        savedPaths_ = f->getSearchPaths();
        savedWritable_ = f->getWritablePath();
        f->setResourceRoot(std::string(TEST_SOURCE_DIR) + "/engine/platform");
        f->setSearchPaths({"assets"});
        char pattern[] = "/tmp/platform_test_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        temp_ = made;
        f->setWritablePath(temp_);
        engine::setLogSink(
            [this](const std::string& tag, const std::string& text) { logs_.push_back("[" + tag + "] " + text); });
    }

    void TearDown() override {
        // What the test made and let go of dies here, as at a frame's end.
        engine::AutoreleasePool::getInstance()->clear();
        engine::setLogSink(nullptr);
        auto* f = engine::FileUtils::getInstance();
        f->setResourceRoot(savedRoot_);
        f->setSearchPaths(savedPaths_);
        f->setWritablePath(savedWritable_);
        std::error_code ec;
        std::filesystem::remove_all(temp_, ec);
    }

    // Log lines containing `needle`.
    int logsContaining(const std::string& needle) const {
        int n = 0;
        for (const auto& l : logs_)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }

    std::string temp_;
    std::vector<std::string> logs_;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    std::string savedWritable_;
};

}  // namespace platform_test
