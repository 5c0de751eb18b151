// The outcome of an HttpRequest, handed to its callback on the game thread.
//
// isSucceed() is false when no complete reply arrived: the host could not
// be reached, the connection closed early, a time-out passed, or the body
// was longer than the request allows. An HTTP error status (404, 500) is a
// reply: isSucceed() is true and getResponseCode() says which.
#pragma once
#include <string>

#include "engine/media/HttpRequest.h"
#include "engine/core/Ref.h"

namespace engine {

class HttpResponse : public Ref {
public:
    // Autoreleased; retains the request.
    static HttpResponse* create(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return request_.get(); }
    bool isSucceed() const { return succeeded_; }
    // The HTTP status; 0 when none was received.
    long getResponseCode() const { return code_; }
    // The body (empty on failure).
    const std::string& getResponseData() const { return body_; }
    // Why the request failed ("" on success).
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool v) { succeeded_ = v; }
    void setResponseCode(long code) { code_ = code; }
    void setResponseData(std::string body) { body_ = std::move(body); }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

private:
    HttpResponse() = default;
    RefPtr<HttpRequest> request_;
    bool succeeded_ = false;
    long code_ = 0;
    std::string body_;
    std::string error_;
};

}  // namespace engine
