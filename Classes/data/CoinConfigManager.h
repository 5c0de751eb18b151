// Coin kinds: "data/coin.csv". Kind 1 stands in for a code without a row.
#pragma once
#include <map>
#include <string>

#include "data/TableRows.h"

// Describes one coin kind and gives access to the loaded kinds by code; the manager's table takes
// over each record, so callers borrow the pointers they get and must not delete them.
struct _coin {
    int code = 0;
    std::string name;
    float width = 0.f;
    float height = 0.f;
    int energy = 0;
    int score = 0;
    std::string icon;
};

class CoinConfigManager {
public:
    explicit CoinConfigManager(const char* path);
    ~CoinConfigManager();
    CoinConfigManager(const CoinConfigManager&) = delete;
    CoinConfigManager& operator=(const CoinConfigManager&) = delete;

    int loadDataFromFile(const char* path);
    _coin* getCoinInfo(int code) const;
    const std::map<int, _coin*>& getCoinInfos() const { return m_coins.byId(); }

private:
    TableRows<_coin> m_coins;
};
