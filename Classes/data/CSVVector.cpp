/*
 * Turns the data lines of a typed CSV table into rows and appends them, whether the text came from
 * a file or from memory.
 */
#include "data/CSVVector.h"

#include "data/CSVReader.h"

namespace {

void appendRows(const CSVReader::Header& header, CSVVector::Rows& rows) {
    // Data starts at index 3, so a table with three lines or fewer appends nothing.
    for (size_t i = 3; i < header.lines.size(); ++i) {
        engine::ValueMap row;
        int key = 0;
        if (CSVReader::parseCsvRow(header.lines[i], header.names, header.types, row, key)) {
            rows.push_back(std::move(row));
        }
    }
}

}  // namespace

void CSVVector::initFromFile(const std::string& path) { appendRows(CSVReader::readTypedCsvFile(path), m_rows); }

void CSVVector::initFromText(const std::string& text) { appendRows(CSVReader::readTypedCsvText(text), m_rows); }
