#include "engine/media/TMXTiledMap.h"

#include "engine/core/ActionManager.h"
#include "engine/core/Scheduler.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFile);
    return info ? createWithMapInfo(info) : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithMapInfo(TMXMapInfo* info) {
    if (!info) return nullptr;
    return initAutoreleasedWith(new TMXTiledMap(), &TMXTiledMap::initWithMapInfo, info);
}

bool TMXTiledMap::initWithMapInfo(TMXMapInfo* info) {
    if (!Node::init()) return false;
    info_ = RefPtr<TMXMapInfo>(info);
    const Size& grid = info->getMapSize();
    const Size& tile = info->getTileSize();
    setAnchorPoint(Vec2(0.f, 0.f));
    setContentSize(Size(grid.width * tile.width, grid.height * tile.height));
    const size_t n = info->getLayers().size();
    for (size_t i = 0; i < n; ++i) {
        TMXLayer* layer = TMXLayer::create(info, i);
        if (!layer) return false;
        addChild(layer, static_cast<int>(i));
    }
    return true;
}

bool TMXTiledMap::restoreAsBuilt() {
    const size_t n = info_->getLayers().size();
    if (getParent() || getChildrenCount() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const auto* layer = dynamic_cast<const TMXLayer*>(getChildren().at(i));
        if (!layer || layer->getLocalZOrder() != static_cast<int>(i) || !layer->getChildren().empty()) return false;
    }
    // The pause state their leaving left goes, as a new node has none (and
    // the records go back to be used by other nodes).
    auto forget = [this](Node* node) {
        getActionManager()->forgetTarget(node);
        getScheduler()->forgetTarget(node);
    };
    forget(this);
    for (Node* child : getChildren()) {
        forget(child);
        static_cast<TMXLayer*>(child)->restoreFromFile();
    }
    setPosition(0.f, 0.f);
    setScale(1.f);
    setRotation(0.f);
    setVisible(true);
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    // Children in z order are the layers in file order; searching the
    // children stays right even if the game removed one.
    for (Node* child : getChildren())
        if (auto* l = dynamic_cast<TMXLayer*>(child); l && l->getLayerName() == layerName) return l;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    return info_->getObjectGroup(groupName);
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    auto it = info_->getProperties().find(name);
    return it == info_->getProperties().end() ? Value() : it->second;
}

}  // namespace engine
