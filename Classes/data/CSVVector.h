// A typed CSV table read as its rows in file order.
//
// File layout (lines end with "\r\n" only): line 0 free text, line 1 the
// column names, line 2 one type word per column ("bool", "int", "float",
// "string"), then one data row per line. Cells are the exact text between
// commas; empty lines are skipped.
#pragma once
#include <string>
#include <vector>
#include "engine/platform/Value.h"

class CSVVector {
public:
    using Rows = std::vector<engine::ValueMap>;

    // Appends the rows of the file; a missing file adds nothing.
    void initFromFile(const std::string& path);
    // Same, from text already in memory (fuzzing and tests).
    void initFromText(const std::string& text);
    const Rows& getData() const { return m_rows; }

private:
    Rows m_rows;
};
