// The game's services, owned in one place. The host makes it after the
// engine context (and before the application object), and destroys it
// explicitly before the engine context; each service's getInstance() (or
// get()) returns this context's member.
//
// Shutdown order: first
//   1. the engine is drained: the director drops its scenes (every screen,
//      popup and run with them: their destructors still reach the message
//      bus, the coin pool and the tables) and drains the autorelease pool;
// then the members, in the reverse of their order below:
//   2. the installed hooks: the popup table's stand-in, the host bridge's
//      methods and the shell's exit (what they hold goes with them), the
//      host's video switch asked by the relay offers, the run's flow into
//      the shell's scenes;
//   3. the state the game's objects share for as long as the context lives:
//      the relay's video wait, the head bar's countdown accumulator, the
//      bad-word list of the change-name dialog, the last floor column;
//   4. the background maps and carries, the effect pool (its free effects),
//      the coin pool (its coins), the coin
//      patterns, the parsed map segments;
//   5. the service keys, the host's service delegates;
//   6. the sound files and looping effects, the random names;
//   7. the tables and the profile (normally already gone: the application's
//      last step saves the profile and destroys them);
//   8. the widget message bus.
// The engine context goes after this one.
#pragma once

#include "app/RelayScene.h"
#include "app/UiPopupTable.h"
#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserRandomName.h"
#include "data/Util.h"
#include "engine/platform/ServiceSlot.h"
#include "kit/CChangeName.h"
#include "kit/CHeadTabLayout.h"
#include "kit/MyJNI.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "kit/ServiceSettings.h"
#include "play/CBGLayer.h"
#include "play/CoinCache.h"
#include "play/CoinGroupConfig.h"
#include "play/EffectPool.h"
#include "play/MapLayer.h"
#include "play/RunFlow.h"
#include "play/MapCache.h"

class GameContext {
public:
    GameContext();
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

private:
    engine::ServiceSlot<CUiManage> bus_;
    engine::LazyServiceSlot<DataManager> data_;  // made by the first getInstance (the loading scene)
    engine::ServiceSlot<UserRandomName::State> names_;
    engine::ServiceSlot<Util::Sounds> sounds_;
    engine::ServiceSlot<SDKDelegateUmengMobClick::Clients> clients_;
    engine::ServiceSlot<ServiceSettings> settings_;  // read on first use
    engine::ServiceSlot<MapCache> maps_;
    engine::ServiceSlot<CoinGroupConfigCache> coinGroups_;
    engine::ServiceSlot<CoinCache> coins_;
    engine::ServiceSlot<EffectPool> effects_;
    engine::ServiceSlot<CBGLayer::Shared> backgrounds_;
    engine::ServiceSlot<MapLayer::FloorColumn> floorColumn_;
    engine::ServiceSlot<BadWords> badWords_;
    engine::ServiceSlot<CHeadTabLayout::Shared> headTimer_;
    engine::ServiceSlot<RelayScene::VideoWait> relayWait_;
    engine::ServiceSlot<RunFlow::Installed> runFlow_;
    engine::ServiceSlot<RunOnceDataManager::Hooks> adsAllowed_;
    engine::ServiceSlot<MyJNI::Hooks> bridge_;
    engine::ServiceSlot<UiPopupTable::Hooks> popupTable_;
};
