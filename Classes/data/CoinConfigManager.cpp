#include "data/CoinConfigManager.h"

#include "data/CSVRowReader.h"
#include "data/CSVVector.h"

CoinConfigManager::CoinConfigManager(const char* path) { loadDataFromFile(path); }

CoinConfigManager::~CoinConfigManager() {
    for (auto& entry : m_coins) delete entry.second;
    m_coins.clear();
}

int CoinConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVVector table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (const engine::ValueMap& cells : table.getData()) {
        CSVRowReader row(cells, &missing);
        auto* c = new _coin();
        c->code = row.getInt("code");
        c->name = row.getString("name");
        c->width = row.getFloat("width");
        c->height = row.getFloat("height");
        c->energy = row.getInt("energy");
        c->score = row.getInt("score");
        c->icon = row.getString("icon");
        if (!m_coins.emplace(c->code, c).second) delete c;
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

_coin* CoinConfigManager::getCoinInfo(int code) const {
    auto it = m_coins.find(code);
    return it != m_coins.end() ? it->second : nullptr;
}
