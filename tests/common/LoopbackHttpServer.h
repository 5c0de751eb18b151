// A tiny HTTP server on 127.0.0.1 (a port the system picks) run by a test on
// its own threads: each request's target ("/path?query") goes to a handler
// that says what to answer. Every target asked for is recorded.
#pragma once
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
#include <utility>
#include <vector>

namespace loopback {

// Answers HTTP requests on the loopback interface with the reply a test's handler picks for each
// target. An acceptor thread starts one thread per connection, which reads the request head,
// records the target, calls the handler, then answers, closes or stays silent. Handlers can
// therefore run at the same time and must guard any state they share. The waiting loops watch a
// stop flag, which the destructor sets before it joins the threads.
struct Reply {
    enum class Kind { Answer, Close, Silent };
    Kind kind = Kind::Answer;
    std::string status = "200 OK";
    std::string body;
    static Reply answer(std::string status, std::string body) {
        return {Kind::Answer, std::move(status), std::move(body)};
    }
    // Closes the connection without a reply.
    static Reply close() { return {Kind::Close, "", ""}; }
    // Reads the request and never answers (until the server stops).
    static Reply silent() { return {Kind::Silent, "", ""}; }
};

class HttpServer {
public:
    using Handler = std::function<Reply(const std::string& target)>;

    explicit HttpServer(Handler handler) : handler_(std::move(handler)) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose; getsockname below reads back the choice.
        addr.sin_port = 0;
        // On failure port_ stays 0 and no acceptor starts, which is why the destructor tests
        // joinable().
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~HttpServer() {
        // The order matters: the flag ends the loops, joining the acceptor means no more threads
        // are added, and only then are the connection threads joined. A handler that blocks holds
        // this up.
        stop_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& t : handlers_) t.join();
        ::close(listenFd_);
    }

    // The threads capture `this`, so the server must stay where it was built.
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return root() + path; }

    // Returns a copy taken under the lock, so it can be called while requests are still arriving.
    std::vector<std::string> targets() const {
        std::lock_guard<std::mutex> lock(targetMutex_);
        return targets_;
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            // The 20 ms timeout bounds how long a stop goes unnoticed when nobody connects.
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
        // Stops at the blank line that ends the headers; a request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t sp1 = request.find(' ');
        const size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so this takes 6 characters from 4:
        // "/a?b=1". Without two spaces the target is empty, and it is still recorded and handled.
        const std::string target = sp2 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            std::lock_guard<std::mutex> lock(targetMutex_);
            // Recorded before the handler runs, so a client that has its reply finds its target in
            // targets().
            targets_.push_back(target);
        }
        const Reply r = handler_(target);
        if (r.kind == Reply::Kind::Answer) {
            send(fd, r.status, r.body);
        } else if (r.kind == Reply::Kind::Silent) {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);
    }

    static void send(int fd, const std::string& status, const std::string& body) {
        const std::string head = "HTTP/1.1 " + status +
                                 "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        const std::string all = head + body;
        size_t sent = 0;
        while (sent < all.size()) {
            // May take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished client
            // into an error return instead of a SIGPIPE that would end the test program.
            const ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
    }

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
    // Separate from mutex_, which the destructor holds while joining: a connection thread needing
    // that same lock to record its target would never finish.
    mutable std::mutex targetMutex_;
    std::vector<std::string> targets_;
};

}  // namespace loopback
