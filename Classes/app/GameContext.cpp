/*
 * Builds the game's services together and ties their lifetime to this one object. Teardown has two
 * stages: the destructor's body empties the engine of game nodes, then the members go by
 * themselves.
 */
#include "app/GameContext.h"

#include "engine/core/Director.h"
#include "play/Coin.h"

// The data registry's slot has no entry here because it is filled later, on first request.
GameContext::GameContext()
    : bus_(std::make_unique<CUiManage>()),
      names_(std::make_unique<UserRandomName::State>()),
      sounds_(std::make_unique<Util::Sounds>()),
      clients_(std::make_unique<SDKDelegateUmengMobClick::Clients>()),
      settings_(std::make_unique<ServiceSettings>()),
      maps_(std::make_unique<MapCache>()),
      coinGroups_(std::make_unique<CoinGroupConfigCache>()),
      coins_(std::make_unique<CoinCache>()),
      effects_(std::make_unique<EffectPool>()),
      backgrounds_(std::make_unique<CBGLayer::Shared>()),
      floorColumn_(std::make_unique<MapLayer::FloorColumn>()),
      badWords_(std::make_unique<BadWords>()),
      headTimer_(std::make_unique<CHeadTabLayout::Shared>()),
      relayWait_(std::make_unique<RelayScene::VideoWait>()),
      runFlow_(std::make_unique<RunFlow::Installed>()),
      adsAllowed_(std::make_unique<RunOnceDataManager::Hooks>()),
      bridge_(std::make_unique<MyJNI::Hooks>()),
      popupTable_(std::make_unique<UiPopupTable::Hooks>()) {}

// The reset has to stay in the body, which runs before any member is destroyed. Without a director
// it is skipped.
GameContext::~GameContext() {
    // The game's nodes go while every service they reach is still here (the
    // reset ends with the autorelease pool drained).
    if (engine::Director* director = engine::Director::getInstance()) director->reset();
}
