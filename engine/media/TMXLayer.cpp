/*
 * Presents one layer of a parsed map as a scene node. Setup copies the layer's name, opacity,
 * offset and size into the node, while cells and properties are read in place from the shared
 * description. Hidden flags belong to the node and use the same cell index as the description's
 * cells. Drawing only queues the node with its opacity.
 */
#include "engine/media/TMXLayer.h"

#include <cmath>
namespace engine {

TMXLayer* TMXLayer::create(TMXMapInfo* info, size_t index) {
    return initAutoreleasedWith(new TMXLayer(), &TMXLayer::initWithInfo, info, index);
}

bool TMXLayer::initWithInfo(TMXMapInfo* info, size_t index) {
    if (!Node::init() || !info || index >= info->getLayers().size()) return false;
    // Holding the description keeps layer_ valid, since that points into its layer list.
    info_ = RefPtr<TMXMapInfo>(info);
    layer_ = &info->getLayers()[index];
    tileSize_ = info->getTileSize();
    hidden_.assign(layer_->cells.size(), 0);
    setName(layer_->name);
    setVisible(layer_->visible);
    setOpacity(static_cast<uint8_t>(std::lround(layer_->opacity * 255.f)));
    setPosition(layer_->offset);
    setContentSize(Size(layer_->columns * tileSize_.width, layer_->rows * tileSize_.height));
    return true;
}

bool TMXLayer::isTileVisible(const Vec2& tileCoord) const {
    const long i = cellIndex(tileCoord);
    if (i < 0 || (layer_->cells[static_cast<size_t>(i)] & TMXMapInfo::kGidMask) == 0) return false;
    return hidden_[static_cast<size_t>(i)] == 0;
}

void TMXLayer::setTileVisible(const Vec2& tileCoord, bool visible) {
    const long i = cellIndex(tileCoord);
    if (i < 0 || (layer_->cells[static_cast<size_t>(i)] & TMXMapInfo::kGidMask) == 0) return;
    uint8_t& h = hidden_[static_cast<size_t>(i)];
    const uint8_t want = visible ? 0 : 1;
    if (h == want) return;
    h = want;
    // Reached only when the flag really changes, so hiding a tile twice counts it once.
    if (want) ++hiddenCount_;
    else --hiddenCount_;
}

Vec2 TMXLayer::getPositionAt(const Vec2& tileCoord) const {
    const float col = std::trunc(tileCoord.x), row = std::trunc(tileCoord.y);
    // Rows count down but y runs up: with 10 rows of 32, row 0 gives 288 and row 9 gives 0.
    return Vec2(col * tileSize_.width, (layer_->rows - 1 - row) * tileSize_.height);
}

Value TMXLayer::getProperty(const std::string& name) const {
    auto it = layer_->properties.find(name);
    return it == layer_->properties.end() ? Value() : it->second;
}

void TMXLayer::draw(RenderList& list, const AffineTransform& transform) {
    list.add(DrawKind::TILES, this, transform, getOpacity());
}

DrawExtent TMXLayer::getDrawExtent() const {
    const float w = static_cast<float>(layer_->columns) * tileSize_.width;
    const float h = static_cast<float>(layer_->rows) * tileSize_.height;
    if (!(w > 0.f) || !(h > 0.f)) return {DrawExtent::Nothing, {}};
    if (!std::isfinite(w) || !std::isfinite(h)) return DrawExtent{};
    // Two units of margin on each side: a width of 320 spans -2 to 322.
    return {DrawExtent::Box, Rect(-2.f, -2.f, w + 4.f, h + 4.f)};
}

}  // namespace engine
