// Quiz questions: "data/paper.csv".
#pragma once
#include <map>
#include <string>

#include "data/TableRows.h"

// One question with its four answers. The right one sits in a fixed slot, so the order shown to a
// player cannot simply follow the fields.
struct _question {
    int ID = 0;
    int Number = 0;  // 1, 2, 3: the level of paper C, B, A
    std::string Question;
    std::string Answer1;  // the right answer
    std::string Answer2;
    std::string Answer3;
    std::string Answer4;
};

class PaperConfigManager {
public:
    explicit PaperConfigManager(const char* path);
    ~PaperConfigManager();
    PaperConfigManager(const PaperConfigManager&) = delete;
    PaperConfigManager& operator=(const PaperConfigManager&) = delete;

    int loadDataFromFile(const char* path);
    // The map holds pointers to rows owned by this manager, valid only while it lives.
    const std::map<int, _question*>& getQueInfos() const { return m_questions.byId(); }

private:
    TableRows<_question> m_questions;
};
