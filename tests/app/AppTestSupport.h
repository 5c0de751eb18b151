// Shared set-up of the application tests: the build's resource tree with the
// search path "ui", one private writable folder for the whole test program
// (the profile is process-wide, so its store must stay put), a virtual clock,
// a fixed random seed and captured log lines; each test runs on a fresh
// context (a new director, audio player and analytics record).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/ShellHooks.h"
#include "AnalyticsClient.h"
#include "Channel.h"
#include "kit/SDKDelegate.h"
#include "common/TestProgram.h"
#include "engine/media/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/UserDefault.h"

namespace apptest {

constexpr float kFrame = 1.0f / 60.0f;

// The writable folder of this test program, made once and removed at exit.
inline const std::string& writableDir() {
    static const testprogram::ProgramTempDir dir("app_tests_");
    return dir.str();
}

class AppEnv : public ::testing::Test {
protected:
    void SetUp() override {
        installShellHooks();
        testprogram::useTestFilesAndClock({"ui"}, writableDir());
        SDKDelegate::CurChannel = SDKDelegate::kChannelNone;
        Channel::set(Channel::kNone);
        engine::setLogSink([this](const std::string&, const std::string& text) { logs_.push_back(text); });
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
    }

    int logsContaining(const std::string& needle) const { return testprogram::countContaining(logs_, needle); }

    std::vector<std::string> logs_;
};

}  // namespace apptest
