/*
 * Loads the pay packs, taking apart the columns that hold several values in one cell. Packs are
 * stored by value in m_packs under their id.
 */
#include "data/PackPayConfigManager.h"

#include "data/AwardConfigManager.h"
#include "data/TableLoad.h"
#include "data/Util.h"

namespace {

// "x*y": a point only when both parts are there.
bool readPoint(const std::string& text, engine::Vec2& out) {
    // "10*20" gives (10, 20). With fewer than two parts `out` keeps its old value, so a pack's
    // point stays at its default.
    const std::vector<std::string> parts = Util::spilt(text, "*");
    if (parts.size() < 2) return false;
    out = engine::Vec2(static_cast<float>(Util::stoi(parts[0])), static_cast<float>(Util::stoi(parts[1])));
    return true;
}

}  // namespace

PackPayConfigManager::PackPayConfigManager(const char* path) { loadDataFromFile(path); }

int PackPayConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _payPackInfo p;
        p.id = row.getInt("ID", bounds::kId);
        p.price = row.getInt("PRICE", bounds::kAmount);
        p.prob = row.getInt("PROB", bounds::kWeight);
        p.time = row.getInt("TIME", bounds::kAmount);

        const std::vector<std::string> show = Util::spilt(row.getString("SHOWTIME"), "#");
        // "8#20" gives (8, 20), "8" alone gives (8, 0).
        if (show.size() > 0) p.showTime.first = Util::stoi(show[0]);
        if (show.size() > 1) p.showTime.second = Util::stoi(show[1]);

        const std::vector<std::string> ui = Util::spilt(row.getString("UI"), "#");
        if (!ui.empty()) p.picture = ui[0];
        // The points are read only when both are listed, as in "pic#10*20#30*40". A shorter cell
        // still sets the picture.
        if (ui.size() > 2) {
            readPoint(ui[1], p.point1);
            readPoint(ui[2], p.point2);
        }

        // The award table's "id*count#..." list: a pair needs both its id and its count.
        p.awards = AwardConfigManager::parseAwardList(row.getString("Award"), &row);
        // emplace() leaves an existing entry alone, so the first pack of an id wins.
        m_packs.emplace(p.id, std::move(p));
    });
}
