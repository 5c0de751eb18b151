/*
 * Loads the shop's goods from a CSV file at construction and looks them up by id. Each row becomes
 * one _shopConfigInfo that m_goods takes over, so returned pointers are borrowed from this
 * manager.
 */
#include "data/ShopConfigManager.h"

#include "data/TableLoad.h"

ShopConfigManager::ShopConfigManager(const char* path) { loadDataFromCSV(path); }

ShopConfigManager::~ShopConfigManager() = default;

int ShopConfigManager::loadDataFromCSV(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto s = std::make_unique<_shopConfigInfo>();
        s->ID = row.getInt("ID", bounds::kId);
        // These four are read as numbers and cut to whole ones ("12.9" gives 12).
        s->Type = row.getInt("Type", bounds::kKind);
        s->Cost = row.getInt("Cost", bounds::kAmount);
        s->Get = row.getInt("Get", bounds::kAmount);
        s->LogoID = row.getInt("LogoID", bounds::kAmount);
        s->Discount = row.getInt("Discount", bounds::kAmount);
        m_goods.keepFirst(s->ID, std::move(s));
    });
}

// Null for an id that is not in the table, so test the result before use.
_shopConfigInfo* ShopConfigManager::getShopConfigInfo(int id) const { return m_goods.find(id); }
