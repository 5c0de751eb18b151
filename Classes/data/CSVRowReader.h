// Reads the cells of one table row for a table manager. A missing column
// reads as 0, 0.0, false or "" and is counted, so the manager can report it
// once per table instead of once per row.
#pragma once
#include <map>
#include <string>
#include "engine/platform/Value.h"

class CSVRowReader {
public:
    // Column name -> number of rows that lacked it.
    using MissingColumns = std::map<std::string, int>;

    explicit CSVRowReader(const engine::ValueMap& row, MissingColumns* missing = nullptr)
        : m_row(row), m_missing(missing) {}

    bool has(const std::string& column) const;
    int getInt(const std::string& column) const;
    float getFloat(const std::string& column) const;
    bool getBool(const std::string& column) const;
    std::string getString(const std::string& column) const;
    // Optional columns: absent reads as `fallback`, without a report.
    int getIntOr(const std::string& column, int fallback) const;

    // One log line per column some rows lacked ("<table>: column X missing in N row(s)").
    static void reportMissingColumns(const char* table, const MissingColumns& missing);

private:
    const engine::Value* find(const std::string& column) const;

    const engine::ValueMap& m_row;
    MissingColumns* m_missing;
};
