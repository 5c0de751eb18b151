/*
 * Reads the cells of one table row by column name, giving zero, false or empty text for a missing
 * column. The plain getters go through find, which counts each miss when a tally was supplied;
 * reportMissingColumns turns such a tally into log lines. The overloads that take a range also
 * pass the number through bound, which clamps it and logs what it changed. has and getIntOr search
 * the row directly, so a column missing there is not counted.
 */
#include "data/CSVRowReader.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/platform/Numbers.h"

using namespace engine;

bool CSVRowReader::has(const std::string& column) const { return m_row.find(column) != m_row.end(); }

const Value* CSVRowReader::find(const std::string& column) const {
    auto it = m_row.find(column);
    if (it != m_row.end()) return &it->second;
    // The map starts a new column's count at 0, so the first miss makes it 1.
    if (m_missing) ++(*m_missing)[column];
    return nullptr;
}

int CSVRowReader::getInt(const std::string& column) const {
    const Value* v = find(column);
    return v ? v->asInt() : 0;
}

float CSVRowReader::getFloat(const std::string& column) const {
    const Value* v = find(column);
    return v ? v->asFloat() : 0.f;
}

bool CSVRowReader::getBool(const std::string& column) const {
    const Value* v = find(column);
    return v ? v->asBool() : false;
}

std::string CSVRowReader::getString(const std::string& column) const {
    const Value* v = find(column);
    return v ? v->asString() : std::string();
}

int CSVRowReader::getIntOr(const std::string& column, int fallback) const {
    auto it = m_row.find(column);
    return it != m_row.end() ? it->second.asInt() : fallback;
}

double CSVRowReader::bound(double value, const std::string& column, Bound range) const {
    const double kept = clampToRange(value, range.lo, range.hi);
    // With a range of 0 to 100, a cell of 250 is read as 100 and logged, while 40 passes without a
    // log line.
    if (kept != value || std::isnan(value)) {
        log("%s: row %d column %s: %.9g is outside %g..%g; read as %g", m_table, m_rowNumber, column.c_str(), value,
            range.lo, range.hi, kept);
    }
    return kept;
}

// An int or text cell by its leading integer, a float one by its value (truncated once bounded).
static double numberOf(const Value& v) {
    // Stays a double until bounded, because casting a floating value beyond int's range to int is
    // undefined.
    return v.getType() == Value::Type::FLOAT ? v.asDouble() : static_cast<double>(v.asInt());
}

// A missing column reads as 0 (every range holds it), reported with the other missing ones.
int CSVRowReader::getInt(const std::string& column, Bound range) const {
    const Value* v = find(column);
    return boundInt(v ? numberOf(*v) : 0.0, column, range);
}

float CSVRowReader::getFloat(const std::string& column, Bound range) const {
    const Value* v = find(column);
    return boundFloat(v ? v->asDouble() : 0.0, column, range);
}

int CSVRowReader::getIntOr(const std::string& column, int fallback, Bound range) const {
    auto it = m_row.find(column);
    // The fallback is returned as given, without a range check.
    return it != m_row.end() ? boundInt(numberOf(it->second), column, range) : fallback;
}

int CSVRowReader::boundInt(double value, const std::string& column, Bound range) const {
    // Bounding comes before the cut to int: 7.9 in 0 to 10 becomes 7, and 12.5 becomes 10.
    return truncateToInt(bound(value, column, range));
}

float CSVRowReader::boundFloat(double value, const std::string& column, Bound range) const {
    return static_cast<float>(bound(value, column, range));
}

// Takes the finished counts, so a column missing in 40 rows gives one line instead of 40. An empty
// map logs nothing.
void CSVRowReader::reportMissingColumns(const char* table, const MissingColumns& missing) {
    for (const auto& [column, rows] : missing) {
        log("%s: column %s missing in %d row(s); read as empty", table, column.c_str(), rows);
    }
}
