/*
 * Runs GET requests on one libcurl worker thread and hands the outcomes back as tasks. send()
 * copies what a transfer needs into a Job and queues it; run() picks it up, start() gives it a
 * curl handle, and deliver() turns the finished transfer into a Result that a task passes to the
 * callback. The incoming queue, the stop flag and the deliverer are shared under one mutex, while
 * active_ belongs to the worker until shutdown() has joined it. Destruction must stop the worker
 * first and then release the requests it left behind.
 */
#include "engine/media/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"

namespace engine {

namespace {

// What the worker knows of a request: copies only, so it never touches a Ref.
struct Job {
    // One reference, detached by send() and adopted back on the game thread;
    // opaque on the worker, which never touches a count.
    HttpRequest* request = nullptr;
    std::string url;
    std::vector<std::string> headers;
    long connectMs = 0;
    long totalMs = 0;
    size_t maxBytes = 0;

    // From here on the fields are the worker's: start() sets the handle and the header list,
    // onBody() fills the body, and finish() frees the first two.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;
    // Lets deliver() tell onBody()'s own abort from a real write error.
    bool overflow = false;
    char error[CURL_ERROR_SIZE] = {};
};

struct Result {
    bool ok = false;
    long code = 0;
    std::string body;
    std::string error;
};

// Appends a chunk, or refuses it whole when it would pass the cap: with a cap of 1000 and 900
// bytes held, 100 more still fit but 101 abort. curl takes a return value other than n as a write
// error and ends the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    if (job->body.size() + n > job->maxBytes) {
        job->overflow = true;
        return 0;  // aborts the transfer
    }
    job->body.append(data, n);
    return n;
}

// The floor of 1 ms matters, because curl reads a time-out of 0 as its own default or as no limit.
// 0.0004 s becomes 1 ms and two days become 86400000 ms, which a 32-bit long still holds.
long toMs(double seconds) { return static_cast<long>(std::clamp(seconds, 0.001, 24.0 * 3600.0) * 1000.0); }

}  // namespace

class HttpClient::Worker {
public:
    // `alive` lets deliveries that outlive the client skip their callbacks.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    explicit Worker(HttpClient* owner) : owner_(owner) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Started in the body, once the members are built: thread_ is declared before the mutex
        // and the queues, so a start in the initialiser list would let run() use them unbuilt.
        thread_ = std::thread([this] { run(); });
    }

    // Stops and joins the thread; what was in flight becomes abandoned.
    void shutdown() {
        // A second call finds the thread already joined and returns, so ~HttpClient() and then
        // ~Worker() can both call this.
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        // Ends a poll that could otherwise sleep for up to a second before run() sees stop_.
        curl_multi_wakeup(multi_);
        thread_.join();
        // active_ may be touched from this thread only because the worker has been joined.
        for (auto& job : active_) finish(*job, false);
        active_.clear();
    }

    ~Worker() {
        shutdown();
        curl_multi_cleanup(multi_);
    }

    void setDeliverer(Deliverer d) {
        std::lock_guard<std::mutex> lock(mutex_);
        deliverer_ = std::move(d);
    }

    void add(std::unique_ptr<Job> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        curl_multi_wakeup(multi_);
    }

    // Requests never started or never finished, handed back after the
    // worker stopped so the game thread can release them.
    std::vector<HttpRequest*> takeAbandoned() {
        std::vector<HttpRequest*> out;
        // Takes no lock, so shutdown() must have run first; it also adds the active requests to
        // this list.
        std::swap(out, abandoned_);
        for (auto& job : incoming_) out.push_back(job->request);
        incoming_.clear();
        return out;
    }

private:
    void start(std::unique_ptr<Job> job) {
        CURL* e = curl_easy_init();
        job->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, job->connectMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job->totalMs);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A 302 therefore comes back as an ordinary reply with that code.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
        // curl keeps raw pointers into the Job, so the Job must stay at one address while the
        // handle lives. Moving the unique_ptr into active_ does not move the Job itself.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, job.get());
        for (const std::string& h : job->headers) job->headerList = curl_slist_append(job->headerList, h.c_str());
        if (job->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headerList);
        curl_multi_add_handle(multi_, e);
        active_.push_back(std::move(job));
    }

    void run() {
        while (true) {
            std::deque<std::unique_ptr<Job>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) return;
                // Takes the whole queue in one swap, so add() does not wait while the handles are
                // set up.
                fresh.swap(incoming_);
            }
            for (auto& job : fresh) start(std::move(job));
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Job* job = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&job));
                // Read before deliver(): msg becomes invalid once finish() removes the easy handle
                // from the multi handle.
                const CURLcode code = msg->data.result;
                auto it = std::find_if(active_.begin(), active_.end(), [job](const auto& p) { return p.get() == job; });
                if (it == active_.end()) continue;
                // Ownership leaves active_ before the erase, so the Job outlives its entry and
                // shutdown() cannot finish it a second time.
                std::unique_ptr<Job> owned = std::move(*it);
                active_.erase(it);
                deliver(*owned, code);
            }
            // Sleeps until a socket is ready, a curl timer is due, a wakeup arrives or a second
            // has passed.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    // The handle leaves the multi handle before its cleanup, and the header list goes last because
    // the handle refers to it. With `keep` true the caller must still pass the request's reference
    // on.
    void finish(Job& job, bool keep) {
        curl_multi_remove_handle(multi_, job.easy);
        curl_easy_cleanup(job.easy);
        curl_slist_free_all(job.headerList);
        job.easy = nullptr;
        job.headerList = nullptr;
        if (!keep) abandoned_.push_back(job.request);
    }

    void deliver(Job& job, CURLcode code) {
        Result r;
        // Must come before finish(), which destroys the handle.
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &r.code);
        // Tested first, because an overflow also arrives as a failing code, whose own text would
        // only speak of a write error.
        if (job.overflow) {
            r.error = "response larger than " + std::to_string(job.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = job.error[0] ? job.error : curl_easy_strerror(code);
        } else {
            r.ok = true;
            r.body = std::move(job.body);
        }
        finish(job, true);
        Deliverer d;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Copied under the lock but called outside it, so the deliverer can take locks of its
            // own or replace itself without a deadlock.
            d = deliverer_;
        }
        HttpRequest* request = job.request;
        if (!d) {
            std::lock_guard<std::mutex> lock(mutex_);
            abandoned_.push_back(request);
            return;
        }
        // The task owns the request's retains: a task thrown away unrun (a
        // director reset) still releases the request and its target.
        std::shared_ptr<HttpRequest> held(request,
                                          [](HttpRequest* q) { RefPtr<HttpRequest>::adopt(q)->releaseTarget(); });
        std::weak_ptr<int> token = alive;
        auto task = [held, token, client = owner_, r = std::move(r)]() mutable {
            // Game thread. The token lives as long as the client.
            if (token.expired()) return;
            HttpRequest* sent = held.get();
            // Lowered before the callback, so a callback that reads getPendingCount() no longer
            // counts its own request.
            client->pending_ -= 1;
            HttpResponse* response = HttpResponse::create(sent);
            response->setSucceed(r.ok);
            response->setResponseCode(r.code);
            response->setResponseData(std::move(r.body));
            response->setErrorBuffer(std::move(r.error));
            if (!r.ok)
                log("http: GET %s failed: %s", urlForLog(sent->getUrl()).c_str(), response->getErrorBuffer().c_str());
            if (const auto& cb = sent->getCallback()) cb(client, response);
            held.reset();
        };
        d(std::move(task));
    }

    HttpClient* owner_;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    bool stop_ = false;
    Deliverer deliverer_;
    std::deque<std::unique_ptr<Job>> incoming_;
    std::vector<std::unique_ptr<Job>> active_;  // worker thread only
    std::vector<HttpRequest*> abandoned_;
};

std::string HttpClient::urlForLog(const std::string& url) {
    if (url.empty()) return "(no URL)";
    CURLU* parsed = curl_url();
    std::string out = "(not a URL)";
    char* host = nullptr;
    char* path = nullptr;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PATH, &path, 0) == CURLUE_OK)
        out = std::string(host) + path;
    // Both pointers stay null when an earlier step fails, and curl_free accepts null. `out`
    // already holds its own copy of the text.
    curl_free(host);
    curl_free(path);
    curl_url_cleanup(parsed);
    return out;
}

std::string HttpClient::escapeQueryValue(const std::string& text) {
    CURL* handle = curl_easy_init();
    if (!handle) return "";
    std::string out;
    // "a b&c" becomes "a%20b%26c". The result is curl's memory, hence the copy and the curl_free.
    if (char* escaped = curl_easy_escape(handle, text.data(), static_cast<int>(text.size()))) {
        out = escaped;
        curl_free(escaped);
    }
    curl_easy_cleanup(handle);
    return out;
}

HttpClient* HttpClient::getInstance() { return LazyServiceSlot<HttpClient>::instance(); }

void HttpClient::destroyInstance() { LazyServiceSlot<HttpClient>::end(); }

HttpClient::HttpClient() {
    worker_ = std::make_unique<Worker>(this);
    // The director of the context that made the client (it outlives the
    // client), not whichever is current when a reply arrives on the worker.
    Director* director = Director::getInstance();
    worker_->setDeliverer(
        [director](std::function<void()> task) { director->performFunctionInGameThread(std::move(task)); });
}

HttpClient::~HttpClient() {
    // Must come before takeAbandoned(): it joins the thread and moves the unfinished transfers to
    // the abandoned list.
    worker_->shutdown();
    // The requests the worker never finished still hold their retains (and
    // their targets'); this runs on the game thread, so release them here.
    for (HttpRequest* r : worker_->takeAbandoned()) RefPtr<HttpRequest>::adopt(r)->releaseTarget();
}

void HttpClient::setDeliverer(Deliverer deliverer) { worker_->setDeliverer(std::move(deliverer)); }

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    ++pending_;
    auto job = std::make_unique<Job>();
    // Takes a reference of its own, which the raw pointer in the Job then stands for. The settings
    // below are copied now, so later changes to the request do not reach the transfer.
    job->request = RefPtr<HttpRequest>(request).detach();
    job->url = request->getUrl();
    job->headers = request->getHeaders();
    job->connectMs = toMs(request->getConnectTimeout());
    job->totalMs = toMs(request->getTimeout());
    job->maxBytes = request->getMaxResponseSize();
    worker_->add(std::move(job));
}

}  // namespace engine
