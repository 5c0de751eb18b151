// `shot FILE.png` in the headless runner: the loading scene and the first
// scene after it come out as 1280 x 720 pictures with something on them, and
// a shot that cannot be written is one line, not the end of the run.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/RunnerProcess.h"
#include "engine/video/Image.h"

namespace {

namespace fs = std::filesystem;
using runnerprocess::RunResult;

// Distinct colours in a picture, counted up to `enough`.
size_t distinctColours(const engine::Image& img, size_t enough) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < img.rgba.size() && seen.size() < enough; i += 4 * 7)
        seen.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    return seen.size();
}

class ShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = runnerprocess::makeTempDir("shot_test");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { runnerprocess::removeTree(root_); }

    RunResult play(const std::string& script) {
        const fs::path file = root_ / "script.txt";
        runnerprocess::writeText(file, script);
        return runnerprocess::runRunner(runnerprocess::headlessArgs(file, root_ / "data"), root_);
    }

    fs::path root_;
};

TEST_F(ShotTest, LoadingSceneAndTheSceneAfterItAreDesignSizeAndNotBlank) {
    const fs::path loading = root_ / "loading.png", after = root_ / "after.png";
    // The logo takes its seconds first; the loading scene is up from then until it is done.
    RunResult r = play("seconds 4\ndump scene\nshot " + loading.string() + "\nseconds 12\ndump scene\nshot " +
                       after.string() + "\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = runnerprocess::textLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(runnerprocess::parseLine(lines[0])["scene"], "InitScene");
    for (const fs::path& p : {loading, after}) {
        engine::Image img;
        ASSERT_TRUE(engine::Image::load(p.string(), img)) << p;
        EXPECT_EQ(img.width, 1280);
        EXPECT_EQ(img.height, 720);
        EXPECT_GE(distinctColours(img, 16), 16u) << p << " looks blank";
    }
}

TEST_F(ShotTest, UnwritableShotIsOneLineAndTheRunGoesOn) {
    RunResult r = play("frames 1\nshot " + (root_ / "no" / "such" / "dir.png").string() + "\ndump scene\nquit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("line 2: cannot write the shot"), std::string::npos) << r.err;
    EXPECT_EQ(runnerprocess::textLines(r.out).size(), 1u) << "the dump after the failed shot still runs";
}

}  // namespace
