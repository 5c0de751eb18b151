// A typed CSV table (see CSVVector.h for the layout) keyed by its first
// column. The table stays empty unless that column is typed "int"; of two
// rows with the same key the first one stays.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>
#include "engine/platform/Value.h"

class CSVMap {
public:
    using Rows = std::unordered_map<int, engine::ValueMap>;

    void initFromFile(const std::string& path);
    void initFromText(const std::string& text);
    // Unordered: callers that need id order re-key or sort.
    const Rows& getData() const { return m_rows; }
    // The keys in ascending order, for managers that walk the rows deterministically.
    std::vector<int> getSortedKeys() const;

private:
    Rows m_rows;
};
