// Reads the cells of one table row for a table manager. A missing column
// reads as 0, 0.0, false or "" and is counted, so the manager can report it
// once per table instead of once per row.
//
// Numeric columns the game computes with are read into a range (`Bound`): a
// value outside it, NaN and infinities included, is clamped, with one log line
// naming the table, the row and the column. The ranges keep every sum and
// product the run and the menus make of table values far from overflowing.
#pragma once
#include <map>
#include <string>
#include "engine/platform/Value.h"

// A sane range of a numeric column.
struct Bound {
    double lo;
    double hi;
};

namespace bounds {
// Codes and ids the game multiplies by 100 and adds a kind to (task keys, level rows).
inline constexpr Bound kCode{0, 2e7};
// Counts, prices, scores, weights, life, energy, price and award codes.
inline constexpr Bound kAmount{0, 1e9};
// Percent bonuses: down to -100 (nothing left), up to ten thousand times.
inline constexpr Bound kPercent{-100, 1e6};
// Keys and encoded numbers nothing multiplies (level rows, tasks, awards, shop items).
inline constexpr Bound kId{0, 2e9};
// The object code a task watches; the run counts it under code * 100 + type. -1 watches any object.
inline constexpr Bound kObject{-1, 2e7};
// Draw weights: a draw puts weight copies of a row into its pool.
inline constexpr Bound kWeight{0, 1e5};
// Levels of a role, skill or rival (level rows are owner * 100 + level).
inline constexpr Bound kLevel{0, 99};
// Small choices (types, kinds, difficulty), which the game compares only.
inline constexpr Bound kKind{-1e6, 1e6};
// Sizes of collision boxes and widths per life point, in design pixels: a few screens at most.
inline constexpr Bound kSize{0, 1e4};
// Distances and speeds without a sign, in design pixels (per second).
inline constexpr Bound kLength{0, 1e6};
// Signed positions, offsets, speeds and accelerations, and angles in degrees.
inline constexpr Bound kSigned{-1e6, 1e6};
// Durations in seconds.
inline constexpr Bound kSeconds{0, 1e6};
// Scale factors (parallax, bounce, stage speed).
inline constexpr Bound kFactor{-100, 100};
}  // namespace bounds

class CSVRowReader {
public:
    // Column name -> number of rows that lacked it.
    using MissingColumns = std::map<std::string, int>;

    // `table` and `row` name the row in the log lines of a clamped value.
    explicit CSVRowReader(const engine::ValueMap& row, MissingColumns* missing = nullptr, const char* table = "table",
                          int rowNumber = 0)
        : m_row(row), m_missing(missing), m_table(table ? table : "table"), m_rowNumber(rowNumber) {}

    bool has(const std::string& column) const;
    int getInt(const std::string& column) const;
    float getFloat(const std::string& column) const;
    bool getBool(const std::string& column) const;
    std::string getString(const std::string& column) const;
    // Optional columns: absent reads as `fallback`, without a report.
    int getIntOr(const std::string& column, int fallback) const;

    // The same within `bound` (the int truncated toward zero).
    int getInt(const std::string& column, Bound bound) const;
    float getFloat(const std::string& column, Bound bound) const;
    int getIntOr(const std::string& column, int fallback, Bound bound) const;
    // A number read from a list inside a text cell of `column`, bounded the same way.
    int boundInt(double value, const std::string& column, Bound bound) const;
    float boundFloat(double value, const std::string& column, Bound bound) const;

    // One log line per column some rows lacked ("<table>: column X missing in N row(s)").
    static void reportMissingColumns(const char* table, const MissingColumns& missing);

private:
    const engine::Value* find(const std::string& column) const;
    double bound(double value, const std::string& column, Bound bound) const;

    const engine::ValueMap& m_row;
    MissingColumns* m_missing;
    const char* m_table;
    int m_rowNumber;
};
