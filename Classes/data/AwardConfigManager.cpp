#include "data/AwardConfigManager.h"

#include "data/TableLoad.h"
#include "data/Util.h"

AwardConfigManager::AwardConfigManager(const char* path) { loadDataFromFile(path); }

std::vector<std::pair<int, int>> AwardConfigManager::parseAwardList(const std::string& text) {
    std::vector<std::pair<int, int>> list;
    for (const std::string& item : Util::spilt(text, "#")) {
        const std::vector<std::string> parts = Util::spilt(item, "*");
        if (parts.size() < 2) continue;
        list.emplace_back(Util::stoi(parts[0]), Util::stoi(parts[1]));
    }
    return list;
}

int AwardConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _award a;
        a.ID = row.getInt("ID");
        a.PROB = row.getInt("PROB");
        a.ICO = row.getString("ICO");
        a.Award = parseAwardList(row.getString("Award"));
        m_awards[a.ID] = std::move(a);
    });
}
