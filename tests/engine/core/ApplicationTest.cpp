// The application base class: hooks, the single instance, context attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace coretest {
namespace {

using namespace engine;

// Logs each hook in the order it is called and answers the launch hook with the value given to the
// constructor, so a test can check both the order and the exit status.
class RecordingApp : public Application {
public:
    explicit RecordingApp(bool launches) : launches_(launches) {}
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        setGLContextAttrs(ContextAttributes{8, 8, 8, 8, 24, 8});
    }
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return launches_;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;

private:
    bool launches_;
};

TEST(CoreApplicationTest, RunRecordsAttributesThenLaunches) {
    // Differs from what the app's hook sets, so the last check passes only if the run really
    // called that hook.
    Application::setGLContextAttrs(ContextAttributes{5, 6, 5, 0, 16, 0});
    RecordingApp app(true);
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(app.run(), 0);
    // The test calls these two hooks itself; the run makes only the first two entries.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch", "background", "foreground"}));
    const ContextAttributes attrs = Application::getGLContextAttrs();
    EXPECT_EQ(attrs, (ContextAttributes{8, 8, 8, 8, 24, 8}));
}

TEST(CoreApplicationTest, FailedLaunchIsReportedAndTheInstanceGoesWithTheObject) {
    {
        RecordingApp app(false);
        // A launch hook that returns false turns into status 1.
        EXPECT_EQ(app.run(), 1);
    }
    // The app went out of scope above, and its destruction must clear the instance pointer.
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
}  // namespace coretest
