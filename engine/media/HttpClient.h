// The HTTP client: GET requests on libcurl, run on one worker thread (curl's
// multi interface, so slow requests do not hold up others), with each
// completion callback delivered on the game thread through the director's
// perform-in-game-thread queue, i.e. at the start of a later frame.
//
// Every request has a connect and a total time-out, a cap on the body size,
// and no signals; only http and https URLs are fetched and redirects are
// not followed. The request and its callback target are retained from send()
// until the callback has run.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/media/HttpRequest.h"
#include "engine/media/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    // The current context's client, made (and its worker started) on the
    // first call; nullptr outside every context.
    static HttpClient* getInstance();
    // Stops the context's client (requests in flight are abandoned, their
    // callbacks never run) and releases what it holds. Game thread only. The
    // next getInstance() makes a fresh client.
    static void destroyInstance();

    // Queues the request. Game thread only. A request without a URL fails
    // (its callback still runs, on a later frame).
    void send(HttpRequest* request);

    // `text` percent-encoded by libcurl for use as one query value (letters,
    // digits and "-._~" pass unchanged). Empty when curl cannot encode it.
    static std::string escapeQueryValue(const std::string& text);

    // `url` as a log line may show it: the host and the path, without the
    // scheme's user and password, the port, the query or the fragment (a gift
    // code, a key). "(no URL)" or "(not a URL)" when there is none to show.
    static std::string urlForLog(const std::string& url);

    // Requests sent whose callbacks have not run yet.
    int getPendingCount() const { return pending_; }

    // Where finished requests are handed to the game thread. The default is
    // the director's perform-in-game-thread queue; tests may replace it.
    using Deliverer = std::function<void(std::function<void()>)>;
    void setDeliverer(Deliverer deliverer);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // As destroyInstance() describes; only the owning context's slot ends a client.
    ~HttpClient();

private:
    friend class EngineContext;
    HttpClient();
    class Worker;
    std::unique_ptr<Worker> worker_;
    int pending_ = 0;
    friend class Worker;
};

}  // namespace engine
