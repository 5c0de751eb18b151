// Shared by the media tests: the fixture folder as the resource root, and
// captured log lines.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"

namespace media_test {

// Lets media tests load fixtures from one fixed folder and read back what the engine logged. SetUp
// saves the resource root and search paths, points them at the assets and routes each log line
// into a list; TearDown restores the saved values. The settings and the sink are shared by the
// whole process, so a derived fixture that overrides either method has to call the base version.
inline std::string assetsDir() { return std::string(TEST_SOURCE_DIR) + "/engine/media/assets"; }

struct CapturedLogs {
    std::vector<std::string> lines;
    std::string joined() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    size_t count(const std::string& needle) const {
        size_t n = 0;
        // Counts lines, not occurrences: a line holding the needle twice adds 1.
        for (const auto& l : lines) n += l.find(needle) != std::string::npos;
        return n;
    }
};

class MediaAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        savedRoot_ = fu->getResourceRoot();
        savedPaths_ = fu->getSearchPaths();
        fu->setResourceRoot(assetsDir());
        fu->setSearchPaths({""});
        engine::setLogSink(
            [this](const std::string& tag, const std::string& text) { logs.lines.push_back(tag + ": " + text); });
    }
    void TearDown() override {
        // The sink's lambda holds this, so it must go before the fixture does.
        engine::setLogSink(nullptr);
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(savedRoot_);
        fu->setSearchPaths(savedPaths_);
        engine::AutoreleasePool::getInstance()->clear();
    }

    CapturedLogs logs;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace media_test
