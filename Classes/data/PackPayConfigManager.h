// Pay packs offered by the offer popup: "data/packa.csv".
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/Types.h"

// ID mod 10.
enum PackKind { PACK_REGULAR = 0, PACK_DISCOUNT = 1 };

struct _payPackInfo {
    int id = 0;
    int price = 0;  // price code: 1 diamonds, 2 coins, 3 free
    int prob = 0;   // weight when packs are drawn
    int time = 0;   // purchase limit; below 1 none
    std::pair<int, int> showTime{0, 0};
    std::string picture;
    engine::Vec2 point1;
    engine::Vec2 point2;
    std::vector<std::pair<int, int>> awards;  // (award id, count)
};

class PackPayConfigManager {
public:
    explicit PackPayConfigManager(const char* path);

    int loadDataFromFile(const char* path);
    const std::map<int, _payPackInfo>& getPackInfo() const { return m_packs; }

private:
    std::map<int, _payPackInfo> m_packs;
};
