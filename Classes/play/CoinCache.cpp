#include "play/CoinCache.h"

#include "play/Coin.h"

CoinCache* CoinCache::getInstance() {
    static CoinCache instance;
    return &instance;
}

CoinCache::~CoinCache() {
    m_freeCoins.clear();
    m_allCoins.clear();
}

Coin* CoinCache::construct() {
    if (m_freeCoins.empty()) {
        Coin* coin = Coin::construct();
        m_allCoins.emplace(coin, engine::RefPtr<Coin>::adopt(coin));
        return coin;
    }
    Coin* coin = m_freeCoins.back();
    // The pool's own reference keeps it alive once the free list lets go.
    m_freeCoins.erase(m_freeCoins.size() - 1);
    return coin;
}

void CoinCache::destruct(Coin* coin) {
    if (!coin || !m_allCoins.count(coin)) return;
    m_freeCoins.pushBack(coin);
}
