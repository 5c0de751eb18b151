/*
 * Records share calls as text and plays a result back on request. The setters only append to the
 * recording; openShare also stores a callback, and respond later passes a result to it. Draining
 * the recording leaves that callback in place, so a result can still be delivered afterwards.
 */
#include "ShareClient.h"

#include "engine/platform/ServiceSlot.h"

ShareClient* ShareClient::getInstance() { return engine::ServiceSlot<ShareClient>::current(); }

void ShareClient::create(const std::string& appKey) { calls_.push_back({"create", {redacted(appKey)}}); }

void ShareClient::setQQApp(const std::string& appId, const std::string& appKey) {
    calls_.push_back({"setQQApp", {appId, redacted(appKey)}});
}

void ShareClient::setWeChatApp(const std::string& appId, const std::string& appSecret) {
    calls_.push_back({"setWeChatApp", {appId, redacted(appSecret)}});
}

void ShareClient::setRenrenApp(const std::string& appId, const std::string& appKey, const std::string& appSecret) {
    calls_.push_back({"setRenrenApp", {appId, redacted(appKey), redacted(appSecret)}});
}

void ShareClient::setLogEnabled(bool enabled) { calls_.push_back({"setLogEnabled", {enabled ? "true" : "false"}}); }

void ShareClient::setTargetUrl(const std::string& url) { calls_.push_back({"setTargetUrl", {url}}); }

// One argument per code, in the given order; an empty list is still recorded, with no arguments.
void ShareClient::setPlatforms(const std::vector<int>& platformCodes) {
    RecordedCall call{"setPlatforms", {}};
    for (int code : platformCodes) call.args.push_back(std::to_string(code));
    calls_.push_back(std::move(call));
}

void ShareClient::setSingleSignOn(int platformCode, const std::string& redirectUrl) {
    calls_.push_back({"setSingleSignOn", {std::to_string(platformCode), redirectUrl}});
}

void ShareClient::setPlatformContent(int platformCode, const std::string& text, const std::string& picture,
                                     const std::string& title, const std::string& link) {
    calls_.push_back({"setPlatformContent", {std::to_string(platformCode), text, picture, title, link}});
}

// The callback is stored before the listener is told, so a listener that calls respond at once
// reaches the new callback and not the previous one.
void ShareClient::openShare(const std::string& text, const std::string& picture, ResultCallback callback) {
    calls_.push_back({"openShare", {text, picture}});
    callback_ = std::move(callback);
    if (openListener_) openListener_();
}

// False before the first openShare and after reset. Since the callback stays, one share can be
// given several results, such as 100 and then 200.
bool ShareClient::respond(int platformCode, int status, const std::string& message) {
    if (!callback_) return false;
    // A copy: the callback may open another share and replace callback_.
    ResultCallback cb = callback_;
    cb(platformCode, status, message);
    return true;
}

std::vector<RecordedCall> ShareClient::drainCalls() {
    std::vector<RecordedCall> out;
    // The swap hands the whole list over without copying and leaves calls_ empty for the next
    // round.
    out.swap(calls_);
    return out;
}

// Drops the listener too, so it must be set again before an openShare can be noticed.
void ShareClient::reset() {
    calls_.clear();
    callback_ = nullptr;
    openListener_ = nullptr;
}
