// Desktop stand-in for the social share client.
//
// No panel opens and nothing is posted: every call is recorded in order, for
// the host's `dump share` and for tests. The result of the last opened share
// panel is delivered by `respond`, as the real client's result callback
// would be (status 100 started, 200 shared, anything else failed); the host
// calls `respond` from its own thread while the game thread waits.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "RecordedCall.h"

class ShareClient {
public:
    // (platform code, status code, message)
    using ResultCallback = std::function<void(int, int, const std::string&)>;

    static ShareClient* getInstance();

    // Each setter is recorded under its own name with its arguments as text;
    // keys and secrets only as their length (redacted), never their value.
    void create(const std::string& appKey);
    void setQQApp(const std::string& appId, const std::string& appKey);
    void setWeChatApp(const std::string& appId, const std::string& appSecret);
    void setRenrenApp(const std::string& appId, const std::string& appKey, const std::string& appSecret);
    void setLogEnabled(bool enabled);
    void setTargetUrl(const std::string& url);
    void setPlatforms(const std::vector<int>& platformCodes);
    void setSingleSignOn(int platformCode, const std::string& redirectUrl);
    void setPlatformContent(int platformCode, const std::string& text, const std::string& picture,
                            const std::string& title, const std::string& link);
    // Records ("openShare", {text, picture}) and keeps the callback for `respond`.
    void openShare(const std::string& text, const std::string& picture, ResultCallback callback);
    // Told at each openShare (the window shows the host's share dialog then).
    void setOpenListener(std::function<void()> listener) { openListener_ = std::move(listener); }

    // Delivers a result to the callback of the last `openShare`; false when
    // no share was opened. The callback is kept, like the real client's.
    bool respond(int platformCode, int status, const std::string& message);

    std::vector<RecordedCall> drainCalls();
    const std::vector<RecordedCall>& calls() const { return calls_; }

    // Back to a fresh context's state. For tests.
    void reset();

private:
    friend class HostContext;
    ShareClient() = default;

    std::vector<RecordedCall> calls_;
    ResultCallback callback_;
    std::function<void()> openListener_;
};
