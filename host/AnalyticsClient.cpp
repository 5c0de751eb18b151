/*
 * Keeps an in-memory record of analytics calls in the order they came; drainCalls hands it over,
 * and the instance comes from a service slot.
 */
#include "AnalyticsClient.h"

#include "engine/platform/ServiceSlot.h"

AnalyticsClient* AnalyticsClient::getInstance() { return engine::ServiceSlot<AnalyticsClient>::current(); }

void AnalyticsClient::start(const std::string& appKey, const std::string& channel) {
    started_ = true;
    calls_.push_back({"start", {redacted(appKey), channel}});
}

void AnalyticsClient::enterBackground() { calls_.push_back({"background", {}}); }

void AnalyticsClient::enterForeground() { calls_.push_back({"foreground", {}}); }

void AnalyticsClient::end() {
    started_ = false;
    calls_.push_back({"end", {}});
}

// The swap leaves calls_ empty, so a second drain straight after returns nothing; started_ and the
// pump count stay as they were.
std::vector<RecordedCall> AnalyticsClient::drainCalls() {
    std::vector<RecordedCall> out;
    out.swap(calls_);
    return out;
}

void AnalyticsClient::reset() {
    calls_.clear();
    pumps_ = 0;
    started_ = false;
}
