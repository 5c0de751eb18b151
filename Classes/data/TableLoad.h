// The load every table manager makes: read the file, build a record from
// each row, store it by id, then log one line per column that some rows
// lacked. The managers only say how a row becomes a record.
#pragma once
#include <map>

#include "data/CSVMap.h"
#include "data/CSVRowReader.h"
#include "data/CSVVector.h"

class TableLoad {
public:
    // Hands every row of a table keyed by its first column to `readRow`
    // (called with a const CSVRowReader&), by ascending key, so a load is the
    // same on every run whatever the hash order. The loader's result: 0
    // without a path, else 1 (a missing file reads as an empty table).
    template <class ReadRow>
    static int loadById(const char* path, ReadRow&& readRow) {
        return load<CSVMap>(path, readRow);
    }

    // The same over the rows in file order.
    template <class ReadRow>
    static int loadInFileOrder(const char* path, ReadRow&& readRow) {
        return load<CSVVector>(path, readRow);
    }

    // The record held by value under `id` (const when the map is), or nullptr.
    template <class Map>
    static auto findRecord(Map& records, int id) -> decltype(&records.find(id)->second) {
        auto it = records.find(id);
        return it != records.end() ? &it->second : nullptr;
    }

    // Level tables number their rows owner * 100 + level: remembers the
    // highest row id of each owner.
    static void noteHighestLevel(std::map<int, int>& highest, int id) {
        const int owner = id / 100;
        auto it = highest.find(owner);
        if (it == highest.end() || it->second < id) highest[owner] = id;
    }

    // The highest row id of `owner`, 0 for an owner without rows.
    static int highestLevel(const std::map<int, int>& highest, int owner) {
        auto it = highest.find(owner);
        return it != highest.end() ? it->second : 0;
    }

private:
    template <class Table, class ReadRow>
    static int load(const char* path, ReadRow& readRow) {
        if (!path) return 0;
        Table table;
        table.initFromFile(path);
        CSVRowReader::MissingColumns missing;
        forEachRow(table,
                   [&](const engine::ValueMap& cells, int row) { readRow(CSVRowReader(cells, &missing, path, row)); });
        CSVRowReader::reportMissingColumns(path, missing);
        return 1;
    }

    // A keyed row is named by its key, a listed one by its place among the data rows (from 1).
    template <class Visit>
    static void forEachRow(const CSVMap& table, Visit&& visit) {
        for (int key : table.getSortedKeys()) visit(table.getData().at(key), key);
    }

    template <class Visit>
    static void forEachRow(const CSVVector& table, Visit&& visit) {
        int row = 0;
        for (const engine::ValueMap& cells : table.getData()) visit(cells, ++row);
    }
};
