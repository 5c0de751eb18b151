// Reuse of the per-target records of the scheduler and the action manager:
// a released target's map node is kept and handed to the next new target, so
// nodes that come and go (coins, effects) allocate no bookkeeping once the
// first ones have gone.
#pragma once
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

}  // namespace engine
