// The host class in-process: the dump registry, launch failures, and a
// dumper that throws.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Host.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Scene.h"

namespace {

namespace fs = std::filesystem;

class ProbeApp : public engine::Application {
public:
    explicit ProbeApp(bool launches) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        if (!launches_) return false;
        engine::Scene* scene = engine::Scene::create();
        // The back key closes the application, as an exit confirmation would.
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::BACK) engine::Director::getInstance()->end();
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }

private:
    bool launches_;
};

class HostInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/host_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    int runHost(Host& host, const std::string& script) {
        fs::path p = root_ / "script.txt";
        std::ofstream(p) << script;
        out_.str("");
        err_.str("");
        return host.main({"--headless", "--script", p.string(), "--data-dir", (root_ / "data").string()},
                         out_, err_);
    }

    fs::path root_;
    std::ostringstream out_, err_;
};

TEST_F(HostInProcess, BuiltInDumpCatalog) {
    Host host([] { return new ProbeApp(true); });
    Script::DumpCatalog c = host.dumpCatalog();
    for (const char* name : {"scene", "tree", "sounds", "analytics", "share", "clock"}) {
        ASSERT_TRUE(c.count(name)) << name;
        EXPECT_FALSE(c[name].takesArgument) << name;
    }
    ASSERT_TRUE(c.count("store"));
    EXPECT_TRUE(c["store"].takesArgument);
}

TEST_F(HostInProcess, RegisteredDumpRunsWithItsArgument) {
    Host host([] { return new ProbeApp(true); });
    EXPECT_EQ(runHost(host, "dump probe x\n"), 2);
    EXPECT_NE(err_.str().find("unknown dump 'probe'"), std::string::npos) << err_.str();

    std::vector<std::string> seen;
    host.registerDump("probe", true, [&](const std::string& arg) {
        seen.push_back(arg);
        return nlohmann::json{{"probe", arg}, {"frames", engine::Director::getInstance()->getTotalFrames()}};
    });
    ASSERT_EQ(runHost(host, "frames 3\ndump probe a b\ndump scene\n"), 0) << err_.str();
    EXPECT_EQ(seen, std::vector<std::string>{"a b"});
    EXPECT_EQ(out_.str(), "{\"frames\":3,\"probe\":\"a b\"}\n{\"scene\":\"Scene\",\"stack\":[\"Scene\"]}\n");
}

TEST_F(HostInProcess, AThrowingDumperPrintsAnErrorLineAndTheScriptGoesOn) {
    Host host([] { return new ProbeApp(true); });
    host.registerDump("broken", false, [](const std::string&) -> nlohmann::json {
        throw std::runtime_error("no data");
    });
    ASSERT_EQ(runHost(host, "dump broken\ndump scene\n"), 0);
    EXPECT_EQ(out_.str(), "{\"dump\":\"broken\",\"error\":\"no data\"}\n"
                          "{\"scene\":\"Scene\",\"stack\":[\"Scene\"]}\n");
}

TEST_F(HostInProcess, InvalidUtf8InADumpIsReplacedNotThrown) {
    Host host([] { return new ProbeApp(true); });
    host.registerDump("bytes", false, [](const std::string&) { return nlohmann::json{{"v", "a\xff"}}; });
    ASSERT_EQ(runHost(host, "dump bytes\n"), 0);
    EXPECT_EQ(out_.str(), "{\"v\":\"a\xEF\xBF\xBD\"}\n");
}

TEST_F(HostInProcess, LaunchFailureExitsOne) {
    Host failing([] { return new ProbeApp(false); });
    EXPECT_EQ(runHost(failing, "dump scene\n"), 1);
    EXPECT_TRUE(out_.str().empty());
    EXPECT_NE(err_.str().find("failed to launch"), std::string::npos);

    Host none([] { return nullptr; });
    EXPECT_EQ(runHost(none, "dump scene\n"), 1);
    EXPECT_TRUE(out_.str().empty());
}

TEST_F(HostInProcess, TheScriptStopsWhenTheApplicationEndsItself) {
    Host host([] { return new ProbeApp(true); });
    ASSERT_EQ(runHost(host, "frames 1\ndump scene\nkey back\nframes 1\ndump scene\n"), 0);
    EXPECT_EQ(out_.str(), "{\"scene\":\"Scene\",\"stack\":[\"Scene\"]}\n");
    EXPECT_NE(err_.str().find("script stopped before line 5"), std::string::npos) << err_.str();
}

TEST_F(HostInProcess, TwoRunsInOneProcessStartClean) {
    Host host([] { return new ProbeApp(true); });
    ASSERT_EQ(runHost(host, "frames 5\ndump clock\n"), 0) << err_.str();
    std::string first = out_.str();
    ASSERT_EQ(runHost(host, "frames 5\ndump clock\n"), 0) << err_.str();
    EXPECT_EQ(out_.str(), first);
    EXPECT_NE(first.find("\"frames\":5"), std::string::npos) << first;
}

}  // namespace
