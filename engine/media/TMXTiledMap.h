// A tiled-map node built from a TMX description (see TMXMapInfo.h).
//
// The node's content size is columns x tile width by rows x tile height; it
// is placed by its lower-left corner (anchor (0, 0)). Each tile layer is a
// TMXLayer child (z = its place in the file, name = the layer's name) with
// its own per-tile visible flags. Object groups and tile properties are
// shared, read-only, with the description and every other node built from it.
#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"
#include "engine/media/TMXLayer.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXObjectGroup.h"

namespace engine {

class TMXTiledMap : public PaintsNothing<Node> {
public:
    // Parses the file and builds a node; nullptr (one log line) when the file
    // is missing or malformed.
    static TMXTiledMap* create(const std::string& tmxFile);
    // A new, distinct node from a parsed description (retained by the node).
    static TMXTiledMap* createWithMapInfo(TMXMapInfo* info);

    TMXMapInfo* getMapInfo() const { return info_.get(); }
    // A node that has left its parent, made as createWithMapInfo makes one:
    // at the origin, unscaled, unturned, shown, each layer as the file says.
    // False (and nothing changed) when it still has a parent or its layers
    // are no longer the ones it was built with.
    bool restoreAsBuilt();
    // Columns and rows.
    const Size& getMapSize() const { return info_->getMapSize(); }
    // Pixels.
    const Size& getTileSize() const { return info_->getTileSize(); }

    // The first layer of that name, or nullptr.
    TMXLayer* getLayer(const std::string& layerName) const;
    // The first object group of that name, or nullptr.
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    const RefVector<TMXObjectGroup>& getObjectGroups() const { return info_->getObjectGroups(); }

    const ValueMap& getProperties() const { return info_->getProperties(); }
    // Null when absent.
    Value getProperty(const std::string& name) const;
    // Tile properties by GID (flip bits ignored); empty when none.
    const ValueMap& getPropertiesForGID(uint32_t gid) const { return info_->getPropertiesForGID(gid); }

private:
    TMXTiledMap() = default;
    bool initWithMapInfo(TMXMapInfo* info);

    RefPtr<TMXMapInfo> info_;
};

}  // namespace engine
