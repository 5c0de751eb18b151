#include "data/PropConfigManager.h"

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

PropConfigManager::PropConfigManager(const char* path) { loadDataFromFile(path); }

PropConfigManager::~PropConfigManager() {
    for (auto& entry : m_props) delete entry.second;
    m_props.clear();
}

int PropConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
        auto* p = new _prop();
        p->code = row.getInt("code");
        p->order = row.getInt("order");
        p->rate = row.getInt("rate");
        p->name = row.getString("name");
        p->type = row.getInt("type");
        p->parm = row.getString("parm");
        p->width = row.getFloat("width");
        p->height = row.getFloat("height");
        p->buy = row.getBool("buy");
        p->price = row.getInt("price");
        p->score = row.getInt("score");
        p->icon = row.getString("icon");
        p->note = row.getString("note");
        if (!m_props.emplace(p->code, p).second) delete p;
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}

_prop* PropConfigManager::getPropInfo(int code) const {
    auto it = m_props.find(code);
    return it != m_props.end() ? it->second : nullptr;
}
