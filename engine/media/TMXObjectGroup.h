// One object group of a tiled map: its name, properties and objects.
//
// Each object is a ValueMap holding the object's attributes "name", "type"
// (text), "id" (int, the file's object id), "x", "y", "width", "height"
// (float), "gid" (int, tile objects only) and, beside them, its text
// properties. A property overrides an attribute of the same name (the game's
// coin patterns name themselves with an "id" property).
// Coordinates are in pixels with the origin at the map's lower-left corner
// and y growing upwards: "y" is the object's bottom edge,
//   y = map height in pixels - y in the file - object height,
// because the file measures y downwards to the object's top edge. (Tile
// objects, those with a "gid", are anchored at their bottom edge in the file,
// so for them y = map height - y in the file; "y" is still the bottom edge.)
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/platform/Value.h"

namespace engine {

class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create();

    const std::string& getGroupName() const { return name_; }
    void setGroupName(const std::string& name) { name_ = name; }

    // Objects in file order.
    const ValueVector& getObjects() const { return objects_; }
    ValueVector& getObjects() { return objects_; }
    // The first object whose "name" is `name`; an empty map when none.
    ValueMap getObject(const std::string& name) const;

    const ValueMap& getProperties() const { return properties_; }
    ValueMap& getProperties() { return properties_; }
    // Null when absent.
    Value getProperty(const std::string& name) const;

    // The group's offset in pixels (y up).
    const Vec2& getPositionOffset() const { return offset_; }
    void setPositionOffset(const Vec2& offset) { offset_ = offset; }

private:
    TMXObjectGroup() = default;
    std::string name_;
    ValueVector objects_;
    ValueMap properties_;
    Vec2 offset_;
};

}  // namespace engine
