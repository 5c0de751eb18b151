// The host class in-process: the dump registry, launch failures, a dumper
// that throws, how a drag is spread over frames, and the HTTP client at
// shutdown.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Host.h"
#include "common/RunnerProcess.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/media/HttpClient.h"
#include "engine/media/HttpRequest.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

namespace {

namespace fs = std::filesystem;

// The smallest application the host can run: one empty scene, or a refused launch when built with
// false.
class ProbeApp : public engine::Application {
public:
    explicit ProbeApp(bool launches) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        // Refuses before any scene exists, so a failed launch leaves the director nothing to run.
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

// Records every touch step with the frame that delivered it.
class TouchProbeApp : public engine::Application {
public:
    // The frame is the director's total at delivery, which lets a test tell steps that share a
    // frame from steps spread over several.
    struct Step {
        std::string phase;
        float x, y;
        uint64_t frame;
    };
    // The vector belongs to the test and has to outlive the run, since every touch is appended
    // through this pointer.
    explicit TouchProbeApp(std::vector<Step>* steps) : steps_(steps) {}
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Each listener below gets its own copy of this lambda, and each copy holds this, so the
        // application must be there as long as touches can arrive.
        auto record = [this](const char* phase, engine::Touch* t) {
            steps_->push_back(
                {phase, t->getLocation().x, t->getLocation().y, engine::Director::getInstance()->getTotalFrames()});
        };
        // Returning true claims the touch; a one-by-one listener that returned false would get
        // neither its moves nor its end.
        touches->onTouchBegan = [record](engine::Touch* t, engine::Event*) {
            record("began", t);
            return true;
        };
        touches->onTouchMoved = [record](engine::Touch* t, engine::Event*) { record("moved", t); };
        touches->onTouchEnded = [record](engine::Touch* t, engine::Event*) { record("ended", t); };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }

private:
    std::vector<Step>* steps_;
};

// A listening socket on 127.0.0.1 that never accepts: a request to it stays
// in flight until its time-out.
class SilentServer {
public:
    // The port is left at 0 in the address, so the system picks a free one and getsockname reads
    // it back. Tests running side by side therefore don't clash. If any step fails port_ stays 0,
    // which is what ok() looks at.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // Listening is enough for a client to connect: the system completes the connection into
        // the backlog without an accept. The client then waits for a reply that never comes,
        // instead of failing at once.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    bool ok() const { return port_ != 0; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A callback target that reports its own destruction.
class Owner : public engine::Ref {
public:
    // The flag is written from the destructor, so the bool must outlive the last reference to this
    // object.
    explicit Owner(bool* destroyed) : destroyed_(destroyed) {}
    ~Owner() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

// Sends one slow request at launch, its callback target held only by the request.
class HttpProbeApp : public ProbeApp {
public:
    HttpProbeApp(std::string url, bool* destroyed, bool* answered)
        : ProbeApp(true), url_(std::move(url)), destroyed_(destroyed), answered_(answered) {}
    bool applicationDidFinishLaunching() override {
        // The base class launches first so that a scene is running before the request goes out.
        if (!ProbeApp::applicationDidFinishLaunching()) return false;
        auto* owner = new Owner(destroyed_);
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl(url_);
        // Sixty seconds is far longer than the few frames the test runs, so the time-out cannot
        // end the request first.
        request->setTimeout(60);
        // The pointer is copied to a local so that the callback captures it alone and not this;
        // the request may outlast the application.
        bool* answered = answered_;
        request->setResponseCallback(owner,
                                     [answered](engine::HttpClient*, engine::HttpResponse*) { *answered = true; });
        engine::HttpClient::getInstance()->send(request);
        // Gives up the reference that came with new. The request's own is then the last one, so
        // destroyed turns true exactly when the request is let go.
        owner->release();
        return true;
    }

private:
    std::string url_;
    bool* destroyed_;
    bool* answered_;
};

// Runs a Host inside the test process, which leaves the engine's singletons behind for the next
// test; TearDown resets the director for that reason.
class HostInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = runnerprocess::makeTempDir("host_test");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        runnerprocess::removeTree(root_);
    }

    // Empties both streams first, so a test that runs twice sees only the latest output. The data
    // folder is kept between runs of one test. Returns the host's exit status.
    int runHost(Host& host, const std::string& script) {
        fs::path p = root_ / "script.txt";
        runnerprocess::writeText(p, script);
        out_.str("");
        err_.str("");
        return host.main({"--headless", "--script", p.string(), "--data-dir", (root_ / "data").string()}, out_, err_);
    }

    fs::path root_;
    std::ostringstream out_, err_;
};

TEST_F(HostInProcess, BuiltInDumpCatalog) {
    Host host([] { return new ProbeApp(true); });
    Script::DumpCatalog c = host.dumpCatalog();
    for (const char* name : {"scene", "tree", "sounds", "analytics", "share", "clock"}) {
        // Checked before the lookup because operator[] on a map would quietly add a missing name,
        // with default values.
        ASSERT_TRUE(c.count(name)) << name;
        EXPECT_FALSE(c[name].takesArgument) << name;
    }
    ASSERT_TRUE(c.count("store"));
    EXPECT_TRUE(c["store"].takesArgument);
}

TEST_F(HostInProcess, RegisteredDumpRunsWithItsArgument) {
    Host host([] { return new ProbeApp(true); });
    // The name is not registered yet, so the script is refused with status 2. The same host
    // accepts it once registerDump has been called.
    EXPECT_EQ(runHost(host, "dump probe x\n"), 2);
    EXPECT_NE(err_.str().find("unknown dump 'probe'"), std::string::npos) << err_.str();

    std::vector<std::string> seen;
    host.registerDump("probe", true, [&](const std::string& arg) {
        seen.push_back(arg);
        return nlohmann::json{{"probe", arg}, {"frames", engine::Director::getInstance()->getTotalFrames()}};
    });
    // The argument is the rest of the line, spaces included: "a b" arrives as one string and not
    // as two.
    ASSERT_EQ(runHost(host, "frames 3\ndump probe a b\ndump scene\n"), 0) << err_.str();
    EXPECT_EQ(seen, std::vector<std::string>{"a b"});
    // nlohmann::json keeps object keys sorted, so "frames" is printed before "probe" although the
    // dumper names them the other way round.
    EXPECT_EQ(out_.str(), "{\"frames\":3,\"probe\":\"a b\"}\n{\"scene\":\"Scene\",\"stack\":[\"Scene\"]}\n");
}

TEST_F(HostInProcess, AThrowingDumperPrintsAnErrorLineAndTheScriptGoesOn) {
    Host host([] { return new ProbeApp(true); });
    // The return type is written out because the body only throws; it would otherwise be deduced
    // as void and not fit a dumper.
    host.registerDump("broken", false,
                      [](const std::string&) -> nlohmann::json { throw std::runtime_error("no data"); });
    ASSERT_EQ(runHost(host, "dump broken\ndump scene\n"), 0);
    EXPECT_EQ(out_.str(),
              "{\"dump\":\"broken\",\"error\":\"no data\"}\n"
              "{\"scene\":\"Scene\",\"stack\":[\"Scene\"]}\n");
}

TEST_F(HostInProcess, InvalidUtf8InADumpIsReplacedNotThrown) {
    Host host([] { return new ProbeApp(true); });
    // The byte 0xff can't occur in UTF-8, and the JSON library throws on it by default when
    // writing. The output holds EF BF BD instead, the encoding of the replacement character
    // U+FFFD.
    host.registerDump("bytes", false, [](const std::string&) { return nlohmann::json{{"v", "a\xff"}}; });
    ASSERT_EQ(runHost(host, "dump bytes\n"), 0);
    EXPECT_EQ(out_.str(), "{\"v\":\"a\xEF\xBF\xBD\"}\n");
}

TEST_F(HostInProcess, LaunchFailureExitsOne) {
    Host failing([] { return new ProbeApp(false); });
    EXPECT_EQ(runHost(failing, "dump scene\n"), 1);
    EXPECT_TRUE(out_.str().empty());
    EXPECT_NE(err_.str().find("failed to launch"), std::string::npos);

    // A factory that returns null counts as a failed launch too: status 1 and no output.
    Host none([] { return nullptr; });
    EXPECT_EQ(runHost(none, "dump scene\n"), 1);
    EXPECT_TRUE(out_.str().empty());
}

TEST_F(HostInProcess, HelpListsEveryOptionCommandAndDump) {
    Host host([] { return new ProbeApp(true); });
    host.registerDump(
        "bytes", true, [](const std::string&) { return nlohmann::json::object(); }, "raw bytes");
    for (const char* flag : {"-h", "--help"}) {
        out_.str("");
        ASSERT_EQ(host.main({flag}, out_, err_), 0) << flag;
        const std::string help = out_.str();
        // The newline and two spaces in the search tie the name to the start of a help line, so a
        // mention inside other text doesn't count.
        for (const std::string& name : Script::commandNames())
            EXPECT_NE(help.find("\n  " + name + " "), std::string::npos) << flag << ": command " << name;
        for (const auto& [name, form] : host.dumpCatalog())
            EXPECT_NE(help.find("\n  dump " + name + (form.takesArgument ? " ARG" : "")), std::string::npos)
                << flag << ": dump " << name;
        const size_t bytes = help.find("dump bytes ARG");
        ASSERT_NE(bytes, std::string::npos) << help;
        // Both searches start at the dump's name. The description must come before the next
        // newline, which puts it on the same line; if it were absent, npos would fail the
        // comparison.
        EXPECT_LT(help.find("raw bytes", bytes), help.find('\n', bytes)) << "a dump's line says what it is";
        for (const char* option :
             {"--headless", "--script", "--data-dir", "--resources", "--channel", "--clock", "--start-run", "--demo"})
            EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST_F(HostInProcess, AnApplicationEndThatCouldNotSaveExitsOne) {
    // Launches like ProbeApp, but reports a failure when the application ends.
    struct Unsaved : ProbeApp {
        Unsaved() : ProbeApp(true) {}
        int applicationWillTerminate() override { return 1; }
    };
    Host host([] { return new Unsaved(); });
    // The script itself ran well and its dump is printed; the 1 comes from
    // applicationWillTerminate alone.
    EXPECT_EQ(runHost(host, "frames 1\ndump scene\n"), 1);
    EXPECT_EQ(out_.str(), "{\"scene\":\"Scene\",\"stack\":[\"Scene\"]}\n");
    EXPECT_EQ(err_.str(), "") << "the failed save has logged its own line";
}

TEST_F(HostInProcess, TheScriptStopsWhenTheApplicationEndsItself) {
    Host host([] { return new ProbeApp(true); });
    ASSERT_EQ(runHost(host, "frames 1\ndump scene\nkey back\nframes 1\ndump scene\n"), 0);
    EXPECT_EQ(out_.str(), "{\"scene\":\"Scene\",\"stack\":[\"Scene\"]}\n");
    EXPECT_NE(err_.str().find("script stopped before line 5"), std::string::npos) << err_.str();
}

// The profile keeps its times in ints: a clock move past 2^31 - 1 stops there, saying so.
TEST_F(HostInProcess, AClockMovePastTheLatestTimeStopsAtIt) {
    Host host([] { return new ProbeApp(true); });
    // 2147483000 + 1000 is 2147484000, which is 353 too far, so the clock is set to 2147483647.
    // From there +10 cannot move it, and both dumps show the same time. Neither line fails the
    // script; each only leaves a message.
    ASSERT_EQ(runHost(host, "clock =2147483000\nclock +1000\ndump clock\nclock +10\ndump clock\n"), 0) << err_.str();
    EXPECT_EQ(runnerprocess::textLines(out_.str()).size(), 2u) << out_.str();
    for (const std::string& line : runnerprocess::textLines(out_.str()))
        EXPECT_DOUBLE_EQ(runnerprocess::parseLine(line)["clock"].get<double>(), 2147483647.0) << line;
    EXPECT_NE(err_.str().find("line 2: 'clock +1000' would pass 2147483647"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("line 4: 'clock +10' would pass"), std::string::npos) << err_.str();
}

TEST_F(HostInProcess, TwoRunsInOneProcessStartClean) {
    Host host([] { return new ProbeApp(true); });
    ASSERT_EQ(runHost(host, "frames 5\ndump clock\n"), 0) << err_.str();
    std::string first = out_.str();
    // The same host and data folder are used again. A frame count or clock carried over from the
    // first run would show here, for instance as 10 frames instead of 5.
    ASSERT_EQ(runHost(host, "frames 5\ndump clock\n"), 0) << err_.str();
    EXPECT_EQ(out_.str(), first);
    EXPECT_NE(first.find("\"frames\":5"), std::string::npos) << first;
}

TEST_F(HostInProcess, DragSpreadsItsMovesOverItsOwnFrames) {
    std::vector<TouchProbeApp::Step> steps;
    Host host([&] { return new TouchProbeApp(&steps); });
    ASSERT_EQ(runHost(host, "frames 1\ndrag 100 100 200 300 4\ndump clock\nframes 2\n"), 0) << err_.str();
    // The drag ran its 4 frames: the dump comes after frame 5.
    EXPECT_NE(out_.str().find("\"frames\":5"), std::string::npos) << out_.str();
    // One began, four moves and one ended: the number of frames given to the drag is also its
    // number of moves.
    ASSERT_EQ(steps.size(), 6u);
    const std::vector<std::string> phases = {"began", "moved", "moved", "moved", "moved", "ended"};
    // Each move covers a quarter of the way, (200 - 100) / 4 = 25 across and (300 - 100) / 4 = 50
    // up. The first move is already one step along, and the end repeats the last position.
    const float xs[] = {100, 125, 150, 175, 200, 200};
    const float ys[] = {100, 150, 200, 250, 300, 300};
    // Frame 1 passes before the drag. The touch begins and makes its first move in frame 2, then
    // moves once a frame; the last move and the end share frame 5.
    const uint64_t frames[] = {2, 2, 3, 4, 5, 5};
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].phase, phases[i]) << i;
        EXPECT_FLOAT_EQ(steps[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(steps[i].y, ys[i]) << i;
        EXPECT_EQ(steps[i].frame, frames[i]) << i;
    }
}

TEST_F(HostInProcess, OneFrameDragAndATapBeforeItKeepTheirOrder) {
    std::vector<TouchProbeApp::Step> steps;
    Host host([&] { return new TouchProbeApp(&steps); });
    // The script has no frames command: the drag brings its own single frame, and the tap waiting
    // before it is delivered in that frame too.
    ASSERT_EQ(runHost(host, "tap 5 5\ndrag 10 20 30 40 1\n"), 0) << err_.str();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].phase, "began");
    EXPECT_EQ(steps[1].phase, "ended");
    EXPECT_FLOAT_EQ(steps[1].x, 5);
    EXPECT_EQ(steps[2].phase, "began");
    EXPECT_FLOAT_EQ(steps[2].x, 10);
    EXPECT_EQ(steps[3].phase, "moved");
    // With one frame there is one move, and it goes the whole way to 40.
    EXPECT_FLOAT_EQ(steps[3].y, 40);
    EXPECT_EQ(steps[4].phase, "ended");
    for (const auto& step : steps) EXPECT_EQ(step.frame, 1u) << step.phase;
}

TEST_F(HostInProcess, TypeWithoutAFocusedFieldOnlyTellsTheErrorStream) {
    Host host([] { return new ProbeApp(true); });
    // Typing with no field focused is not a script error: the status stays 0 and the dump on the
    // next line still runs.
    ASSERT_EQ(runHost(host, "frames 1\ntype hello\ndump scene\n"), 0) << err_.str();
    EXPECT_EQ(out_.str(), "{\"scene\":\"Scene\",\"stack\":[\"Scene\"]}\n");
    EXPECT_NE(err_.str().find("line 2: no text field has the keyboard"), std::string::npos) << err_.str();
}

TEST_F(HostInProcess, ShutdownStopsTheHttpClientAndReleasesRequestsInFlight) {
    // Declared before the host so that it is destroyed after it; the socket stays open through
    // both runs.
    SilentServer server;
    ASSERT_TRUE(server.ok());
    bool destroyed = false, answered = false;
    Host host([&] { return new HttpProbeApp(server.url(), &destroyed, &answered); });
    // Three frames end long before the request's time-out, so shutdown finds it still in flight.
    ASSERT_EQ(runHost(host, "frames 3\n"), 0) << err_.str();
    // The request was still waiting: the client let it go unanswered, and
    // with it the callback's target.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(answered);
    // A later run gets a fresh client.
    destroyed = false;
    // The second run sends a new request with a new Owner. The flag was cleared above, so true
    // here means this request was let go as well.
    ASSERT_EQ(runHost(host, "frames 1\n"), 0) << err_.str();
    EXPECT_TRUE(destroyed);
}

}  // namespace
