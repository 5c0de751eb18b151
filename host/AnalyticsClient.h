// Desktop stand-in for the analytics service client.
//
// Nothing is sent anywhere: every call is recorded in order, for the host's
// `dump analytics` and for tests. The per-frame pump the game schedules is
// only counted, so the record stays readable. Game thread only.
#pragma once
#include <string>
#include <vector>

#include "RecordedCall.h"

class AnalyticsClient {
public:
    static AnalyticsClient* getInstance();

    // Recorded as ("start", {the key redacted, channel}); a second start is recorded too.
    void start(const std::string& appKey, const std::string& channel);
    void enterBackground();  // ("background", {})
    void enterForeground();  // ("foreground", {})
    void end();              // ("end", {})

    // The client's delegate update, due every frame once started.
    void pump() { ++pumps_; }
    unsigned long pumpCount() const { return pumps_; }

    bool isStarted() const { return started_; }

    // Every call since the last drain, oldest first; clears the record.
    std::vector<RecordedCall> drainCalls();
    const std::vector<RecordedCall>& calls() const { return calls_; }

    // Back to a fresh context's state. For tests.
    void reset();

private:
    friend class HostContext;
    AnalyticsClient() = default;

    std::vector<RecordedCall> calls_;
    unsigned long pumps_ = 0;
    bool started_ = false;
};
