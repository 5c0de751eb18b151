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
class LoopbackServer {
public:
    LoopbackServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackServer() {
        stop_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& t : handlers_) t.join();
        ::close(listenFd_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            handlers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t sp1 = request.find(' ');
        const size_t sp2 = request.find(' ', sp1 + 1);
        const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        if (path == "/ok") {
            reply(fd, "200 OK", "hello");
        } else if (path == "/missing") {
            reply(fd, "404 Not Found", "nope");
        } else if (path == "/big") {
            reply(fd, "200 OK", std::string(64 * 1024, 'x'));
        } else if (path == "/silent") {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);  // "/close" and everything else: no reply
    }

    static void reply(int fd, const std::string& status, const std::string& body) {
        const std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        const std::string all = head + body;
        size_t sent = 0;
        while (sent < all.size()) {
            const ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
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
        {"unreachable host", [](const LoopbackServer&) { return "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok"; }, 5.0, 0},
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
    Director::getInstance()->mainLoop();
    EXPECT_FALSE(destroyed);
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
