/*
 * Loads the prop table from a CSV file when constructed, then answers lookups by code. Each row
 * becomes one _prop owned by m_props, so the raw pointers handed out are borrowed and must not
 * outlive this manager.
 */
#include "data/PropConfigManager.h"

#include "data/TableLoad.h"

PropConfigManager::PropConfigManager(const char* path) { loadDataFromFile(path); }

PropConfigManager::~PropConfigManager() = default;

int PropConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto p = std::make_unique<_prop>();
        p->code = row.getInt("code", bounds::kCode);
        p->order = row.getInt("order", bounds::kKind);
        p->rate = row.getInt("rate", bounds::kWeight);
        p->name = row.getString("name");
        p->type = row.getInt("type", bounds::kKind);
        p->parm = row.getString("parm");
        p->width = row.getFloat("width", bounds::kSize);
        p->height = row.getFloat("height", bounds::kSize);
        p->buy = row.getBool("buy");
        p->price = row.getInt("price", bounds::kAmount);
        p->score = row.getInt("score", bounds::kAmount);
        p->icon = row.getString("icon");
        p->note = row.getString("note");
        m_props.keepFirst(p->code, std::move(p));
    });
}

// Null when the table has no row for the code; callers such as RunOnceDataManager::addRelay test
// for it.
_prop* PropConfigManager::getPropInfo(int code) const { return m_props.find(code); }
