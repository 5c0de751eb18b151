/*
 * Builds a table of typed rows keyed by int from CSV text or a file; a further init call adds to
 * the rows already held.
 */
#include "data/CSVMap.h"

#include <algorithm>

#include "data/CSVReader.h"

namespace {

void insertRows(const CSVReader::Header& header, CSVMap::Rows& rows) {
    if (header.types.empty() || header.types[0] != CSVReader::TYPE_INT) return;
    // Index 1 holds the names and index 2 the types, so data starts at 3.
    for (size_t i = 3; i < header.lines.size(); ++i) {
        engine::ValueMap row;
        int key = 0;
        // The type check above ensures that parseCsvRow sets key for every row it accepts.
        if (CSVReader::parseCsvRow(header.lines[i], header.names, header.types, row, key)) {
            rows.emplace(key, std::move(row));  // the first row of a key stays
        }
    }
}

}  // namespace

void CSVMap::initFromFile(const std::string& path) { insertRows(CSVReader::readTypedCsvFile(path), m_rows); }

void CSVMap::initFromText(const std::string& text) { insertRows(CSVReader::readTypedCsvText(text), m_rows); }

std::vector<int> CSVMap::getSortedKeys() const {
    std::vector<int> keys;
    keys.reserve(m_rows.size());
    for (const auto& entry : m_rows) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}
