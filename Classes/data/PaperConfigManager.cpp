#include "data/PaperConfigManager.h"

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"

PaperConfigManager::PaperConfigManager(const char* path) { loadDataFromFile(path); }

PaperConfigManager::~PaperConfigManager() {
    for (auto& entry : m_questions) delete entry.second;
    m_questions.clear();
}

int PaperConfigManager::loadDataFromFile(const char* path) {
    if (!path) return 0;
    CSVMap table;
    table.initFromFile(path);
    CSVRowReader::MissingColumns missing;
    for (int key : table.getSortedKeys()) {
        CSVRowReader row(table.getData().at(key), &missing);
        auto* q = new _question();
        q->ID = row.getInt("ID");
        q->Number = row.getInt("Number");
        q->Question = row.getString("Question");
        q->Answer1 = row.getString("Answer1");
        q->Answer2 = row.getString("Answer2");
        q->Answer3 = row.getString("Answer3");
        q->Answer4 = row.getString("Answer4");
        if (!m_questions.emplace(q->ID, q).second) delete q;
    }
    CSVRowReader::reportMissingColumns(path, missing);
    return 1;
}
