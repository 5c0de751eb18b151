/*
 * Connects the host's dump names to callbacks that build their JSON when a dump is asked for, from
 * the bridge, the recording service clients and the live run. A separate function teaches the node
 * inspector one extra field for each demo node type.
 */
#include "ServiceDumps.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AnalyticsClient.h"
#include "DemoButton.h"
#include "DemoFormScene.h"
#include "DemoMenuScene.h"
#include "Host.h"
#include "HostBridge.h"
#include "NodeInspector.h"
#include "RunInspector.h"
#include "ShareClient.h"

namespace {

// Starts as an explicit array so that no calls come out as [] and not as null; the recorded order
// is kept.
nlohmann::json callsToJson(const std::vector<RecordedCall>& calls) {
    nlohmann::json out = nlohmann::json::array();
    for (const RecordedCall& c : calls) out.push_back({{"call", c.name}, {"args", c.args}});
    return out;
}

}  // namespace

void registerServiceDumps(Host& host, const HostBridge& bridge) {
    host.registerDump(
        "host", false,
        [&bridge](const std::string&) {
            return nlohmann::json{{"host", bridge.dump()}};
        },
        "the host app's side of the bridge: exit confirmation showing, videos and exits asked for");
    host.registerDump(
        "analytics", false,
        [](const std::string&) {
            // Looked up at dump time and not captured, so the dump reads the instance that is
            // current then.
            AnalyticsClient* a = AnalyticsClient::getInstance();
            return nlohmann::json{{"analytics", callsToJson(a->drainCalls())}, {"pumps", a->pumpCount()}};
        },
        "calls to the analytics stand-in since the last dump");
    host.registerDump(
        "share", false,
        [](const std::string&) {
            // Draining empties the client's list, so a second dump straight after the first shows
            // no calls.
            return nlohmann::json{{"share", callsToJson(ShareClient::getInstance()->drainCalls())}};
        },
        "calls to the share stand-in since the last dump");
    host.registerDump(
        "run", false, [](const std::string&) { return RunInspector::dump(); },
        "the live run: distance, camera, runner, segments, objects, stage, HUD, tallies");
}

// Each reader adds a single key to the object it is handed.
void addDemoNodeFields(NodeInspector& nodes) {
    nodes.add<DemoButton>([](const DemoButton& n, nlohmann::json& out) { out["text"] = n.getTitle(); });
    nodes.add<DemoMenuScene>([](const DemoMenuScene& n, nlohmann::json& out) { out["updates"] = n.getUpdates(); });
    nodes.add<DemoFormScene>(
        [](const DemoFormScene& n, nlohmann::json& out) { out["lastPressed"] = n.getLastPressed(); });
}
