// The HTTP client against a tiny HTTP server on 127.0.0.1 run by the test:
// replies, error statuses, failures, and callbacks on the game thread with
// their target kept alive.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/LoopbackHttpServer.h"
#include "engine/core/Director.h"
#include "engine/media/HttpClient.h"
#include "engine/core/Ref.h"
#include "engine/media/MediaSupport.h"

using namespace engine;

namespace {

// Answers by path:
//   /ok      200 "hello"        /missing 404 "nope"
//   /big     200, 64 KiB        /silent  reads the request, never answers
//   /close   closes the connection without a reply
class LoopbackServer : public loopback::HttpServer {
public:
    LoopbackServer() : HttpServer(&route) {}

private:
    static loopback::Reply route(const std::string& path) {
        using loopback::Reply;
        if (path == "/ok") return Reply::answer("200 OK", "hello");
        if (path == "/missing") return Reply::answer("404 Not Found", "nope");
        if (path == "/big") return Reply::answer("200 OK", std::string(64 * 1024, 'x'));
        if (path == "/silent") return Reply::silent();
        return Reply::close();
    }
};

// A port nobody listens on: bound once, then closed.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

struct Reply {
    bool called = false;
    bool succeeded = false;
    long code = -1;
    std::string body;
    std::string error;
    std::thread::id thread;
    HttpRequest* request = nullptr;
};

class HttpTest : public media_test::MediaAssetsTest {
protected:
    void SetUp() override {
        MediaAssetsTest::SetUp();
        Director::getInstance()->reset();
        HttpClient::destroyInstance();
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        Director::getInstance()->reset();
        MediaAssetsTest::TearDown();
    }

    HttpRequest* get(const std::string& url, Reply& out, Ref* target = nullptr) {
        HttpRequest* r = HttpRequest::create();
        r->setUrl(url);
        r->setTag("t");
        r->setResponseCallback(target, [&out](HttpClient*, HttpResponse* response) {
            out.called = true;
            out.succeeded = response->isSucceed();
            out.code = response->getResponseCode();
            out.body = response->getResponseData();
            out.error = response->getErrorBuffer();
            out.thread = std::this_thread::get_id();
            out.request = response->getHttpRequest();
        });
        return r;
    }

    // Runs frames until `done` holds; the bound only stops a broken test
    // from hanging (about 10 s of wall time).
    static bool runFramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            Director::getInstance()->mainLoop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    LoopbackServer server;
};

TEST_F(HttpTest, NormalReplyArrivesOnTheGameThread) {
    ASSERT_NE(server.port(), 0);
    Reply reply;
    HttpRequest* request = get(server.url("/ok"), reply);
    HttpClient::getInstance()->send(request);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 1);
    ASSERT_TRUE(runFramesUntil([&] { return reply.called; }));
    EXPECT_TRUE(reply.succeeded) << reply.error;
    EXPECT_EQ(reply.code, 200);
    EXPECT_EQ(reply.body, "hello");
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.thread, std::this_thread::get_id());
    EXPECT_EQ(reply.request, request);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0);
}

TEST_F(HttpTest, NoCallbackWithoutFrames) {
    Reply reply;
    HttpClient::getInstance()->send(get(server.url("/ok"), reply));
    // Whatever the worker has finished meanwhile, nothing reaches the game
    // before a frame runs the queued tasks.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(reply.called);
    ASSERT_TRUE(runFramesUntil([&] { return reply.called; }));
    EXPECT_TRUE(reply.succeeded);
}

TEST_F(HttpTest, ErrorStatusIsAReplyNotAFailure) {
    Reply reply;
    HttpClient::getInstance()->send(get(server.url("/missing"), reply));
    ASSERT_TRUE(runFramesUntil([&] { return reply.called; }));
    EXPECT_TRUE(reply.succeeded);
    EXPECT_EQ(reply.code, 404);
    EXPECT_EQ(reply.body, "nope");
}

struct FailureCase {
    const char* what;
    std::function<std::string(const LoopbackServer&)> url;
    double timeout;
    size_t maxBytes;
};

TEST_F(HttpTest, FailuresAreReportedAsFailures) {
    const std::vector<FailureCase> cases = {
        {"unreachable host",
         [](const LoopbackServer&) { return "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok"; }, 5.0, 0},
        {"silent server (time-out)", [](const LoopbackServer& s) { return s.url("/silent"); }, 0.3, 0},
        {"oversized body", [](const LoopbackServer& s) { return s.url("/big"); }, 5.0, 1024},
        {"connection closed without a reply", [](const LoopbackServer& s) { return s.url("/close"); }, 5.0, 0},
        {"no URL", [](const LoopbackServer&) { return std::string(); }, 5.0, 0},
        {"not an http URL", [](const LoopbackServer&) { return std::string("file:///etc/passwd"); }, 5.0, 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reply reply;
        HttpRequest* r = get(c.url(server), reply);
        r->setTimeout(c.timeout);
        r->setConnectTimeout(c.timeout);
        r->setMaxResponseSize(c.maxBytes);
        HttpClient::getInstance()->send(r);
        ASSERT_TRUE(runFramesUntil([&] { return reply.called; }));
        EXPECT_FALSE(reply.succeeded);
        EXPECT_EQ(reply.body, "");
        EXPECT_NE(reply.error, "");
        EXPECT_EQ(reply.thread, std::this_thread::get_id());
    }
}

TEST_F(HttpTest, AFailedRequestLogsItsHostAndPathOnly) {
    // Credentials, a gift code and a fragment that must never reach the log.
    const std::string url = "http://player:s3cret@127.0.0.1:" + std::to_string(closedPort()) +
                            "/exchange/redeem?code=GIFT-1234&key=k9#frag";
    Reply reply;
    HttpClient::getInstance()->send(get(url, reply));
    ASSERT_TRUE(runFramesUntil([&] { return reply.called; }));
    EXPECT_FALSE(reply.succeeded);
    std::vector<std::string> lines;
    for (const std::string& l : logs.lines)
        if (l.find("http:") != std::string::npos) lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("http: GET 127.0.0.1/exchange/redeem failed: "), std::string::npos) << lines[0];
    for (const char* secret : {"player", "s3cret", "GIFT", "1234", "code=", "k9", "frag", "?"})
        EXPECT_EQ(lines[0].find(secret), std::string::npos) << secret << " in " << lines[0];
    EXPECT_EQ(HttpClient::urlForLog(""), "(no URL)");
    EXPECT_EQ(HttpClient::urlForLog("::not a url::"), "(not a URL)");
    EXPECT_EQ(HttpClient::urlForLog("https://example.com"), "example.com/");
}

class Owner : public Ref {
public:
    explicit Owner(bool* destroyed) : destroyed_(destroyed) {}
    ~Owner() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

TEST_F(HttpTest, CallbackTargetStaysAliveUntilTheCallbackHasRun) {
    bool destroyed = false;
    auto* owner = new Owner(&destroyed);
    bool ownerAliveInCallback = false;
    HttpRequest* r = HttpRequest::create();
    r->setUrl(server.url("/ok"));
    bool called = false;
    r->setResponseCallback(owner, [&](HttpClient*, HttpResponse* response) {
        called = true;
        ownerAliveInCallback = !destroyed && response->getHttpRequest()->getTarget() == owner;
    });
    HttpClient::getInstance()->send(r);
    owner->release();  // the popup is closed: only the request holds it now
    // The reply may come back within the first frame, so the owner's life is
    // checked inside the callback rather than after a fixed number of frames.
    ASSERT_TRUE(runFramesUntil([&] { return called; }));
    EXPECT_TRUE(ownerAliveInCallback);
    // Released once the callback has run.
    Director::getInstance()->mainLoop();
    EXPECT_TRUE(destroyed);
}

TEST_F(HttpTest, DestroyingTheClientReleasesRequestsInFlight) {
    bool destroyed = false;
    auto* owner = new Owner(&destroyed);
    Reply reply;
    HttpRequest* r = get(server.url("/silent"), reply, owner);
    HttpClient::getInstance()->send(r);
    owner->release();
    Director::getInstance()->mainLoop();
    HttpClient::destroyInstance();
    for (int i = 0; i < 3; ++i) Director::getInstance()->mainLoop();
    EXPECT_FALSE(reply.called);
    EXPECT_TRUE(destroyed);
}

TEST_F(HttpTest, AReplyDroppedBeforeItRunsStillReleasesItsTarget) {
    // Hold the game-thread deliveries instead of queueing them, then throw
    // them away unrun, as a director reset does with its queue.
    std::mutex mutex;
    std::vector<std::function<void()>> held;
    HttpClient::getInstance()->setDeliverer([&](std::function<void()> task) {
        std::lock_guard<std::mutex> lock(mutex);
        held.push_back(std::move(task));
    });
    bool destroyed = false;
    auto* owner = new Owner(&destroyed);
    Reply reply;
    HttpClient::getInstance()->send(get(server.url("/ok"), reply, owner));
    owner->release();
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!held.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_FALSE(destroyed);
    held.clear();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(reply.called);
}

}  // namespace
