// The game in a real window (run under Xvfb by scripts/test): it opens,
// plays through the logo and loading scenes in real time, takes a shot and
// quits cleanly. Skipped where there is no display.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/RunnerProcess.h"
#include "engine/video/Image.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowSmoke, OpensPlaysPastLoadingAndTakesAShot) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
    const fs::path root = runnerprocess::makeTempDir("window_smoke");
    ASSERT_FALSE(root.empty());
    const fs::path shot = root / "window.png";
    runnerprocess::writeText(root / "script.txt",
                             "seconds 9\ndump scene\nshot " + shot.string() + "\nkey back\nframes 2\nquit\n");
    runnerprocess::RunResult r = runnerprocess::runRunner(
        {"--script", (root / "script.txt").string(), "--data-dir", (root / "data").string(), "--resources",
         TEST_RESOURCES},
        root);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = runnerprocess::textLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out << r.err;
    // Past the logo: the loading scene has finished (or led on to the next scene).
    EXPECT_NE(runnerprocess::parseLine(lines[0])["scene"], "LogoScene") << lines[0];
    engine::Image img;
    ASSERT_TRUE(engine::Image::load(shot.string(), img)) << r.err;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    runnerprocess::removeTree(root);
}

}  // namespace
