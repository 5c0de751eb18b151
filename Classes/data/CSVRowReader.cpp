#include "data/CSVRowReader.h"

#include "engine/platform/Log.h"

using namespace engine;

bool CSVRowReader::has(const std::string& column) const { return m_row.find(column) != m_row.end(); }

const Value* CSVRowReader::find(const std::string& column) const {
    auto it = m_row.find(column);
    if (it != m_row.end()) return &it->second;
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

void CSVRowReader::reportMissingColumns(const char* table, const MissingColumns& missing) {
    for (const auto& [column, rows] : missing) {
        log("%s: column %s missing in %d row(s); read as empty", table, column.c_str(), rows);
    }
}
