// One tile layer of a map node: a GID per cell and a visible flag per tile.
//
// Cells are addressed by (column, row) with row 0 the top row, as in the
// file. A map node's layers are its own: the visible flags of two nodes
// built from one description are independent. Every tile starts shown.
// There are no tile sprites: a drawing backend draws the shown cells from the
// map's tile sets; the flag is the tile's visibility the game reads and writes.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/platform/Value.h"

namespace engine {

class TMXLayer : public Node {
public:
    // A node for layer `index` of `info`; nullptr when there is no such layer.
    static TMXLayer* create(TMXMapInfo* info, size_t index);

    const std::string& getLayerName() const { return layer_->name; }
    // Columns and rows.
    Size getLayerSize() const { return Size(static_cast<float>(layer_->columns), static_cast<float>(layer_->rows)); }
    const Size& getMapTileSize() const { return tileSize_; }

    // The GID at (column, row), flip bits masked off; 0 for an empty cell or a
    // coordinate outside the layer. `flags`, when given, receives the flip bits.
    uint32_t getTileGIDAt(const Vec2& tileCoord, uint32_t* flags = nullptr) const;
    // False for empty cells and coordinates outside the layer.
    bool isTileVisible(const Vec2& tileCoord) const;
    // Ignored for empty cells and coordinates outside the layer.
    void setTileVisible(const Vec2& tileCoord, bool visible);
    // Tiles currently hidden.
    size_t getHiddenTileCount() const { return hiddenCount_; }

    // The lower-left corner of a tile in the layer's space (y up).
    Vec2 getPositionAt(const Vec2& tileCoord) const;

    // The map description this layer reads its cells and tile sets from.
    const TMXMapInfo* getMapInfo() const { return info_.get(); }

    const ValueMap& getProperties() const { return layer_->properties; }
    Value getProperty(const std::string& name) const;

    void draw(RenderList& list, const AffineTransform& transform) final;
    // The layer's cells (a tile without its picture is a placeholder box whose
    // edge reaches a unit past the cell).
    DrawExtent getDrawExtent() const final;

private:
    TMXLayer() = default;
    bool initWithInfo(TMXMapInfo* info, size_t index);
    // Index of a cell, or -1 outside the layer.
    long cellIndex(const Vec2& tileCoord) const;

    RefPtr<TMXMapInfo> info_;
    const TMXMapInfo::Layer* layer_ = nullptr;
    Size tileSize_;
    std::vector<uint8_t> hidden_;  // per cell: 1 = hidden
    size_t hiddenCount_ = 0;
};

// Inline: the game asks for cells many times a frame.
inline long TMXLayer::cellIndex(const Vec2& tileCoord) const {
    // Truncation toward zero, like the game's own int() of a column.
    if (!std::isfinite(tileCoord.x) || !std::isfinite(tileCoord.y)) return -1;
    if (tileCoord.x < 0.f || tileCoord.y < 0.f) return -1;
    const long col = static_cast<long>(tileCoord.x), row = static_cast<long>(tileCoord.y);
    if (col >= layer_->columns || row >= layer_->rows) return -1;
    return row * layer_->columns + col;
}

inline uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoord, uint32_t* flags) const {
    const long i = cellIndex(tileCoord);
    const uint32_t raw = i < 0 ? 0u : layer_->cells[static_cast<size_t>(i)];
    if (flags) *flags = raw & TMXMapInfo::kFlagsMask;
    return raw & TMXMapInfo::kGidMask;
}

}  // namespace engine
