#include "data/CSVReader.h"

#include <algorithm>

#include "data/Util.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

namespace {

// The type words in the order they are compared, built once.
const std::vector<std::string>& typeWords() {
    static const std::vector<std::string> words = {"bool", "int", "float", "string"};
    return words;
}

Value convertCell(const std::string& cell, int type) {
    switch (type) {
        case CSVReader::TYPE_BOOL: return Value(cell == "1");
        case CSVReader::TYPE_INT: return Value(Util::stoi(cell));
        case CSVReader::TYPE_FLOAT: return Value(Util::stof(cell));
        default: return Value(cell);
    }
}

}  // namespace

CSVReader::Header CSVReader::readTypedCsvText(const std::string& text) {
    Header header;
    header.lines = Util::spilt(text, "\r\n");
    if (header.lines.size() <= 2) return header;
    header.names = Util::spilt(header.lines[1], ",");
    const auto& words = typeWords();
    for (const std::string& word : Util::spilt(header.lines[2], ",")) {
        // An unknown word adds no code.
        for (size_t code = 0; code < words.size(); ++code) {
            if (word == words[code]) {
                header.types.push_back(static_cast<int>(code));
                break;
            }
        }
    }
    return header;
}

CSVReader::Header CSVReader::readTypedCsvFile(const std::string& path) {
    return readTypedCsvText(FileUtils::getInstance()->getStringFromFile(path));
}

bool CSVReader::parseCsvRow(const std::string& line, const std::vector<std::string>& names,
                            const std::vector<int>& types, ValueMap& row, int& key) {
    if (line.empty()) return false;
    const std::vector<std::string> cells = Util::spilt(line, ",");
    if (!types.empty() && types[0] == TYPE_INT) key = Util::stoi(cells[0]);
    // A cell needs both a name and a type; extra cells are dropped.
    const size_t usable = std::min({cells.size(), names.size(), types.size()});
    for (size_t j = 0; j < usable; ++j) {
        row.emplace(names[j], convertCell(cells[j], types[j]));  // keeps the first of a repeated name
    }
    return true;
}
