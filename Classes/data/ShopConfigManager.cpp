#include "data/ShopConfigManager.h"

#include "data/TableLoad.h"

ShopConfigManager::ShopConfigManager(const char* path) { loadDataFromCSV(path); }

ShopConfigManager::~ShopConfigManager() { TableLoad::deleteOwned(m_goods); }

int ShopConfigManager::loadDataFromCSV(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto* s = new _shopConfigInfo();
        s->ID = row.getInt("ID");
        // These four are read as numbers and cut to whole ones ("12.9" gives 12).
        s->Type = static_cast<int>(row.getFloat("Type"));
        s->Cost = static_cast<int>(row.getFloat("Cost"));
        s->Get = static_cast<int>(row.getFloat("Get"));
        s->LogoID = static_cast<int>(row.getFloat("LogoID"));
        s->Discount = row.getInt("Discount");
        TableLoad::keepFirst(m_goods, s->ID, s);
    });
}

_shopConfigInfo* ShopConfigManager::getShopConfigInfo(int id) const { return TableLoad::findOwned(m_goods, id); }
