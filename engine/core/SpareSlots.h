// Reuse of the per-target records and the entries of the scheduler and the
// action manager: a released target's map node and a swept entry are kept
// and handed to the next new ones, so nodes that come and go (coins,
// effects) allocate no bookkeeping once the first ones have gone.
#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Moves a kept node (if any) into `map` under `key`; its record, or nullptr
// when none is kept. The record keeps its old contents for the caller to reset.
template <class Map>
auto* reuseSpareSlot(Map& map, std::vector<typename Map::node_type>& spares, const typename Map::key_type& key) {
    using Record = typename Map::mapped_type::element_type;
    if (spares.empty()) return static_cast<Record*>(nullptr);
    auto slot = std::move(spares.back());
    spares.pop_back();
    slot.key() = key;
    Record* record = slot.mapped().get();
    map.insert(std::move(slot));
    return record;
}

// Takes `it` out of `map` and keeps its node.
template <class Map>
void keepSpareSlot(Map& map, std::vector<typename Map::node_type>& spares, typename Map::iterator it) {
    spares.push_back(map.extract(it));
}

// Sweeps the entries that are no longer `alive` out of `list` into `spares`;
// the living keep their order.
template <class Entry>
void sweepIntoSpares(std::vector<std::unique_ptr<Entry>>& list, std::vector<std::unique_ptr<Entry>>& spares) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->alive) spares.push_back(std::move(list[i]));
        else if (i != kept) list[kept++] = std::move(list[i]);
        else ++kept;
    }
    list.resize(kept);
}

// A kept entry reset to its defaults, or a new one.
template <class Entry>
std::unique_ptr<Entry> takeSpare(std::vector<std::unique_ptr<Entry>>& spares) {
    if (spares.empty()) return std::make_unique<Entry>();
    std::unique_ptr<Entry> entry = std::move(spares.back());
    spares.pop_back();
    *entry = Entry{};
    return entry;
}

}  // namespace engine
