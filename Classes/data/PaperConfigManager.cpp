/*
 * Loads the quiz questions when constructed and hands each row to m_questions, which keeps them by
 * ID.
 */
#include "data/PaperConfigManager.h"

#include "data/TableLoad.h"

PaperConfigManager::PaperConfigManager(const char* path) { loadDataFromFile(path); }

PaperConfigManager::~PaperConfigManager() = default;

int PaperConfigManager::loadDataFromFile(const char* path) {
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        auto q = std::make_unique<_question>();
        q->ID = row.getInt("ID", bounds::kId);
        q->Number = row.getInt("Number", bounds::kKind);
        q->Question = row.getString("Question");
        q->Answer1 = row.getString("Answer1");
        q->Answer2 = row.getString("Answer2");
        q->Answer3 = row.getString("Answer3");
        q->Answer4 = row.getString("Answer4");
        // The first question of a repeated ID stays. `q` is empty after the move.
        m_questions.keepFirst(q->ID, std::move(q));
    });
}
