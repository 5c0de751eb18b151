#include "data/CoinConfigManager.h"

#include "data/TableLoad.h"

CoinConfigManager::CoinConfigManager(const char* path) { loadDataFromFile(path); }

CoinConfigManager::~CoinConfigManager() { TableLoad::deleteOwned(m_coins); }

int CoinConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadInFileOrder(path, [this](const CSVRowReader& row) {
        auto* c = new _coin();
        c->code = row.getInt("code");
        c->name = row.getString("name");
        c->width = row.getFloat("width");
        c->height = row.getFloat("height");
        c->energy = row.getInt("energy");
        c->score = row.getInt("score");
        c->icon = row.getString("icon");
        TableLoad::keepFirst(m_coins, c->code, c);
    });
}

_coin* CoinConfigManager::getCoinInfo(int code) const { return TableLoad::findOwned(m_coins, code); }
