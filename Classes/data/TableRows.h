// The rows of a table keyed by id: each record owned here, once, and lent out
// through the id -> record map the table's getters hand out (its pointers only
// borrow; they stay valid as long as the table).
#pragma once
#include <map>
#include <memory>
#include <vector>

template <class Record>
class TableRows {
public:
    // Stores `record` under `id` and gives it back. The first record of an id
    // stays; a later one is left with the caller (who frees it) and nullptr
    // returned. Taken by reference, so `id` may be read from the record.
    Record* keepFirst(int id, std::unique_ptr<Record>&& record) {
        if (!record || byId_.count(id)) return nullptr;
        Record* kept = record.get();
        owned_.push_back(std::move(record));
        byId_.emplace(id, kept);
        return kept;
    }

    // The record of `id`, or nullptr.
    Record* find(int id) const {
        auto it = byId_.find(id);
        return it != byId_.end() ? it->second : nullptr;
    }

    // Every record by ascending id.
    const std::map<int, Record*>& byId() const { return byId_; }

private:
    std::vector<std::unique_ptr<Record>> owned_;
    std::map<int, Record*> byId_;
};
