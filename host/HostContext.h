// Everything the desktop host runs the game on, made in one piece when a run
// starts and destroyed explicitly when it ends (Host.cpp): the engine
// context, the game context over it, and the host's stand-ins of the phone's
// service clients. The application object is the host's own and goes first.
//
// Shutdown order, the reverse of the members below:
//   1. the share and analytics stand-ins (their records), the channel;
//   2. the game context (GameContext.h: the scenes are drained first, then
//      the game's caches, the tables, the message bus);
//   3. the engine context (EngineContext.h: HTTP, the scenes and pool once
//      more, the caches, the director, the store, the files).
#pragma once

#include "AnalyticsClient.h"
#include "Channel.h"
#include "ShareClient.h"
#include "app/GameContext.h"
#include "engine/context/EngineContext.h"
#include "engine/platform/ServiceSlot.h"

class HostContext {
public:
    HostContext()
        : channel_(std::make_unique<Channel::Current>()),
          analytics_(std::unique_ptr<AnalyticsClient>(new AnalyticsClient())),
          share_(std::unique_ptr<ShareClient>(new ShareClient())) {}
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

private:
    engine::EngineContext engine_;
    GameContext game_;
    engine::ServiceSlot<Channel::Current> channel_;
    engine::ServiceSlot<AnalyticsClient> analytics_;
    engine::ServiceSlot<ShareClient> share_;
};
