/*
 * Reads the award table into a map keyed by row ID, turning each row's award text into pairs of
 * award id and count. The text parser is static and needs no loaded table; called without a row,
 * it returns the numbers unbounded.
 */
#include "data/AwardConfigManager.h"

#include "data/TableLoad.h"
#include "data/Util.h"

AwardConfigManager::AwardConfigManager(const char* path) { loadDataFromFile(path); }

std::vector<std::pair<int, int>> AwardConfigManager::parseAwardList(const std::string& text, const CSVRowReader* row) {
    std::vector<std::pair<int, int>> list;
    for (const std::string& item : Util::spilt(text, "#")) {
        const std::vector<std::string> parts = Util::spilt(item, "*");
        if (parts.size() < 2) continue;
        const int id = Util::stoi(parts[0]);
        const int count = Util::stoi(parts[1]);
        if (row)
            list.emplace_back(row->boundInt(id, "Award", bounds::kId), row->boundInt(count, "Award", bounds::kAmount));
        else list.emplace_back(id, count);
    }
    return list;
}

int AwardConfigManager::loadDataFromFile(const char* path) {
    // The map is not emptied first: loading again overwrites rows of the same ID and keeps the
    // others.
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _award a;
        a.ID = row.getInt("ID", bounds::kId);
        a.PROB = row.getInt("PROB", bounds::kWeight);
        a.ICO = row.getString("ICO");
        a.Award = parseAwardList(row.getString("Award"), &row);
        m_awards[a.ID] = std::move(a);
    });
}
