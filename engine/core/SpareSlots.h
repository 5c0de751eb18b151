// Reuse of the per-target records and the entries of the scheduler and the
// action manager: a released target's map node and a swept entry are kept
// and handed to the next new ones, so nodes that come and go (coins,
// effects) allocate no bookkeeping once the first ones have gone. A stock of
// fresh ones made at the start covers what a run holds at once (the nodes
// paused as they leave, pooled effects), so a run's frames allocate none.
#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Records and entries made at the start: a typical run holds about 120
// targets at its peak (nodes paused as they leave, pooled effects).
inline constexpr size_t kReservedTargets = 256;
inline constexpr size_t kReservedEntries = 256;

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

// Fills an empty `map`'s spares with `count` fresh records and gives the map
// room for as many keys, so that the first targets allocate nothing either.
template <class Map>
void reserveSpareSlots(Map& map, std::vector<typename Map::node_type>& spares, size_t count) {
    using Record = typename Map::mapped_type::element_type;
    if (!map.empty()) return;  // the placeholder key below must be free
    map.reserve(count);
    spares.reserve(spares.size() + count);
    for (size_t i = 0; i < count; ++i)
        spares.push_back(map.extract(map.emplace(typename Map::key_type{}, std::make_unique<Record>()).first));
}

// Takes every record out of `map` and keeps their nodes.
template <class Map>
void keepAllSpareSlots(Map& map, std::vector<typename Map::node_type>& spares) {
    while (!map.empty()) spares.push_back(map.extract(map.begin()));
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

// `count` fresh entries kept for the first ones, and room in `list` for them.
template <class Entry>
void reserveSpares(std::vector<std::unique_ptr<Entry>>& list, std::vector<std::unique_ptr<Entry>>& spares,
                   size_t count) {
    list.reserve(count);
    spares.reserve(spares.size() + count);
    for (size_t i = 0; i < count; ++i) spares.push_back(std::make_unique<Entry>());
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
