/*
 * Loads the coin table in the constructor through the shared table loader, which hands each row to
 * a callback that builds one record; lookups then read the stored rows.
 */
#include "data/CoinConfigManager.h"

#include "data/TableLoad.h"

CoinConfigManager::CoinConfigManager(const char* path) { loadDataFromFile(path); }

CoinConfigManager::~CoinConfigManager() = default;

int CoinConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadInFileOrder(path, [this](const CSVRowReader& row) {
        auto c = std::make_unique<_coin>();
        c->code = row.getInt("code", bounds::kCode);
        c->name = row.getString("name");
        c->width = row.getFloat("width", bounds::kSize);
        c->height = row.getFloat("height", bounds::kSize);
        c->energy = row.getInt("energy", bounds::kAmount);
        c->score = row.getInt("score", bounds::kAmount);
        c->icon = row.getString("icon");
        // The key is the code after clamping, so a row with code -5 is filed under 0.
        m_coins.keepFirst(c->code, std::move(c));
    });
}

_coin* CoinConfigManager::getCoinInfo(int code) const { return m_coins.find(code); }
