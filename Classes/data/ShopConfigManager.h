// The shop's goods: "data/shop.csv".
#pragma once
#include <map>

#include "data/TableRows.h"

// The `Type` column: 1 a coin pack, anything else a diamond pack.
enum ShopGoodsType { SHOP_GOODS_COIN = 1, SHOP_GOODS_DIAMOND = 2 };

struct _shopConfigInfo {
    int ID = -1;
    int Type = -1;
    int Cost = -1;
    int Get = -1;
    int LogoID = -1;
    int Discount = 100;  // tenths; up to 99 shows a discount badge
};

class ShopConfigManager {
public:
    explicit ShopConfigManager(const char* path);
    ~ShopConfigManager();
    ShopConfigManager(const ShopConfigManager&) = delete;
    ShopConfigManager& operator=(const ShopConfigManager&) = delete;

    int loadDataFromCSV(const char* path);
    _shopConfigInfo* getShopConfigInfo(int id) const;
    const std::map<int, _shopConfigInfo*>& getShopInfos() const { return m_goods.byId(); }

private:
    TableRows<_shopConfigInfo> m_goods;
};
