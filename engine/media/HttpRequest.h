// One HTTP GET request for HttpClient.
//
// The callback's target (usually the node whose member the callback calls)
// is retained from HttpClient::send until the callback has run, so a reply
// that arrives after its popup was closed still finds a live object.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    // Defaults: 10 s to connect, 30 s in all, 1 MiB of body.
    static constexpr double kDefaultConnectTimeout = 10.0;
    static constexpr double kDefaultTimeout = 30.0;
    static constexpr size_t kDefaultMaxResponseBytes = 1u << 20;

    static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Extra header lines ("Accept: text/plain").
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    // Seconds; values <= 0 keep the default.
    void setConnectTimeout(double seconds) { connectTimeout_ = seconds > 0 ? seconds : kDefaultConnectTimeout; }
    double getConnectTimeout() const { return connectTimeout_; }
    void setTimeout(double seconds) { timeout_ = seconds > 0 ? seconds : kDefaultTimeout; }
    double getTimeout() const { return timeout_; }
    // A longer body fails the request. 0 keeps the default.
    void setMaxResponseSize(size_t bytes) { maxResponse_ = bytes ? bytes : kDefaultMaxResponseBytes; }
    size_t getMaxResponseSize() const { return maxResponse_; }

    // The completion callback, run on the game thread. `target` (may be
    // null) is kept alive until then.
    void setResponseCallback(Ref* target, Callback callback);
    void setResponseCallback(Callback callback) { setResponseCallback(nullptr, std::move(callback)); }
    const Callback& getCallback() const { return callback_; }
    Ref* getTarget() const { return target_.get(); }
    // Called by the client after the callback; drops the target.
    void releaseTarget() { target_.reset(); }

private:
    HttpRequest() = default;
    Type type_ = Type::GET;
    std::string url_;
    std::string tag_;
    std::vector<std::string> headers_;
    double connectTimeout_ = kDefaultConnectTimeout;
    double timeout_ = kDefaultTimeout;
    size_t maxResponse_ = kDefaultMaxResponseBytes;
    Callback callback_;
    RefPtr<Ref> target_;
};

}  // namespace engine
