/*
 * Searches a group's objects from first to last and its properties by key, giving results by value
 * and an empty one when nothing matches.
 */
#include "engine/media/TMXObjectGroup.h"

namespace engine {

TMXObjectGroup* TMXObjectGroup::create() {
    auto* g = new TMXObjectGroup();
    return autoreleased(g);
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& v : objects_) {
        const ValueMap& m = v.asValueMap();
        // An object without a "name" is skipped, so it never matches, not even an empty `name`.
        auto it = m.find("name");
        if (it != m.end() && it->second.asString() == name) return m;
    }
    return {};
}

Value TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value() : it->second;
}

}  // namespace engine
