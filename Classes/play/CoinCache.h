// The process-wide coin pool: a collected or passed coin goes back to the
// free list and is reinitialised for the next coin instead of being freed.
#pragma once
#include <map>

#include "engine/core/Ref.h"

class Coin;

class CoinCache {
public:
    static CoinCache* getInstance();
    ~CoinCache();

    // The last free coin, or a new one (constructed, not initialised).
    Coin* construct();
    // Back to the free list; a null coin or one this pool did not make is ignored.
    void destruct(Coin* coin);

    size_t getCoinCount() const { return m_allCoins.size(); }
    size_t getFreeCount() const { return m_freeCoins.size(); }
    bool isFree(Coin* coin) const { return m_freeCoins.contains(coin); }

private:
    CoinCache() = default;
    std::map<const Coin*, engine::RefPtr<Coin>> m_allCoins;  // every coin made, for the process
    engine::RefVector<Coin> m_freeCoins;
};
