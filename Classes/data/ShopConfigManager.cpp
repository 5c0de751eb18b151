#include "data/ShopConfigManager.h"

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

ShopConfigManager::ShopConfigManager(const char* path) { loadDataFromCSV(path); }

ShopConfigManager::~ShopConfigManager() {
    for (auto& entry : m_goods) delete entry.second;
    m_goods.clear();
}

int ShopConfigManager::loadDataFromCSV(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
        auto* s = new _shopConfigInfo();
        s->ID = row.getInt("ID");
        // These four are read as numbers and cut to whole ones ("12.9" gives 12).
        s->Type = static_cast<int>(row.getFloat("Type"));
        s->Cost = static_cast<int>(row.getFloat("Cost"));
        s->Get = static_cast<int>(row.getFloat("Get"));
        s->LogoID = static_cast<int>(row.getFloat("LogoID"));
        s->Discount = row.getInt("Discount");
        if (!m_goods.emplace(s->ID, s).second) delete s;
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

_shopConfigInfo* ShopConfigManager::getShopConfigInfo(int id) const {
    auto it = m_goods.find(id);
    return it != m_goods.end() ? it->second : nullptr;
}
