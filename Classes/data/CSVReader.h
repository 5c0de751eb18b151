// The line and cell parsing shared by CSVVector and CSVMap.
#pragma once
#include <string>
#include <vector>
#include "engine/platform/Value.h"

class CSVReader {
public:
    // Type codes of the header's type line.
    enum TypeCode { TYPE_BOOL = 0, TYPE_INT = 1, TYPE_FLOAT = 2, TYPE_STRING = 3 };

    struct Header {
        std::vector<std::string> lines;  // every line of the file, empty ones included
        std::vector<std::string> names;
        std::vector<int> types;  // one code per recognised type word
    };

    // Splits a file's text into lines at "\r\n" and reads the two header
    // lines (only when there are more than two lines).
    static Header readTypedCsvText(const std::string& text);
    static Header readTypedCsvFile(const std::string& path);

    // Fills `row` from one data line; false for an empty line. Cells beyond
    // the names or the type codes are dropped. `key` gets the first cell as
    // an int when column 0 is typed "int" (left alone otherwise).
    static bool parseCsvRow(const std::string& line, const std::vector<std::string>& names,
                            const std::vector<int>& types, engine::ValueMap& row, int& key);
};
